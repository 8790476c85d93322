// The image files of the size ladder: which ones this program made, how a file left by an
// earlier run is known, which names are held by someone else's files, and their deletion by
// the cleanup.
#pragma once

// The save of ladder index i has created its file, whatever becomes of the save.
void NoteImageFileMade(int i);
// True while the file of index i is one this program made and has not deleted.
bool ImageFileMade(int i);
// The first ladder index from 2 to top - 1 whose name is held by a file that neither this
// program made nor an earlier run left (a link is never either), 0 when there is none. A run
// that would write these names checks them before it writes or deletes anything.
int FirstForeignImageFile(int top);
// Deletes F[2] to F[12]: every one this program made, whatever the top size is now, and, with
// leftoversToo, every one an earlier run left, known by its content; a file of any other
// content under these names is not the program's and stays. A file that cannot be deleted is
// said on standard error.
void DeleteImageFiles(bool leftoversToo);
