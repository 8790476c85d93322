// What the terminal's live line costs the work it shows: one drawing of the line on a
// pseudo-terminal (its text, the terminal's width, the write), a step of a bar that does not
// draw, and the clock's look of the key poll. Timed operations call the last two at every step.
#include "platform/terminal/liveline.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <atomic>
#include <thread>

namespace {

// Standard error on a 120-column pseudo-terminal whose other side is read all the time, as a
// terminal emulator reads it, for the benchmark's lifetime.
class DrainedTerminal {
public:
    DrainedTerminal()
    {
        winsize size{};
        size.ws_col = 120;
        size.ws_row = 30;
        if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) return;
        saved_ = dup(STDERR_FILENO);
        dup2(slave_, STDERR_FILENO);
        reader_ = std::thread([this] {
            char bytes[65536];
            pollfd fd{master_, POLLIN, 0};
            while (!stop_) {
                if (poll(&fd, 1, 20) == 1 && read(master_, bytes, sizeof bytes) <= 0) break;
            }
        });
    }
    ~DrainedTerminal()
    {
        layer::ClearLiveLine();
        dup2(saved_, STDERR_FILENO);
        close(saved_);
        stop_ = true;
        reader_.join();
        close(slave_);
        close(master_);
    }

private:
    int master_ = -1, slave_ = -1, saved_ = -1;
    std::atomic<bool> stop_{false};
    std::thread reader_;
};

// A panel's text arrives: the line is drawn at once (each operation does this once).
void BM_LiveLineDrawing(benchmark::State &state)
{
    DrainedTerminal terminal;
    layer::LiveRunBegins("", 9, 3);
    const char *texts[2] = {"Writing File B6k5x6k5.bmp, Size   128 MB, Free RAM 13997 MB",
                            "Reading File B6k5x6k5.bmp, Size   128 MB, Free RAM 13997 MB"};
    int i = 0;
    for (auto _ : state)
        layer::LivePanelText(texts[i++ & 1]);
}

// The bar moves inside a timed operation: mostly the percentage is the same, or the line was
// drawn less than a tenth of a second ago, and nothing is written.
void BM_LiveLineBarStep(benchmark::State &state)
{
    DrainedTerminal terminal;
    layer::LiveRunBegins("", 9, 3);
    layer::LivePanelText("Enlarge Image 4608 x 4608 to 9216 x 9216, Size  256.0 MB");
    const int range = 4608;
    int position = 0;
    for (auto _ : state) {
        layer::LivePanelBar(position, 0, range);
        position = position == range ? 0 : position + 1;
    }
}

// The key poll's look at the clock, once a millisecond of any operation.
void BM_LiveLineTick(benchmark::State &state)
{
    DrainedTerminal terminal;
    layer::LiveRunBegins("", 9, 3);
    for (auto _ : state)
        layer::LiveTick();
}

BENCHMARK(BM_LiveLineDrawing);
BENCHMARK(BM_LiveLineBarStep);
BENCHMARK(BM_LiveLineTick);

}  // namespace
