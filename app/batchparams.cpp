// Reading the batch parameters out of BatchCommands.
#include "app/batchparams.h"

#include "app/runstate.h"
#include "app/sizeladder.h"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int LeastRunSeconds = 1;
constexpr int MostRunSeconds = 900;
// Below this the program and its own two images hardly fit.
constexpr int LeastMemoryCapMB = 16;

// Reads a decimal integer as "%d" would (white space skipped, optional sign); false when
// none stands there. Values beyond int are pinned to its ends, which every clamp then catches.
bool ReadInteger(const char *text, int *value)
{
    char *end = nullptr;
    long long read = std::strtoll(text, &end, 10);
    if (end == text) return false;
    if (read > INT_MAX) read = INT_MAX;
    if (read < INT_MIN) read = INT_MIN;
    *value = (int)read;
    return true;
}

// The keywords are upper case; the end of the text stops the comparison as a mismatch. The
// blank that ends "RUNSECS " and the other keywords with a number is any blank, a TAB too.
bool KeywordAt(const char *text, const char *keyword)
{
    for (; *keyword; ++text, ++keyword) {
        if (*keyword == ' ' && *text == '\t') continue;
        if (std::toupper((unsigned char)*text) != *keyword) return false;
    }
    return true;
}

// The number after the last occurrence of keyword that has one; a keyword without a number
// leaves the value as it was. False when there is none.
bool LastNumberAfter(const char *commands, const char *keyword, int *value)
{
    bool found = false;
    size_t length = std::strlen(keyword);
    for (const char *at = commands; *at; ++at)
        if (KeywordAt(at, keyword) && ReadInteger(at + length, value)) found = true;
    return found;
}

}  // namespace

void ReadBatchParameters(int *candidateTop)
{
    int length = (int)std::strlen(BatchCommands);
    for (int p = 0; p < length; ++p) {
        const char *at = BatchCommands + p;
        if (KeywordAt(at, "RUNSECS ")) {
            ReadInteger(at + 8, &RunSeconds);
            if (RunSeconds < LeastRunSeconds) RunSeconds = LeastRunSeconds;
            if (RunSeconds > MostRunSeconds) RunSeconds = MostRunSeconds;
        }
        int megabytes;
        // "MAXSIZE " without a number leaves the candidate as it was.
        if (KeywordAt(at, "MAXSIZE ") && ReadInteger(at + 8, &megabytes)) *candidateTop = TopSizeForMaxSize(megabytes);
        if (KeywordAt(at, "AUT")) AutoMode = 1;
        if (KeywordAt(at, "NOV")) RunVesaReport = 0;
        if (KeywordAt(at, "DEB")) DebugTrace = 1;
        if (KeywordAt(at, "MINT")) MinTime = 1;
        if (KeywordAt(at, "WRIT")) WriteThrough = 1;
    }
}

int ReadMemoryCap() { return MemoryCapIn(BatchCommands); }

int ReadPageFileSize()
{
    int megabytes;
    if (!LastNumberAfter(BatchCommands, "PAGEFILE ", &megabytes)) return -1;
    return megabytes < 0 ? 0 : megabytes;
}

int MemoryCapIn(const char *commands)
{
    int megabytes;
    if (!LastNumberAfter(commands, "RAMCAP ", &megabytes)) return 0;
    return megabytes < LeastMemoryCapMB ? LeastMemoryCapMB : megabytes;
}
