// The display report: finding and running vesa.exe, and copying "whatvesa.txt" into the log.
#include "system/vesareport.h"

#include "app/runstate.h"
#include "tests/app_fixture.h"
#include "platform/testdesk.h"
#include "system/runprogram.h"
#include "tests/testfiles.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

using testfiles::ReadAll;

void WriteFile(const fs::path &name, const std::string &text) { std::ofstream(name, std::ios::binary) << text; }

void WriteScript(const fs::path &name, const std::string &body)
{
    WriteFile(name, "#!/bin/sh\n" + body);
    chmod(name.c_str(), 0755);
}

fs::path TestExecutable()
{
    char path[4096];
    DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    return fs::path(std::string(path, length));
}

// A scratch working directory and a search path of one empty folder, so that nothing outside
// the test answers to the name vesa.exe.
class VesaReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetRunState();
        CommandsText[0] = 0;
        testdesk::Reset();
        const char *path = std::getenv("PATH");
        savedPath_ = path ? path : "";
        bin_ = workDir_.path() / "bin";
        fs::create_directory(bin_);
        setenv("PATH", bin_.c_str(), 1);
    }
    void TearDown() override { setenv("PATH", savedPath_.c_str(), 1); }

    apptest::TempWorkDir workDir_;
    fs::path bin_;
    std::string savedPath_;
};

TEST_F(VesaReportTest, CopiesAnOldReportInPiecesWhenVesaIsMissing)
{
    WriteFile("ROROdod.txt", "earlier entry\n");
    WriteFile("whatvesa.txt", "first line\n\n" + std::string(79, 'a') + std::string(21, 'b') + "\nlast line, no end");

    EXPECT_EQ(VesaReport(), 1);
    EXPECT_EQ(ReadAll("ROROdod.txt"),
              "earlier entry\n"
              " first line\n"
              " \n"
              " " +
                  std::string(79, 'a') +
                  "\n"
                  " " +
                  std::string(21, 'b') +
                  "\n"
                  " last line, no end\n");
    EXPECT_TRUE(testdesk::MessageBoxesSeen().empty());
}

TEST_F(VesaReportTest, EachLineIsCopiedOnceWithoutItsLineEnd)
{
    const std::string a79(79, 'a'), b79(79, 'b');
    struct Case {
        const char *what;
        std::string report, log;
    } cases[] = {
        {"79 characters", a79 + "\nnext\n", " " + a79 + "\n next\n"},
        {"158 characters", a79 + b79 + "\n", " " + a79 + "\n " + b79 + "\n"},
        {"79 characters, CR LF", a79 + "\r\nnext\r\n", " " + a79 + "\n next\n"},
        {"78 characters, CR LF", a79.substr(1) + "\r\n", " " + a79.substr(1) + "\n"},
        {"CR LF lines", "first\r\n\r\nlast\r\n", " first\n \n last\n"},
        {"79 characters, no line end", a79, " " + a79 + "\n"},
    };
    for (const Case &c : cases) {
        fs::remove("ROROdod.txt");
        WriteFile("whatvesa.txt", c.report);
        EXPECT_EQ(VesaReport(), 1) << c.what;
        EXPECT_EQ(ReadAll("ROROdod.txt"), c.log) << c.what;
    }
}

TEST_F(VesaReportTest, TheCommandsLineAndAnEmptyLineComeFirst)
{
    std::strcpy(CommandsText, " Commands AUTO NOVESA");
    WriteFile("whatvesa.txt", "report\n");
    EXPECT_EQ(VesaReport(), 1);
    EXPECT_EQ(ReadAll("ROROdod.txt"), "  Commands AUTO NOVESA\n\n report\n");
}

TEST_F(VesaReportTest, AnEmptyReportAddsNothingButIsHandled)
{
    WriteFile("whatvesa.txt", "");
    EXPECT_EQ(VesaReport(), 1);
    EXPECT_EQ(ReadAll("ROROdod.txt"), "");
}

TEST_F(VesaReportTest, AMissingReportIsToldAndTheLogKeepsTheCommandsLine)
{
    std::strcpy(CommandsText, " Commands AUTO");
    EXPECT_EQ(VesaReport(), 0);
    auto boxes = testdesk::MessageBoxesSeen();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Cannot open file whatvesa.txt");
    EXPECT_EQ(boxes[0].caption, "Error");
    EXPECT_EQ(boxes[0].type, (UINT)(MB_ICONINFORMATION | MB_OK));
    EXPECT_EQ(ReadAll("ROROdod.txt"), "  Commands AUTO\n\n");
}

// The report is the program's own file, never a link, even one the user made: a link there
// could point at a secret that the log would show.
TEST_F(VesaReportTest, AReportThatIsALinkIsNotCopied)
{
    WriteFile("secret.txt", "a secret line\n");
    fs::create_symlink("secret.txt", "whatvesa.txt");
    EXPECT_EQ(VesaReport(), 0);
    auto boxes = testdesk::MessageBoxesSeen();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Cannot open file whatvesa.txt");
    EXPECT_EQ(ReadAll("ROROdod.txt"), "");
}

// A program that another user could have changed would run with this user's rights: it is
// taken as missing, and the terminal says why.
TEST_F(VesaReportTest, AProgramOthersMayChangeIsNotTaken)
{
    WriteScript("vesa.exe", "echo planted > whatvesa.txt\n");
    chmod("vesa.exe", 0775);
    char found[4096];
    testing::internal::CaptureStderr();
    EXPECT_FALSE(FindProgram("vesa.exe", found, sizeof found));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("vesa.exe is not run, as if it were missing: users other than its owner may change it"),
              std::string::npos)
        << said;
}

TEST_F(VesaReportTest, ALogThatCannotBeOpenedIsTold)
{
    fs::create_directory("ROROdod.txt");  // a folder in the log's place
    WriteFile("whatvesa.txt", "report\n");
    EXPECT_EQ(VesaReport(), 0);
    auto boxes = testdesk::MessageBoxesSeen();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Cannot open log file");
    EXPECT_EQ(boxes[0].caption, "ROROdod.txt");
    EXPECT_EQ(boxes[0].type, (UINT)(MB_ICONINFORMATION | MB_OK));
}

// An unattended run's cleanup must go on to delete its images: neither box may wait for anyone.
TEST_F(VesaReportTest, UnderAutoAFailureIsToldOnTheTerminalWithoutABox)
{
    AutoMode = 1;
    struct Case {
        bool logIsFolder;
        const char *told;
    } cases[] = {
        {false, "[message] Error: Cannot open file whatvesa.txt -> OK"},
        {true, "[message] ROROdod.txt: Cannot open log file -> OK"},
    };
    for (const Case &c : cases) {
        fs::remove_all("ROROdod.txt");
        if (c.logIsFolder) fs::create_directory("ROROdod.txt");
        testing::internal::CaptureStderr();
        EXPECT_EQ(VesaReport(), 0);
        std::string terminal = testing::internal::GetCapturedStderr();
        EXPECT_NE(terminal.find(c.told), std::string::npos) << terminal;
        EXPECT_TRUE(testdesk::MessageBoxesSeen().empty()) << c.told;
    }
}

TEST_F(VesaReportTest, RunsTheProgramOfTheCurrentDirectoryBeforeCopying)
{
    WriteFile("whatvesa.txt", "old report\n");
    WriteScript("vesa.exe", "echo \"fresh report from $0\" > whatvesa.txt\n");
    WriteScript(bin_ / "vesa.exe", "echo 'report from the path' > whatvesa.txt\n");
    EXPECT_EQ(VesaReport(), 1);
    EXPECT_EQ(ReadAll("ROROdod.txt"), " fresh report from " + (workDir_.path() / "vesa.exe").string() + "\n");
}

TEST_F(VesaReportTest, FindsTheProgramOnTheSearchPath)
{
    WriteScript(bin_ / "vesa.exe", "echo 'report from the path' > whatvesa.txt\n");
    EXPECT_EQ(VesaReport(), 1);
    EXPECT_EQ(ReadAll("ROROdod.txt"), " report from the path\n");
}

TEST_F(VesaReportTest, FindsAProgramBesideTheRunningExecutable)
{
    fs::path executable = TestExecutable();
    char found[4096];
    ASSERT_TRUE(FindProgram(executable.filename().c_str(), found, sizeof found));
    EXPECT_EQ(fs::path(found), executable);
    EXPECT_FALSE(FindProgram("no-such-program.exe", found, sizeof found));
}

TEST_F(VesaReportTest, AFileThatCannotRunIsNotTaken)
{
    WriteFile("vesa.exe", "not a program");  // not executable
    char found[4096];
    EXPECT_FALSE(FindProgram("vesa.exe", found, sizeof found));
}

TEST_F(VesaReportTest, AProgramThatHangsIsStopped)
{
    WriteFile("whatvesa.txt", "old report\n");
    WriteScript("vesa.exe", "PATH=/usr/bin:/bin\nsleep 30\necho late > whatvesa.txt\n");
    testing::internal::CaptureStderr();
    EXPECT_TRUE(RunProgramAndWait("vesa.exe", 1));
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("vesa.exe did not finish within 1 seconds and was stopped"), std::string::npos) << said;
    EXPECT_EQ(ReadAll("whatvesa.txt"), "old report\n");
}

TEST_F(VesaReportTest, OurVesaWritesAShortLinedReport)
{
    // vesa.exe is built beside the program, one folder above the tests.
    fs::path builtVesa = TestExecutable().parent_path().parent_path() / "vesa.exe";
    ASSERT_TRUE(fs::exists(builtVesa)) << builtVesa << " is not built";
    setenv("PATH", builtVesa.parent_path().c_str(), 1);
    ASSERT_TRUE(RunProgramAndWait("vesa.exe", 30));

    std::vector<std::string> lines = apptest::FileLines("whatvesa.txt");
    ASSERT_FALSE(lines.empty());
    for (const std::string &line : lines) {
        EXPECT_FALSE(line.empty());
        EXPECT_LT(line.size(), 80u) << line;
    }
}

}  // namespace
