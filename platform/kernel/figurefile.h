// Private to kernel/: a file of the kernel's figures (/proc, a cgroup's limit and usage files),
// opened once and read anew with pread. The commit check reads a dozen of them for every block,
// and opening and closing each one cost several times the reading.
#pragma once

#include <string>

namespace layer {

class FigureFile {
public:
    FigureFile() = default;
    // A file that cannot be opened stays closed: Read then gives empty text, as for a figure
    // this kernel does not have.
    explicit FigureFile(const std::string &path);
    FigureFile(FigureFile &&other) noexcept;
    FigureFile &operator=(FigureFile &&other) noexcept;
    FigureFile(const FigureFile &) = delete;
    FigureFile &operator=(const FigureFile &) = delete;
    ~FigureFile();

    bool IsOpen() const { return fd_ >= 0; }
    // The whole text as the kernel makes it now; empty when closed or unreadable.
    std::string Read() const;

private:
    int fd_ = -1;
};

}  // namespace layer
