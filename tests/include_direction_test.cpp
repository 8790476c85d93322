// One direction between the program folders: a file includes headers of its own folder and
// of the folders below it, the shared headers, and the few calls up the README names; of the
// layer only winapi.h and, in POSIX-only bodies, the named POSIX-only headers.
#include "tests/app_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// From the top down; imageops/ and results/ stand side by side and include neither.
int Level(const std::string &folder)
{
    if (folder == "app") return 3;
    if (folder == "engine") return 2;
    if (folder == "imageops" || folder == "results") return 1;
    if (folder == "system") return 0;
    return -1;  // not a program folder: platform/ and the generated headers lie below them all
}

// The wall to the layer: of platform/ the program sees winapi.h, and its POSIX-only bodies
// (files ending in _posix.cpp) the few services named here. A new one goes into this list and
// into the README's paragraph together.
const std::set<std::string> PosixOnlyHeaders = {"platform/posix.h"};

bool EndsWith(const std::string &text, const std::string &end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool PlatformAllowed(const std::string &file, const std::string &header)
{
    if (header == "platform/winapi.h") return true;
    return PosixOnlyHeaders.count(header) && EndsWith(file, "_posix.cpp");
}

// The run-wide state and services of app/ and the resource numbers, for every folder.
const std::set<std::string> SharedHeaders = {"app/runstate.h",   "app/sizeladder.h", "app/failure.h",
                                             "app/exitstatus.h", "app/messagebox.h", "resources/ids.h"};

// The calls up, by folder or by file: a failing phase or operation ends the run on the
// fatal error path.
const std::set<std::pair<std::string, std::string>> SanctionedUp = {
    {"engine", "app/fatalerror.h"},
    {"imageops", "app/fatalerror.h"},
};

bool Allowed(const std::string &file, const std::string &header)
{
    const std::string from = file.substr(0, file.find('/'));
    const std::string to = header.substr(0, header.find('/'));
    if (to == "platform") return PlatformAllowed(file, header);
    if (from == to || Level(to) < 0 || SharedHeaders.count(header)) return true;
    if (SanctionedUp.count({from, header}) || SanctionedUp.count({file, header})) return true;
    return Level(to) < Level(from);
}

// "file: #include "header"" for every include of the program folders under top that the
// rule does not allow.
std::vector<std::string> UpwardIncludes(const fs::path &top)
{
    const std::regex include(R"re(^\s*#\s*include\s*"([a-z_0-9]+/[^"]+)")re");
    std::vector<std::string> found;
    for (const char *folder : {"app", "engine", "imageops", "results", "system", "resources"}) {
        if (!fs::is_directory(top / folder)) continue;
        for (const auto &entry : fs::directory_iterator(top / folder)) {
            const std::string extension = entry.path().extension().string();
            if (extension != ".cpp" && extension != ".h") continue;
            const std::string file = std::string(folder) + "/" + entry.path().filename().string();
            std::ifstream in(entry.path());
            std::string line;
            std::smatch match;
            while (std::getline(in, line))
                if (std::regex_search(line, match, include) && !Allowed(file, match[1]))
                    found.push_back(file + ": #include \"" + match[1].str() + "\"");
        }
    }
    return found;
}

std::string Joined(const std::vector<std::string> &lines)
{
    std::string text;
    for (const std::string &line : lines)
        text += line + "\n";
    return text;
}

TEST(IncludeDirection, NoProgramFolderIncludesAHigherOne)
{
    const std::vector<std::string> upward = UpwardIncludes(PELORIX_SOURCE_DIR);
    EXPECT_TRUE(upward.empty()) << "upward includes and includes through the wall to the layer (see the "
                                   "README's layout section):\n"
                                << Joined(upward);
}

// A small tree of its own: each way up is found, each way the rule allows is not.
TEST(IncludeDirection, FindsEveryWayUpInATree)
{
    apptest::TempWorkDir work;
    const std::vector<std::pair<std::string, std::string>> files = {
        {"engine/phase.cpp",
         "#include \"app/mainloop.h\"\n#include \"app/fatalerror.h\"\n"
         "#include \"imageops/holders.h\"\n#include \"app/runstate.h\"\n"},
        {"results/log.cpp",
         "  #  include \"app/fatalerror.h\"  // only engine and imageops may\n"
         "#include \"imageops/holders.h\"\n#include \"platform/winapi.h\"\n"},
        {"system/sys.h", "#include \"results/log.h\"\n#include \"resources/ids.h\"\n#include <cstdio>\n"},
        {"app/top.cpp", "#include \"engine/phase.h\"\n#include \"system/sys.h\"\n#include \"platform/layer.h\"\n"},
        {"system/text_posix.cpp", "#include \"platform/posix.h\"\n#include \"platform/layer.h\"\n"},
        {"system/text_win.cpp", "#include \"platform/posix.h\"\n#include \"platform/winapi.h\"\n"},
        {"imageops/draw.cpp", "#include \"platform/gdi/gdi.h\"\n"},
    };
    for (const auto &[name, text] : files) {
        fs::create_directories(fs::path(name).parent_path());
        std::ofstream(name) << text;
    }
    std::vector<std::string> upward = UpwardIncludes(".");
    std::sort(upward.begin(), upward.end());
    EXPECT_EQ(upward, (std::vector<std::string>{
                          "app/top.cpp: #include \"platform/layer.h\"",
                          "engine/phase.cpp: #include \"app/mainloop.h\"",
                          "imageops/draw.cpp: #include \"platform/gdi/gdi.h\"",
                          "results/log.cpp: #include \"app/fatalerror.h\"",
                          "results/log.cpp: #include \"imageops/holders.h\"",
                          "system/sys.h: #include \"results/log.h\"",
                          "system/text_posix.cpp: #include \"platform/layer.h\"",
                          "system/text_win.cpp: #include \"platform/posix.h\"",
                      }));
}

}  // namespace
