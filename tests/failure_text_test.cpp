// The text a failing call leaves in ErrorText: the caller's words, then the system's code in
// decimal (as a signed int) and in eight lower-case hex digits, cut at ErrorText's size.
#include "app/failure.h"
#include "app/runstate.h"
#include "system/memmonitor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace {

TEST(FailureText, NamesTheCodeInDecimalAndHex)
{
    struct Case {
        DWORD code;
        const char *text;
    };
    const Case cases[] = {
        {0, "WriteFile B816x816.bmp failed, sizeToSave 2097152  Error 0 0x00000000"},
        {87, "WriteFile B816x816.bmp failed, sizeToSave 2097152  Error 87 0x00000057"},
        {1407, "WriteFile B816x816.bmp failed, sizeToSave 2097152  Error 1407 0x0000057f"},
        {0x80070005, "WriteFile B816x816.bmp failed, sizeToSave 2097152  Error -2147024891 0x80070005"},
        {0xFFFFFFFF, "WriteFile B816x816.bmp failed, sizeToSave 2097152  Error -1 0xffffffff"},
    };
    for (const Case &c : cases) {
        SetLastError(c.code);
        EXPECT_EQ(FailCall("WriteFile %s failed, sizeToSave %d ", "B816x816.bmp", 2097152), 0);
        EXPECT_STREQ(ErrorText, c.text) << c.code;
    }
}

// As one text formatted whole: a long name pushes the code out at the end, never the words.
TEST(FailureText, IsCutAtTheSizeOfErrorText)
{
    for (size_t length : {sizeof ErrorText - 30, sizeof ErrorText - 10, sizeof ErrorText - 1, sizeof ErrorText + 40}) {
        const std::string name(length, 'n');
        SetLastError(5);
        FailCall("%s", name.c_str());
        const std::string whole = name + " Error 5 0x00000005";
        EXPECT_EQ(std::string(ErrorText), whole.substr(0, sizeof ErrorText - 1)) << length;
    }
}

TEST(FailureText, TakesAMemorySample)
{
    MemoryMonitor::MinAvailPhys = UINT64_MAX;
    SetLastError(8);
    FailCall("VirtualAlloc %d - Cannot allocate %d MB memory", 4, 64);
    EXPECT_STREQ(ErrorText, "VirtualAlloc 4 - Cannot allocate 64 MB memory Error 8 0x00000008");
    EXPECT_EQ(MemoryMonitor::MinAvailPhys, MemoryMonitor::Status.ullAvailPhys);
}

TEST(FailureText, TheLogWriterNamesItsCodeTheSameWay)
{
    char text[40] = "Cannot write";
    AppendErrorCode(text, sizeof text, 112);
    EXPECT_STREQ(text, "Cannot write Error 112 0x00000070");
    char small[16] = "Cannot write";
    AppendErrorCode(small, sizeof small, 112);
    EXPECT_STREQ(small, "Cannot write Er");
}

}  // namespace
