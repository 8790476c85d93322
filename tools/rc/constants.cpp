// Named numbers for the resource compiler: evaluating #define values, reading headers.
#include "tools/rc/rc.h"

#include <cctype>
#include <fstream>

namespace rc {
namespace {

// A tiny recursive-descent evaluator over the text of one #define value.
struct DefineEvaluator {
    const std::string &text;
    const Constants &constants;
    size_t pos = 0;
    // A syntax error or an unknown name clears this flag. The operator loops test it, so
    // evaluation stops there and EvaluateDefine discards the number.
    bool ok = true;

    void SkipSpace()
    {
        while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos])))
            ++pos;
    }
    bool Take(char c)
    {
        SkipSpace();
        if (pos < text.size() && text[pos] == c) {
            ++pos;
            return true;
        }
        return false;
    }
    int64_t Primary()
    {
        SkipSpace();
        if (Take('(')) return Close(Or());
        // The mask keeps the complement to 32 bits: ~1 becomes 0xFFFFFFFE, not a negative 64-bit
        // number.
        if (Take('~')) return ~Primary() & 0xFFFFFFFF;
        if (Take('-')) return -Primary();
        if (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) {
            size_t used = 0;
            // Base 0 lets the prefix choose the radix, so 0x10 is 16 and 010 is 8. The suffix
            // letters are skipped afterwards because stoll stops in front of them.
            const int64_t v = std::stoll(text.substr(pos), &used, 0);
            pos += used;
            while (pos < text.size() && (text[pos] == 'L' || text[pos] == 'l' || text[pos] == 'U' || text[pos] == 'u'))
                ++pos;
            return v;
        }
        const size_t start = pos;
        while (pos < text.size() && (std::isalnum(static_cast<unsigned char>(text[pos])) || text[pos] == '_'))
            ++pos;
        auto found = constants.find(text.substr(start, pos - start));
        // No characters were taken when an operand is absent, as in "1 +" or an empty value.
        if (start == pos || found == constants.end()) {
            ok = false;
            return 0;
        }
        return found->second;
    }
    int64_t Close(int64_t v)
    {
        if (!Take(')')) ok = false;
        return v;
    }
    // Sum binds tighter than And, and And tighter than Or, as in C: 1|2&3+1 is read as 1|(2&4) and
    // gives 1.
    int64_t Sum()
    {
        int64_t v = Primary();
        while (ok) {
            if (Take('+'))
                v += Primary();
            else if (Take('-'))
                v -= Primary();
            else
                break;
        }
        return v;
    }
    int64_t And()
    {
        int64_t v = Sum();
        while (ok && Take('&'))
            v &= Sum();
        return v;
    }
    int64_t Or()
    {
        int64_t v = And();
        while (ok && Take('|'))
            v |= And();
        return v;
    }
};

}  // namespace

bool EvaluateDefine(const std::string &text, const Constants &constants, int64_t &value)
{
    DefineEvaluator e{text, constants};
    const int64_t v = e.Or();
    e.SkipSpace();
    // Text left over is a failure too: "1 2" stops at the 2. The caller's value is written only on
    // success.
    if (!e.ok || e.pos != text.size()) return false;
    value = v;
    return true;
}

void LoadHeaderConstants(const std::string &path, Constants &constants)
{
    std::ifstream in(path);
    if (!in) throw CompileError(path, 0, "cannot open header");
    std::string line;
    while (std::getline(in, line)) {
        size_t p = line.find_first_not_of(" \t");
        // Other lines, #if and #endif among them, are passed over, so a #define counts whichever
        // branch it stands in.
        if (p == std::string::npos || line.compare(p, 7, "#define") != 0) continue;
        p = line.find_first_not_of(" \t", p + 7);
        if (p == std::string::npos) continue;
        size_t end = p;
        while (end < line.size() && (std::isalnum(static_cast<unsigned char>(line[end])) || line[end] == '_'))
            ++end;
        if (end < line.size() && line[end] == '(') continue;  // a function-like macro is no constant
        std::string value = line.substr(end);
        if (size_t comment = value.find("//"); comment != std::string::npos) value.erase(comment);
        // A blank value ends up empty here: npos as a count erases everything, and npos + 1 in the
        // next line wraps to 0.
        value.erase(0, value.find_first_not_of(" \t"));
        value.erase(value.find_last_not_of(" \t\r") + 1);
        int64_t v;
        // Values that are not numbers, such as strings or casts, are skipped without an error.
        // Evaluation is immediate, so a value may use only names already known, and a repeated
        // name takes the later number.
        if (!value.empty() && EvaluateDefine(value, constants, v)) constants[line.substr(p, end - p)] = v;
    }
}

}  // namespace rc
