// The live line on standard error, with the run's header and results rows written above it.
#include "platform/terminal/liveline.h"

#include "platform/layer.h"
#include "platform/terminal/timeleft.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace layer {
namespace {

// A person reads the line a few times a second; drawing it more often would only spend time
// inside the work being timed, since a bar moves while its operation is timed.
constexpr LONGLONG kRedrawIntervalNs = 100000000;
constexpr int kBarWidth = 20;
constexpr int kColumnsUnknown = 80;  // a terminal that does not tell its width
constexpr size_t kLeastOperationRoom = 16;

struct Run {
    bool shown = false;
    RunPace pace;
    LONGLONG startNs = 0;
    LONGLONG sizeStartNs = 0;
};
Run run;

std::string statusText;
std::string panelText;
bool panelOpen = false;
int barPercent = -1;

std::string drawn;  // the live line's text as last drawn
LONGLONG drawnAtNs = 0;
long long drawnSecond = -1;
// Columns of the terminal's current line that the live line may have written: what clearing
// it must blank. A signal handler takes it, so it is atomic, and it is raised before a wider
// line is written, lowered only after.
std::atomic<int> columnsToClear{0};

char blanks[512];  // filled with spaces at the first drawing, for the signal handler
// Time the process spent stopped (Ctrl-Z) since the size under way was last looked at; added by
// the suspend handler, taken by the main line of the program.
std::atomic<LONGLONG> stoppedNs{0};

void WriteAll(const char *bytes, size_t count)
{
    while (count > 0) {
        ssize_t put = write(STDERR_FILENO, bytes, count);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return;
        bytes += put;
        count -= static_cast<size_t>(put);
    }
}

void WriteAll(const std::string &bytes) { WriteAll(bytes.data(), bytes.size()); }

int Columns()
{
    winsize size{};
    if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
    return kColumnsUnknown;
}

double SecondsBetween(LONGLONG from, LONGLONG to) { return static_cast<double>(to - from) * 1e-9; }

// A stop is no part of the size it fell into: the estimate would double it into every later one.
void LeaveOutTheStops() { run.sizeStartNs += stoppedNs.exchange(0); }

LiveFace FaceAt(LONGLONG now)
{
    LeaveOutTheStops();
    LiveFace face;
    face.sizeCount = run.pace.sizeCount;
    face.done = run.pace.sizesDone >= run.pace.sizeCount;
    face.size = std::min(run.pace.sizesDone + 1, run.pace.sizeCount);
    face.operation = panelOpen ? panelText : statusText;
    face.barPercent = panelOpen ? barPercent : -1;
    face.elapsedSeconds = SecondsBetween(run.startNs, now);
    face.secondsLeft = SecondsLeft(run.pace, SecondsBetween(run.sizeStartNs, now));
    return face;
}

// The bytes that take the live line off the terminal's line, leaving the cursor at its start.
std::string Clearing()
{
    const int columns = columnsToClear.exchange(0);
    if (columns == 0) return "";
    std::string bytes = "\r";
    bytes.append(static_cast<size_t>(columns), ' ');
    bytes += '\r';
    return bytes;
}

// Draws the line when what it shows changed; unless forced, at most once per redraw interval.
void Draw(bool force)
{
    if (!run.shown) return;
    const LONGLONG now = MonotonicNanos();
    if (!force && now - drawnAtNs < kRedrawIntervalNs) return;
    const LiveFace face = FaceAt(now);
    const std::string text = LiveLineText(face, Columns());
    const int onTerminal = columnsToClear.load();
    if (text == drawn && onTerminal > 0) return;  // unchanged, and no signal took it away
    std::string bytes = "\r" + text;
    const int width = static_cast<int>(text.size());
    if (onTerminal > width) bytes.append(static_cast<size_t>(onTerminal - width), ' ');
    const int widest = std::max(onTerminal, width);
    columnsToClear.store(widest);
    WriteAll(bytes);
    int expected = widest;
    columnsToClear.compare_exchange_strong(expected, width);
    drawn = text;
    drawnAtNs = now;
    drawnSecond = static_cast<long long>(face.elapsedSeconds);
}

// Writes text above the live line, then draws the line again under it.
void WriteAbove(const std::string &text)
{
    WriteAll(Clearing() + text);
    drawn.clear();
    Draw(true);
}

}  // namespace

std::string LiveLineText(const LiveFace &face, int columns)
{
    const size_t width = static_cast<size_t>(std::max(columns - 1, 1));
    char head[64];
    if (face.done)
        std::snprintf(head, sizeof head, "all %d sizes done", face.sizeCount);
    else
        std::snprintf(head, sizeof head, "size %d of %d", face.size, face.sizeCount);
    std::string times = "elapsed " + ClockText(face.elapsedSeconds);
    if (!face.done)
        times += face.secondsLeft < 0 ? ", no estimate yet" : ", estimate " + ClockText(face.secondsLeft) + " left";
    std::string bar, percent;
    if (face.barPercent >= 0) {
        const int filled = std::clamp(face.barPercent, 0, 100) * kBarWidth / 100;
        bar = " [" + std::string(static_cast<size_t>(filled), '#') +
              std::string(static_cast<size_t>(kBarWidth - filled), '.') + "]";
        char text[16];
        std::snprintf(text, sizeof text, " %3d%%", face.barPercent);
        percent = text;
    }
    std::string operation =
        face.operation.substr(std::min(face.operation.find_first_not_of(' '), face.operation.size()));
    // Everything but the operation, which follows two blanks after the head.
    auto fixedWidth = [&] { return std::strlen(head) + 2 + bar.size() + percent.size() + 2 + times.size(); };
    // Too little room to read the operation by: its text matters more than the bar's drawing.
    if (fixedWidth() + std::min(operation.size(), kLeastOperationRoom) > width) bar.clear();
    const size_t room = width > fixedWidth() ? width - fixedWidth() : 0;
    if (operation.size() > room) {
        // Cut at the end of a clause ("..., Size 128 MB") where there is one.
        const size_t clause = operation.rfind(',', room);
        operation.resize(clause != std::string::npos && clause > 0 ? clause : room);
    }
    std::string line = std::string(head) + (operation.empty() ? "" : "  " + operation) + bar + percent + "  " + times;
    if (line.size() > width) {
        // A very narrow terminal: what does not fit is left off at a word's end.
        const size_t blank = line.rfind(' ', width);
        line.resize(blank != std::string::npos ? blank : width);
    }
    line.resize(line.find_last_not_of(" ,") + 1);
    return line;
}

void LiveRunBegins(const char *header, int sizeCount, double steadySeconds)
{
    static bool clearsAtExit = false;
    if (!clearsAtExit) {
        std::memset(blanks, ' ', sizeof blanks);
        std::atexit(ClearLiveLine);
        clearsAtExit = true;
    }
    WriteAll(Clearing() + header);
    run.shown = true;
    run.pace = RunPace{sizeCount, 0, steadySeconds, 0};
    run.startNs = run.sizeStartNs = MonotonicNanos();
    drawn.clear();
    Draw(true);
}

bool LiveRunShown() { return run.shown; }

void LiveResultsRow(const char *row)
{
    if (!run.shown) return;
    const LONGLONG now = MonotonicNanos();
    LeaveOutTheStops();
    ++run.pace.sizesDone;
    run.pace.lastSizeSeconds = SecondsBetween(run.sizeStartNs, now);
    run.sizeStartNs = now;
    WriteAbove(row);
}

void LiveOwnLine(const char *text) { WriteAbove(std::string(text) + "\n"); }

void LiveStatusLine(const char *text)
{
    statusText = text;
    if (!panelOpen) Draw(true);
}

void LivePanelText(const char *text)
{
    panelText = text;
    panelOpen = true;
    barPercent = -1;
    Draw(true);
}

void LivePanelBar(int position, int low, int high)
{
    if (high <= low) return;
    const int clamped = std::clamp(position, low, high);
    const int percent = static_cast<int>(static_cast<long long>(clamped - low) * 100 / (high - low));
    if (percent == barPercent) return LiveTick();
    // A bar shows as soon as it opens, however short its operation; then a few times a second.
    const bool opens = barPercent < 0;
    barPercent = percent;
    Draw(opens);
}

void LivePanelClosed()
{
    panelOpen = false;
    barPercent = -1;
}

void LiveTick()
{
    if (!run.shown) return;
    const long long second = static_cast<long long>(SecondsBetween(run.startNs, MonotonicNanos()));
    if (second != drawnSecond) Draw(false);
}

void ClearLiveLine()
{
    WriteAll(Clearing());
    drawn.clear();
}

void ClearLiveLineFromSignal()
{
    const int columns = std::min(columnsToClear.exchange(0), static_cast<int>(sizeof blanks));
    if (columns <= 0) return;
    WriteAll("\r", 1);
    WriteAll(blanks, static_cast<size_t>(columns));
    WriteAll("\r", 1);
}

void LiveLineWasStopped(LONGLONG nanoseconds) { stoppedNs.fetch_add(nanoseconds); }

}  // namespace layer
