// Standard error on a pseudo-terminal for a test's lifetime, as a terminal of the given width
// (0: one that does not tell it); what reached it is read back.
#pragma once

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace platformtest {

class TerminalStderr {
public:
    explicit TerminalStderr(unsigned short columns = 0)
    {
        winsize size{};
        size.ws_col = columns;
        size.ws_row = columns ? 30 : 0;
        if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) return;
        fcntl(master_, F_SETFL, O_NONBLOCK);
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        dup2(slave_, STDERR_FILENO);
    }
    ~TerminalStderr()
    {
        std::fflush(stderr);
        if (saved_ >= 0) {
            dup2(saved_, STDERR_FILENO);
            close(saved_);
        }
        if (slave_ >= 0) close(slave_);
        if (master_ >= 0) close(master_);
    }
    TerminalStderr(const TerminalStderr &) = delete;
    TerminalStderr &operator=(const TerminalStderr &) = delete;

    bool Ready() const { return saved_ >= 0; }
    // Everything that arrived so far (a pty turns "\n" into "\r\n"); reading it keeps a full
    // terminal from stalling the writer.
    const std::string &Shown()
    {
        std::fflush(stderr);
        char bytes[4096];
        ssize_t got;
        while ((got = read(master_, bytes, sizeof bytes)) > 0)
            shown_.append(bytes, static_cast<size_t>(got));
        return shown_;
    }
    // What arrived since the last call of this.
    std::string ShownSinceLast()
    {
        const std::string all = Shown();
        std::string since = all.substr(taken_);
        taken_ = all.size();
        return since;
    }

private:
    int master_ = -1, slave_ = -1, saved_ = -1;
    std::string shown_;
    size_t taken_ = 0;
};

}  // namespace platformtest
