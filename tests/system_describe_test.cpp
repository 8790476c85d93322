// The system description: the OS text from a kernel record, and the description of this machine.
#include "system/osname_posix.h"
#include "system/sysdesc.h"

#include <sys/utsname.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

TEST(KernelOsTextTest, NamesTheKernelAsTheWindowsNamesDo)
{
    struct Case {
        KernelIdentity kernel;
        const char *text;
    } cases[] = {
        {{"Linux", "6.1.0-18-amd64", "#1 SMP PREEMPT_DYNAMIC Debian 6.1.76-1"},
         " Linux Version 6.1, build 0, #1 SMP PREEMPT_DYNAMIC Debian 6.1.76-1"},
        {{"Linux", "5.15.1234", "#7"}, " Linux Version 5.15, build 1234, #7"},
        {{"FreeBSD", "14.0-RELEASE", "FreeBSD 14.0-RELEASE"}, " FreeBSD Version 14.0, build 0, FreeBSD 14.0-RELEASE"},
        {{"Linux", "6", "v"}, " Linux Version 6.0, build 0, v"},
        {{"Odd", "", "x"}, " Odd Version 0.0, build 0, x"},
        {{"Odd", "1.-2.3", "x"}, " Odd Version 1.0, build 0, x"},
    };
    for (const Case &c : cases) {
        char text[200];
        FormatKernelOsText(c.kernel, text, sizeof text);
        EXPECT_STREQ(text, c.text);
    }
}

TEST(KernelOsTextTest, ALongVersionIsCutToTheBuffer)
{
    std::string version(300, 'v');
    char text[200];
    FormatKernelOsText(KernelIdentity{"Linux", "6.1.0", version.c_str()}, text, sizeof text);
    EXPECT_EQ(std::strlen(text), 199u);
}

TEST(DescribeSystemTest, DescribesThisMachine)
{
    DescribeSystem();
    utsname names = {};
    ASSERT_EQ(uname(&names), 0);
    EXPECT_EQ(std::string(OsText).rfind(std::string(" ") + names.sysname + " Version ", 0), 0u) << OsText;

    // Either the measured form or the one of a processor without CPUID.
    char vendor[13] = {}, features[9] = {}, model[9] = {};
    unsigned mhz = 0;
    int used = 0;
    bool hasCpuid = std::sscanf(CpuText, " CPU %12c, Features Code %8[0-9A-F], Model Code %8[0-9A-F], %u MHz%n", vendor,
                                features, model, &mhz, &used) == 4 &&
                    used == (int)std::strlen(CpuText) && std::strlen(features) == 8 && std::strlen(model) == 8;
    std::string text = CpuText;
    bool unmeasured = text.rfind(" CPU ", 0) == 0 && text.size() > 15 && text.substr(text.size() - 10) == ", no CPUID";
    EXPECT_TRUE(hasCpuid || unmeasured) << CpuText;
    if (hasCpuid) {
        EXPECT_GT(CpuMhz, 0u);
        EXPECT_EQ(mhz, CpuMhz);
        EXPECT_STREQ(vendor, CpuVendor);
        EXPECT_EQ(std::strlen(CpuVendor), 12u);
    }
    EXPECT_GT(TotalPhysMemory, 0u);
    // The 64-bit figure: an old 32-bit query would stop at 2 GB or wrap on a large disk.
    double availableMB = std::filesystem::space(".").available / 1048576.0;
    EXPECT_NEAR(FreeDiskMB, availableMB, 64.0 + availableMB * 0.01);
}

}  // namespace
