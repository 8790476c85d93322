// Private to platform/user: what the open-file dialog lists and how its picks and its name
// field change it, apart from the dialog, so that it can be checked on its own.
#pragma once

#include <string>
#include <vector>

namespace user {

struct FolderEntry {
    std::string name;
    bool folder = false;
};

struct OpenFileState {
    std::string folder;                 // the folder listed, an absolute path
    std::vector<std::string> patterns;  // the filter's patterns, "*.txt" and the like
    std::vector<FolderEntry> entries;   // ".." first, then the sub-folders, then the matching files
    std::string name;                   // the name field
};

// The patterns of the filter's pair number index, counted from 1 as Win32 counts it
// ("File (*.txt)\0*.txt;*.log\0\0"); the first pair's for 0 or an index past the end, "*"
// without a filter.
std::vector<std::string> FilterPatterns(const char *filter, unsigned long index);
// The dialog at its start: folder listed, the name field holding name; a name with a folder
// part ("logs/a.txt") starts in that folder with the rest in the field.
OpenFileState StartOpenFile(const std::string &folder, const std::string &name, std::vector<std::string> patterns);
// Entry i opened (a double click): a folder is entered (a folder that cannot be read is not),
// a file's name goes into the name field.
void PickEntry(OpenFileState &state, size_t i);
// OK: true with the full path of the file the name field names. A name that is a folder
// enters it instead and clears the field; an empty field does nothing; both give false.
[[nodiscard]] bool Accept(OpenFileState &state, std::string *path);

}  // namespace user
