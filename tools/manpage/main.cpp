// pelorix-manpage: turns a program's usage text into its manual page, so that the two
// cannot drift apart. The text's shape is what --help prints:
//   "Usage: ..." lines up to the first empty line  -> SYNOPSIS
//   the paragraph after it                         -> DESCRIPTION
//   "Heading:" alone after an empty line           -> a section
//   "  TERM   what it does" (two blanks, a gap)     -> a tagged paragraph; deeper lines go on
//   "  an example line" (two blanks, no gap)        -> an indented literal line
//   lines of four blanks or more after an empty line -> a block shown as it stands, its empty
//                                                       lines too, up to a line indented less
//
//   pelorix-manpage TEXT NAME SECTION SUMMARY FOOTER OUTPUT [MORE_TEXT...]
// Each MORE_TEXT (sections the manual has beyond what --help prints) follows TEXT's body.
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// roff escapes: the backslash itself, minus signs (so options stay copyable) and a line
// that would start with a control character.
std::string Escaped(const std::string &text)
{
    std::string out;
    for (char c : text) {
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
    }
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
    return out;
}

size_t Indent(const std::string &line)
{
    size_t n = line.find_first_not_of(' ');
    return n == std::string::npos ? line.size() : n;
}

std::string Upper(std::string text)
{
    for (char &c : text)
        c = (char)std::toupper((unsigned char)c);
    return text;
}

bool IsHeading(const std::vector<std::string> &lines, size_t i)
{
    const std::string &line = lines[i];
    return !line.empty() && line[0] != ' ' && line.back() == ':' && (i == 0 || lines[i - 1].empty());
}

constexpr size_t LiteralIndent = 4;

bool StartsLiteralBlock(const std::vector<std::string> &lines, size_t i)
{
    return i > 0 && lines[i - 1].empty() && Indent(lines[i]) >= LiteralIndent;
}

// Writes the block that starts at from; returns the index of its last line.
size_t WriteLiteralBlock(const std::vector<std::string> &lines, size_t from, std::ostream &out)
{
    size_t last = from;
    for (size_t i = from; i < lines.size() && (lines[i].empty() || Indent(lines[i]) >= LiteralIndent); ++i)
        if (!lines[i].empty()) last = i;
    out << ".nf\n";
    for (size_t i = from; i <= last; ++i)
        out << (lines[i].empty() ? "" : Escaped(lines[i].substr(LiteralIndent))) << "\n";
    out << ".fi\n";
    return last;
}

void WriteBody(const std::vector<std::string> &lines, size_t from, std::ostream &out)
{
    out << ".SH DESCRIPTION\n";
    bool inList = false;  // a plain line after a list's items starts a new paragraph
    for (size_t i = from; i < lines.size(); ++i) {
        const std::string &line = lines[i];
        if (line.empty()) {
            inList = false;
            if (i + 1 < lines.size() && !IsHeading(lines, i + 1)) out << ".PP\n";
        } else if (StartsLiteralBlock(lines, i)) {
            i = WriteLiteralBlock(lines, i, out);
        } else if (IsHeading(lines, i)) {
            out << ".SH " << Escaped(Upper(line.substr(0, line.size() - 1))) << "\n";
        } else if (Indent(line) == 2) {
            inList = true;
            std::string rest = line.substr(2);
            size_t gap = rest.find("  ");
            bool continued = i + 1 < lines.size() && Indent(lines[i + 1]) > 2 && !lines[i + 1].empty();
            if (gap != std::string::npos) {
                size_t text = rest.find_first_not_of(' ', gap);
                out << ".TP\n\\fB" << Escaped(rest.substr(0, gap)) << "\\fR\n" << Escaped(rest.substr(text)) << "\n";
            } else if (continued) {
                out << ".TP\n\\fB" << Escaped(rest) << "\\fR\n";
            } else {
                out << ".RS\n.nf\n" << Escaped(rest) << "\n.fi\n.RE\n";
            }
        } else {
            if (inList && Indent(line) == 0) out << ".PP\n";
            inList = inList && Indent(line) > 0;
            out << Escaped(line.substr(Indent(line))) << "\n";
        }
    }
}

bool ReadLines(const char *file, std::vector<std::string> &lines)
{
    std::ifstream in(file);
    if (!in) {
        std::cerr << "pelorix-manpage: cannot read " << file << "\n";
        return false;
    }
    for (std::string line; std::getline(in, line);)
        lines.push_back(line.substr(0, line.find_last_not_of(" \r") + 1));
    return true;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 7) {
        std::cerr << "usage: pelorix-manpage TEXT NAME SECTION SUMMARY FOOTER OUTPUT [MORE_TEXT...]\n";
        return 2;
    }
    std::vector<std::string> lines;
    if (!ReadLines(argv[1], lines)) return 1;
    for (int more = 7; more < argc; ++more) {
        lines.emplace_back();
        if (!ReadLines(argv[more], lines)) return 1;
    }

    std::ostringstream page;
    std::string name = argv[2];
    page << ".TH " << Escaped(Upper(name)) << " " << argv[3] << " \"\" \"" << Escaped(argv[5]) << "\"\n"
         << ".SH NAME\n"
         << Escaped(name) << " \\- " << Escaped(argv[4]) << "\n.SH SYNOPSIS\n.nf\n";
    size_t i = 0;
    for (; i < lines.size() && !lines[i].empty(); ++i) {
        std::string synopsis = lines[i].rfind("Usage: ", 0) == 0 ? lines[i].substr(7) : lines[i];
        page << Escaped(synopsis.substr(Indent(synopsis))) << "\n";
    }
    page << ".fi\n";
    WriteBody(lines, i + 1, page);

    std::ofstream out(argv[6], std::ios::binary);
    out << page.str();
    if (!out.flush()) {
        std::cerr << "pelorix-manpage: cannot write " << argv[6] << "\n";
        return 1;
    }
    return 0;
}
