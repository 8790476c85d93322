// The open-file dialog's listing of a folder, its name field and its answer.
#include "platform/user/openfilestate.h"

#include <dirent.h>
#include <fnmatch.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace user {
namespace {

std::string Joined(const std::string &folder, const std::string &name)
{
    if (!name.empty() && name[0] == '/') return name;
    return folder == "/" ? "/" + name : folder + "/" + name;
}

// The folder's real path, or empty when it is no folder that can be read.
std::string ReadableFolder(const std::string &path)
{
    char real[PATH_MAX];
    if (!realpath(path.c_str(), real)) return "";
    DIR *dir = opendir(real);
    if (!dir) return "";
    closedir(dir);
    return real;
}

// Names are matched and ordered without regard to case, as the Windows dialog does.
bool Matches(const std::vector<std::string> &patterns, const char *name)
{
    for (const std::string &p : patterns)
        if (fnmatch(p.c_str(), name, FNM_CASEFOLD) == 0) return true;
    return false;
}

bool Before(const FolderEntry &a, const FolderEntry &b)
{
    int c = strcasecmp(a.name.c_str(), b.name.c_str());
    return c != 0 ? c < 0 : a.name < b.name;
}

// Hidden (dot) names are left out, as a POSIX listing leaves them; ".." leads, except at the root.
void ListFolder(OpenFileState &state)
{
    state.entries.clear();
    std::vector<FolderEntry> folders, files;
    if (DIR *dir = opendir(state.folder.c_str())) {
        while (dirent *e = readdir(dir)) {
            if (e->d_name[0] == '.') continue;
            struct stat info;
            if (stat(Joined(state.folder, e->d_name).c_str(), &info) != 0) continue;  // a dangling link
            if (S_ISDIR(info.st_mode))
                folders.push_back({e->d_name, true});
            else if (Matches(state.patterns, e->d_name))
                files.push_back({e->d_name, false});
        }
        closedir(dir);
    }
    std::sort(folders.begin(), folders.end(), Before);
    std::sort(files.begin(), files.end(), Before);
    if (state.folder != "/") state.entries.push_back({"..", true});
    state.entries.insert(state.entries.end(), folders.begin(), folders.end());
    state.entries.insert(state.entries.end(), files.begin(), files.end());
}

bool Enter(OpenFileState &state, const std::string &path)
{
    std::string real = ReadableFolder(path);
    if (real.empty()) return false;
    state.folder = real;
    ListFolder(state);
    return true;
}

}  // namespace

std::vector<std::string> FilterPatterns(const char *filter, unsigned long index)
{
    std::vector<std::string> pairs;  // the pattern of each pair
    for (const char *p = filter; p && *p;) {
        const char *pattern = p + std::strlen(p) + 1;
        pairs.emplace_back(pattern);
        p = pattern + std::strlen(pattern) + 1;
    }
    if (pairs.empty()) return {"*"};
    const std::string &chosen = index >= 1 && index <= pairs.size() ? pairs[index - 1] : pairs[0];
    std::vector<std::string> patterns;
    for (size_t start = 0; start <= chosen.size();) {
        size_t end = chosen.find(';', start);
        if (end == std::string::npos) end = chosen.size();
        std::string one = chosen.substr(start, end - start);
        one.erase(0, one.find_first_not_of(' '));
        if (!one.empty()) patterns.push_back(one == "*.*" ? "*" : one);  // "*.*" takes names without a dot too
        start = end + 1;
    }
    if (patterns.empty()) patterns.push_back("*");
    return patterns;
}

OpenFileState StartOpenFile(const std::string &folder, const std::string &name, std::vector<std::string> patterns)
{
    OpenFileState state;
    state.patterns = std::move(patterns);
    state.name = name;
    state.folder = folder;
    size_t slash = name.rfind('/');
    if (slash != std::string::npos) {  // a name with a folder part starts in that folder
        state.folder = slash == 0 ? "/" : Joined(folder, name.substr(0, slash));
        state.name = name.substr(slash + 1);
    }
    if (!Enter(state, state.folder)) ListFolder(state);  // an unreadable start lists what it can
    return state;
}

void PickEntry(OpenFileState &state, size_t i)
{
    if (i >= state.entries.size()) return;
    const FolderEntry entry = state.entries[i];
    if (entry.folder)
        Enter(state, Joined(state.folder, entry.name));
    else
        state.name = entry.name;
}

bool Accept(OpenFileState &state, std::string *path)
{
    if (state.name.empty()) return false;
    std::string full = Joined(state.folder, state.name);
    struct stat info;
    if (stat(full.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
        if (Enter(state, full)) state.name.clear();
        return false;
    }
    *path = full;
    return true;
}

}  // namespace user
