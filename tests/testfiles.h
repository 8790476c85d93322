// Scratch folders and whole-file reads, shared by every test binary.
#pragma once

#include <filesystem>
#include <fstream>
#include <random>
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
        // As mkdtemp makes it, on every system: a name nobody had, made by this call, for its owner.
        static std::mt19937 random{std::random_device{}()};
        const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
        std::error_code error;
        for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
            std::string name = prefix;
            for (int i = 0; i < 6; ++i)
                name += letters[random() % (sizeof letters - 1)];
            if (std::filesystem::create_directory(parent / name, error)) {
                std::filesystem::permissions(parent / name, std::filesystem::perms::owner_all, error);
                path_ = std::filesystem::canonical(parent / name, error);
            } else if (error)
                return;  // not a name taken: the parent refuses
        }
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
