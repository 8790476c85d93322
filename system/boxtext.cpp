// The message-box form of a terminal text: paragraphs and items as single lines.
#include "system/boxtext.h"

#include <sstream>

namespace {

size_t Indent(const std::string &line)
{
    size_t n = line.find_first_not_of(' ');
    return n == std::string::npos ? line.size() : n;
}

}  // namespace

std::string MessageBoxForm(const char *text)
{
    std::istringstream in(text);
    std::string out;
    // What the last line was: text a plain line continues, an item deeper lines continue
    // (a term alone on its line takes its text after a dash), or neither.
    enum { Other, Plain, Item, TermAlone } previous = Other;
    for (std::string line; std::getline(in, line);) {
        size_t indent = Indent(line);
        bool continuesItem = (previous == Item || previous == TermAlone) && indent > 2 && indent < line.size();
        if (continuesItem || (previous == Plain && indent == 0 && !line.empty())) {
            out.pop_back();  // the line end
            out += previous == TermAlone ? " - " : " ";
            out += line.substr(indent) + '\n';
            if (previous == TermAlone) previous = Item;
            continue;
        }
        if (indent == 2 && indent < line.size()) {
            size_t gap = line.find("  ", 2);
            if (gap == std::string::npos) {
                out += line.substr(2) + '\n';
                previous = TermAlone;
            } else {
                size_t start = line.find_first_not_of(' ', gap);
                out += line.substr(2, gap - 2) + " - " + line.substr(start) + '\n';
                previous = Item;
            }
            continue;
        }
        out += line + '\n';
        previous = indent == 0 && !line.empty() && line.back() != ':' ? Plain : Other;
    }
    return out;
}
