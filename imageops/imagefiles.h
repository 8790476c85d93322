// The image files of the size ladder: which ones this program made, how a file left by an
// earlier run is known, and their deletion by the cleanup.
#pragma once

// The save of ladder index i has created its file, whatever becomes of the save.
void NoteImageFileMade(int i);
// Deletes F[2] to F[12]: every one this program made, whatever the top size is now, and every
// one an earlier run left, known by its content; a file of any other content under these
// names is not the program's and stays.
void DeleteImageFiles();
