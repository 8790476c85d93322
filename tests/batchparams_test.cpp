// Reading the batch parameters: keywords anywhere, case ignored, numbers read as "%d",
// clamps and the last occurrence winning.
#include "app/batchparams.h"
#include "app/runstate.h"
#include "app/sizeladder.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

struct Expected {
    int runSeconds = 2;
    int autoMode = 0;
    int vesa = 1;
    int debug = 0;
    int minTime = 0;
    int writeThrough = 0;
    int top = 11;  // the memory-derived candidate every case starts from
    int ramCap = 0;
    int pageFile = -1;  // none given
};

struct Case {
    const char *line;
    Expected expected;
};

const Case Cases[] = {
    {"", {}},
    {"A", {}},
    {"auto, maxsize 64", {.autoMode = 1, .top = 10}},
    {"AUTO MINTIME DEBUG NOVESA WRITETHRU", {.autoMode = 1, .vesa = 0, .debug = 1, .minTime = 1, .writeThrough = 1}},
    {"DEBUGGER", {.debug = 1}},
    {"AUTUMN", {.autoMode = 1}},
    {"REWRITE", {.writeThrough = 1}},
    {"AU", {}},
    {"MIN TIME", {}},
    {"RUNSECS 30", {.runSeconds = 30}},
    {"RUNSECS 0", {.runSeconds = 1}},
    {"RUNSECS -7", {.runSeconds = 1}},
    {"RUNSECS 5000", {.runSeconds = 900}},
    {"RUNSECS 99999999999999999999", {.runSeconds = 900}},
    {"RUNSECS ", {}},
    {"RUNSECS  X", {}},
    {"RUNSECS=30", {}},
    {"RUNSECS30", {}},
    {"RUNSECS \t +45,AUTO", {.runSeconds = 45, .autoMode = 1}},
    {"AUTO\tRUNSECS\t30\tMAXSIZE\t64\tRAMCAP\t256", {.runSeconds = 30, .autoMode = 1, .top = 10, .ramCap = 256}},
    {"MAXSIZE 1000", {.top = 13}},
    {"MAXSIZE 0", {.top = 4}},
    {"MAXSIZE -5", {.top = 4}},
    {"MAXSIZE 512", {.top = 13}},
    {"MAXSIZE 3", {.top = 5}},
    {"MAXSIZE ", {}},
    {"MAXSIZE ABC", {}},
    {"MAXSIZE=64", {}},
    {"RUNSECS 10 RUNSECS 20 MAXSIZE 8 MAXSIZE 100", {.runSeconds = 20, .top = 10}},
    {"MAXSIZE 100 MAXSIZE ", {.top = 10}},
    {"RUNSECS 10 RUNSECS ", {.runSeconds = 10}},
    {"AUTO, RAMCAP 256, NOVESA", {.autoMode = 1, .vesa = 0, .ramCap = 256}},
    {"ramcap 64, maxsize 32", {.top = 9, .ramCap = 64}},
    {"RAMCAP 8", {.ramCap = 16}},
    {"RAMCAP -3", {.ramCap = 16}},
    {"RAMCAP ", {}},
    {"RAMCAP=256", {}},
    {"RAMCAP256", {}},
    {"RAMCAP 512 RAMCAP 300", {.ramCap = 300}},
    {"RAMCAP 300 RAMCAP X", {.ramCap = 300}},
    {"NORAMCAP 100", {.ramCap = 100}},
    {"AUTO, RAMCAP 256, PAGEFILE 1024", {.autoMode = 1, .ramCap = 256, .pageFile = 1024}},
    {"pagefile 0", {.pageFile = 0}},
    {"PAGEFILE -8", {.pageFile = 0}},
    {"PAGEFILE ", {}},
    {"PAGEFILE=512", {}},
    {"PAGEFILE 512 PAGEFILE 768", {.pageFile = 768}},
    {"PAGEFILE 512 PAGEFILE X", {.pageFile = 512}},
};

TEST(BatchParameters, TableOfCommandLines)
{
    FillSizeLadder();
    for (const Case &c : Cases) {
        SCOPED_TRACE(c.line);
        ResetRunState();
        std::strcpy(BatchCommands, c.line);
        int candidate = 11;
        ReadBatchParameters(&candidate);
        EXPECT_EQ(RunSeconds, c.expected.runSeconds);
        EXPECT_EQ(AutoMode, c.expected.autoMode);
        EXPECT_EQ(RunVesaReport, c.expected.vesa);
        EXPECT_EQ(DebugTrace, c.expected.debug);
        EXPECT_EQ(MinTime, c.expected.minTime);
        EXPECT_EQ(WriteThrough, c.expected.writeThrough);
        EXPECT_EQ(candidate, c.expected.top);
        EXPECT_EQ(ReadMemoryCap(), c.expected.ramCap);
        EXPECT_EQ(ReadPageFileSize(), c.expected.pageFile);
    }
}

}  // namespace
