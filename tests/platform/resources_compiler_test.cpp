// pelorix-rc run on small scripts: the defaults it applies and the faults it reports.
#include "resource_build_paths.h"
#include "tests/testfiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct RcRun {
    int status;
    std::string messages;  // standard error
    std::string output;    // the generated source, empty when none was written
};

class ResourcesCompiler : public testing::Test {
protected:
    void Write(const std::string &name, const std::string &text) { std::ofstream(dir_ / name) << text; }

    RcRun Compile(const std::string &script)
    {
        Write("test.rc", script);
        const fs::path out = dir_ / "out.cpp", err = dir_ / "err.txt";
        fs::remove(out);
        // Quoted: the build's and the temporary folder's paths may hold a space.
        const std::string command = "'" + std::string(PELORIX_RC_TOOL) + "'" + PELORIX_RC_CONSTANT_ARGS + " -I '" +
                                    (dir_ / "inc").string() + "' -o '" + out.string() + "' '" +
                                    (dir_ / "test.rc").string() + "' 2>'" + err.string() + "'";
        RcRun run{std::system(command.c_str()), testfiles::ReadAll(err), testfiles::ReadAll(out)};
        return run;
    }

    testfiles::TempFolder folder_{"pelorix_rc_"};
    const fs::path dir_ = folder_.path();
};

TEST_F(ResourcesCompiler, AppliesTheDefaultStyleOfEveryStatement)
{
    fs::create_directories(dir_ / "inc");
    Write("inc/pic.bmp", "BMxyz");
    Write("ids.h", "#define IDD_NUMBERED 42\n#define IDC_TEXT (WS_TABSTOP - 0x10000 + 7)\n");
    const RcRun run = Compile(
        "#include <windows.h>\n"
        "#include \"ids.h\"\n"
        "/* a block\n   comment */ Pic BITMAP \"pic.bmp\"\n"
        "Plain DIALOG 1, 2, 30, 40\n"
        "BEGIN\n"
        "    LTEXT \"Left\", IDC_TEXT, 1, 2, 3, 4\n"
        "    LTEXT \"Right\", 8, 1, 2, 3, 4, SS_RIGHT\n"
        "    AUTOCHECKBOX \"Tick\", 9, 1, 2, 3, 4, WS_GROUP\n"
        "    CTEXT \"Quote \"\"q\"\"\", -1, 1, 2, 3, 4, NOT WS_GROUP\n"
        "    LISTBOX 5, 1, 2, 3, 4, NOT WS_BORDER | LBS_USETABSTOPS\n"
        "    COMBOBOX 6, 1, 2, 3, 4, CBS_DROPDOWNLIST\n"
        "    CONTROL \"\", 7, \"msctls_progress32\", 0, 1, 2, 3, 4, WS_EX_CLIENTEDGE\n"
        "END\n"
        "IDD_NUMBERED DIALOG 0, 0, 10, 10\n"
        "CAPTION \"Titled\"\n"
        "FONT 8, \"Sans\"\n"
        "BEGIN\n"
        "END\n");
    ASSERT_EQ(run.status, 0) << run.messages;
    const std::string &s = run.output;
    // The statement's own style beside WS_CHILD | WS_VISIBLE; NOT takes bits away again. A
    // given style drops WS_GROUP from texts and the whole default of combo boxes.
    EXPECT_NE(s.find("{\"STATIC\", \"Left\", 7, 1, 2, 3, 4, 0x50020000U, 0x00000000U}"), std::string::npos) << s;
    EXPECT_NE(s.find("{\"STATIC\", \"Right\", 8, 1, 2, 3, 4, 0x50000002U, 0x00000000U}"), std::string::npos);
    EXPECT_NE(s.find("{\"BUTTON\", \"Tick\", 9, 1, 2, 3, 4, 0x50030003U, 0x00000000U}"), std::string::npos);
    EXPECT_NE(s.find("{\"STATIC\", \"Quote \\\"q\\\"\", -1, 1, 2, 3, 4, 0x50000001U, 0x00000000U}"), std::string::npos);
    EXPECT_NE(s.find("{\"LISTBOX\", \"\", 5, 1, 2, 3, 4, 0x50000081U, 0x00000000U}"), std::string::npos);
    EXPECT_NE(s.find("{\"COMBOBOX\", \"\", 6, 1, 2, 3, 4, 0x50000003U, 0x00000000U}"), std::string::npos);
    EXPECT_NE(s.find("{\"msctls_progress32\", \"\", 7, 1, 2, 3, 4, 0x50000000U, 0x00000200U}"), std::string::npos);
    // Without STYLE: a bordered pop-up with a system menu; CAPTION and FONT add their bits.
    EXPECT_NE(s.find("{\"Plain\", 0, \"\", 1, 2, 30, 40, 0x80880000U, 0x00000000U, nullptr, 0, controls0, 7}"),
              std::string::npos);
    EXPECT_NE(s.find("{nullptr, 42, \"Titled\", 0, 0, 10, 10, 0x80C80040U, 0x00000000U, \"Sans\", 8, nullptr, 0}"),
              std::string::npos);
    EXPECT_NE(s.find("{\"Pic\", bitmapData0, sizeof bitmapData0}"), std::string::npos);
    EXPECT_NE(s.find("66,77,120,121,122,"), std::string::npos);  // the file's bytes
}

TEST_F(ResourcesCompiler, ReportsEveryFaultWithItsLineAndWritesNoOutput)
{
    struct Case {
        std::string script;
        std::string message;
    };
    const std::string head = "#include <windows.h>\nD DIALOG 0, 0, 10, 10\nBEGIN\n";
    const Case cases[] = {
        {head + "    EDITBOX 1, 2, 3, 4, 5\nEND\n", "test.rc:4: control statement 'EDITBOX' is not supported"},
        {head + "    LTEXT \"a\", 1, 2, 3, 4, 5, WS_NOSUCH\nEND\n", "test.rc:4: unknown name 'WS_NOSUCH'"},
        {head + "    LTEXT \"a\" 1, 2, 3, 4, 5\nEND\n", "test.rc:4: expected ',' after the control text, found '1'"},
        {head + "    LTEXT \"a, 1, 2, 3, 4, 5\nEND\n", "test.rc:4: unterminated string"},
        {head + "    LTEXT \"a\", 1, 2, 3, 4, 5\n", "missing END before the end of the file"},
        {"\n\nX BITMAP \"missing.bmp\"\n", "test.rc:3: cannot find bitmap file \"missing.bmp\""},
        {"#ifdef FOO\nM MENU\nBEGIN\nEND\n#endif\n", "test.rc:1: preprocessor line #ifdef is not supported"},
        {"M MENU\nBEGIN\n  MENUITEM \"a\", 1, GRAYED\nEND\n", "test.rc:3: menu item options are not supported"},
        {"M MENU\nBEGIN\n  ITEM \"a\", 1\nEND\n", "test.rc:3: expected MENUITEM, POPUP or END in a menu"},
        {"S STRINGTABLE\nBEGIN\nEND\n", "test.rc:1: resource type 'STRINGTABLE' is not supported"},
        {"D DIALOG 0, 0, 1, 1\nBEGIN\nEND\nd DIALOG 0, 0, 1, 1\nBEGIN\nEND\n", "test.rc:4: duplicate dialog name 'd'"},
        {"D DIALOG 0, 0, 1, 1\nMENU M\nBEGIN\nEND\n", "test.rc:2: expected STYLE, EXSTYLE, CAPTION, FONT or BEGIN"},
        {"D DIALOG 0, 0, 1, 1 $\n", "test.rc:1: unexpected character '$'"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.script);
        const RcRun run = Compile(c.script);
        EXPECT_NE(run.status, 0);
        EXPECT_NE(run.messages.find(c.message), std::string::npos) << run.messages;
        EXPECT_TRUE(run.output.empty());
        EXPECT_FALSE(fs::exists(dir_ / "out.cpp.partial"));
    }
}

}  // namespace
