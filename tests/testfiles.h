// Scratch folders and whole-file reads, shared by every test binary.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

namespace testfiles {

// A folder of its own, named prefix and six random characters, made inside parent (the
// system's temporary folder unless a test needs a particular file system) and removed with
// what it holds at the end. Its path is the real one, links resolved, so that it compares
// equal to what the current directory reads back; empty when the folder could not be made.
class TempFolder {
public:
    explicit TempFolder(const std::string &prefix,
                        const std::filesystem::path &parent = std::filesystem::temp_directory_path())
    {
        std::string pattern = (parent / (prefix + "XXXXXX")).string();
        std::error_code ignored;
        if (mkdtemp(pattern.data()) != nullptr) path_ = std::filesystem::canonical(pattern, ignored);
    }
    ~TempFolder()
    {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;

    const std::filesystem::path &path() const { return path_; }
    // A name inside the folder, for calls that take a C string.
    std::string File(const std::string &name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// The file's bytes as they are on disk; empty when it cannot be read.
inline std::string ReadAll(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace testfiles
