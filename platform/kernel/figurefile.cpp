// Figure files kept open and reread from their start.
#include "platform/kernel/figurefile.h"

#include <fcntl.h>
#include <unistd.h>

#include <utility>

namespace layer {

FigureFile::FigureFile(const std::string &path) : fd_(open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}

FigureFile::FigureFile(FigureFile &&other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FigureFile &FigureFile::operator=(FigureFile &&other) noexcept
{
    if (this != &other) {
        if (fd_ >= 0) close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

FigureFile::~FigureFile()
{
    if (fd_ >= 0) close(fd_);
}

std::string FigureFile::Read() const
{
    std::string text;
    if (fd_ < 0) return text;
    // The kernel makes these texts anew for every read, the whole text even for a read past its
    // end, so a read that leaves room in the buffer is the last: no read is made to find the end.
    char buffer[8192];
    off_t at = 0;
    ssize_t got;
    while ((got = pread(fd_, buffer, sizeof buffer, at)) > 0) {
        text.append(buffer, static_cast<size_t>(got));
        if (static_cast<size_t>(got) < sizeof buffer) break;
        at += got;
    }
    return text;
}

}  // namespace layer
