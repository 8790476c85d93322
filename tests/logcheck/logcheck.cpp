// pelorix-logcheck: checks the format of the last entry of a results log, line by line, for the
// native and the Windows program alike (Windows line ends are accepted).
//
//   pelorix-logcheck LOG [--rows N] [--os windows|posix] [--error TEXT] [--commands TEXT]
//                        [--vesa] [--no-vesa] [--write-through]
//
// Exits 0 when the entry is well formed, 1 with one message per fault otherwise, 2 on bad usage.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <regex>
#include <string>
#include <vector>

namespace {

struct Expectations {
    int rows = -1;   // -1: any number of results lines
    std::string os;  // "windows", "posix" or empty for either
    bool errorBlock = false;
    std::string errorText;
    std::string commands;  // the upper-cased command line, empty when none
    int vesa = -1;         // 1: a report block must follow, 0: must not, -1: either
    bool writeThrough = false;
};

std::vector<std::string> faults;

void Fault(size_t line, const std::string &what) { faults.push_back("line " + std::to_string(line + 1) + ": " + what); }

const char *const Headings[] = {
    "   Input Enlarge    Save    Load  Scroll  Scroll  Rotate     Use",
    "   Image Display         Display /Repeat Overall  90 deg    Fast",
    "  Mbytes    Secs    Secs    Secs   msecs  MB/Sec    Secs  BitBlt",
};

const char *const MemoryLabels[] = {
    "  Mbytes of physical memory    ", "  Percent of memory in use     ", "  Free physical memory Mbytes  ",
    "  Mbytes of paging file        ", "  Free Mbytes of paging file   ", "  User Mbytes of virtual space ",
    "  Free user virtual Mbytes     ",
};

const std::regex DatePattern("[A-Z][a-z]{2} [A-Z][a-z]{2} [ 123][0-9] [0-2][0-9]:[0-5][0-9]:[0-6][0-9] [0-9]{4}");
const std::regex ResultsPattern(
    " {1,}-?[0-9]+\\.[0-9] {1,}-?[0-9]+\\.[0-9]{2} {1,}-?[0-9]+\\.[0-9]{2} {1,}-?[0-9]+\\.[0-9]{2}"
    " {1,}-?[0-9]+\\.[0-9] {1,}-?[0-9]+\\.[0-9] {1,}-?[0-9]+\\.[0-9]{2} {1,}[0-9]+");
const std::regex TracePattern(" Phase +[0-9]+ Size [0-9]+ .* MB Free RAM [0-9]+ PageFile [0-9]+");
const std::regex ScreenPattern("  Screen setting [0-9]+ x [0-9]+ x [0-9]+ bits = [ 0-9]{1,3}[0-9]\\.[0-9] MB");

// The image MB of the results line of ladder index i (2, 3, ...): 0.5, 1.0, 2.0, 4.0 ...
std::string ExpectedImageMB(int index)
{
    static const char *const Values[] = {"0.5",  "1.0",  "2.0",   "4.0",   "8.0",  "16.0",
                                         "32.0", "64.0", "128.0", "256.0", "512.0"};
    return index - 2 < 11 ? Values[index - 2] : "?";
}

std::vector<std::string> ReadLines(const char *path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::cerr << "pelorix-logcheck: cannot open " << path << "\n";
        std::exit(2);
    }
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

bool Expect(const std::vector<std::string> &lines, size_t at, const std::string &text, const char *what)
{
    if (at >= lines.size()) {
        Fault(at, std::string("missing ") + what);
        return false;
    }
    if (lines[at] != text) {
        Fault(at, std::string(what) + ": expected \"" + text + "\", found \"" + lines[at] + "\"");
        return false;
    }
    return true;
}

void CheckEntry(const std::vector<std::string> &lines, size_t start, const Expectations &want)
{
    size_t at = start;
    Expect(lines, at++, " " + std::string(68, '#'), "separator line");
    const std::string title = " BMP Image Save/Load/Edit Test Version 2.2 ";
    if (at < lines.size() && (lines[at].compare(0, title.size(), title) != 0 || lines[at].size() != title.size() + 24 ||
                              !std::regex_match(lines[at].substr(title.size()), DatePattern)))
        Fault(at, "title line with the date: found \"" + lines[at] + "\"");
    ++at;
    Expect(lines, at++, "", "empty line after the title");
    if (at < lines.size() &&
        (lines[at].compare(0, 11, std::string(11, ' ')) != 0 || lines[at].size() <= 11 || lines[at][11] == ' '))
        Fault(at, "attribution line of 11 blanks and a text");
    ++at;
    Expect(lines, at++, "", "empty line after the attribution");
    for (const char *heading : Headings)
        Expect(lines, at++, heading, "column heading");
    Expect(lines, at++, "", "empty line after the headings");

    int rows = 0;
    while (at < lines.size() && !lines[at].empty()) {
        const std::string &line = lines[at];
        if (std::regex_match(line, TracePattern)) {
            ++at;
            continue;
        }
        if (!std::regex_match(line, ResultsPattern)) {
            Fault(at, "not a results line: \"" + line + "\"");
            break;
        }
        if (line.size() < 63) Fault(at, "results line shorter than 63 characters");
        const std::string mb = line.substr(0, 8);
        const std::string expected = ExpectedImageMB(rows + 2);
        if (mb.find_first_not_of(' ') == std::string::npos || mb.substr(mb.find_first_not_of(' ')) != expected)
            Fault(at, "image MB \"" + mb + "\", expected " + expected);
        ++rows;
        ++at;
    }
    if (want.rows >= 0 && rows != want.rows)
        Fault(at, "found " + std::to_string(rows) + " results lines, expected " + std::to_string(want.rows));

    if (want.errorBlock) {
        Expect(lines, at++, "", "empty line before the error");
        Expect(lines, at++, "  ERROR MESSAGE " + want.errorText + " ", "error line");
        // The error block ends with an empty line of its own, before the system block's.
        Expect(lines, at++, "", "empty line after the error");
    }

    Expect(lines, at++, "", "empty line before the system description");
    if (at < lines.size()) {
        const std::string &os = lines[at];
        const bool windows = os.rfind("  Windows", 0) == 0;
        const bool posix = !windows && os.size() > 3 && os[0] == ' ' && os[1] == ' ' && os[2] != ' ' &&
                           os.find(" Version ") != std::string::npos;
        if ((want.os == "windows" && !windows) || (want.os == "posix" && !posix) || (!windows && !posix))
            Fault(at, "OS line: \"" + os + "\"");
    }
    ++at;
    if (at < lines.size() && lines[at].rfind("  CPU ", 0) != 0) Fault(at, "CPU line: \"" + lines[at] + "\"");
    ++at;
    Expect(lines, at++, "  Memory Status Maximum Use", "memory heading");
    for (const char *label : MemoryLabels) {
        if (at < lines.size()) {
            const std::string &line = lines[at];
            const std::string number = line.size() > 31 ? line.substr(31) : "";
            if (line.compare(0, 31, label) != 0 || number.empty() ||
                number.find_first_not_of("0123456789") != std::string::npos)
                Fault(at, "memory line: \"" + line + "\"");
        }
        ++at;
    }
    if (at < lines.size() && !std::regex_match(lines[at], ScreenPattern))
        Fault(at, "screen line: \"" + lines[at] + "\"");
    ++at;
    if (!want.commands.empty()) Expect(lines, at++, "  Batch Commands: " + want.commands, "batch commands line");
    Expect(lines, at++, "", "empty line before the write-through note");
    Expect(lines, at++,
           want.writeThrough ? "  Original CreateFile using FILE_FLAG_WRITE_THROUGH "
                             : "  Revision CreateFile not using FILE_FLAG_WRITE_THROUGH ",
           "write-through note");
    Expect(lines, at++, "", "empty line before the End line");
    const std::string end = std::string(20, ' ') + "End at ";
    if (at < lines.size() && (lines[at].compare(0, end.size(), end) != 0 || lines[at].size() != end.size() + 24 ||
                              !std::regex_match(lines[at].substr(end.size()), DatePattern)))
        Fault(at, "End line: \"" + lines[at] + "\"");
    ++at;
    Expect(lines, at++, " ", "line of one blank after the End line");

    const bool hasReport = at < lines.size();
    if (want.vesa == 0 && hasReport)
        Fault(at, "text after the entry although no display report was expected: \"" + lines[at] + "\"");
    if (want.vesa == 1) {
        if (!hasReport)
            Fault(at, "missing display report");
        else if (!want.commands.empty() && want.commands.size() > 1) {
            Expect(lines, at++, "  Commands " + want.commands, "display report's Commands line");
            Expect(lines, at++, "", "empty line after the Commands line");
        }
        for (; at < lines.size(); ++at)
            if (lines[at].empty() || lines[at][0] != ' ' || lines[at].size() > 80)
                Fault(at, "display report line: \"" + lines[at] + "\"");
    }
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::cerr << "usage: pelorix-logcheck LOG [--rows N] [--os windows|posix] [--error TEXT] "
                     "[--commands TEXT] [--vesa|--no-vesa] [--write-through]\n";
        return 2;
    }
    Expectations want;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--rows" && hasValue)
            want.rows = std::atoi(argv[++i]);
        else if (arg == "--os" && hasValue)
            want.os = argv[++i];
        else if (arg == "--error" && hasValue) {
            want.errorBlock = true;
            want.errorText = argv[++i];
        } else if (arg == "--commands" && hasValue)
            want.commands = argv[++i];
        else if (arg == "--vesa")
            want.vesa = 1;
        else if (arg == "--no-vesa")
            want.vesa = 0;
        else if (arg == "--write-through")
            want.writeThrough = true;
        else {
            std::cerr << "pelorix-logcheck: unknown argument " << arg << "\n";
            return 2;
        }
    }

    const std::vector<std::string> lines = ReadLines(argv[1]);
    size_t start = lines.size();
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i] == " " + std::string(68, '#')) start = i;
    if (start == lines.size()) {
        std::cerr << argv[1] << ": no entry\n";
        return 1;
    }
    CheckEntry(lines, start, want);
    for (const std::string &fault : faults)
        std::cerr << argv[1] << ": " << fault << "\n";
    return faults.empty() ? 0 : 1;
}
