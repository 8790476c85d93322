// The resource compiler's shared pieces: tokens, the parsed script, and the passes over it.
#pragma once

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace rc {

// Every fault the compiler reports: where it was found and what it was.
struct CompileError : std::runtime_error {
    CompileError(const std::string &file, int line, const std::string &what)
        : std::runtime_error(file + ":" + std::to_string(line) + ": " + what)
    {
    }
};

enum class TokenKind { Name, Number, String, Punct, End };

struct Token {
    TokenKind kind;
    std::string text;  // a name, the string's contents, or the punctuation character
    int64_t number;    // for Number
    std::string file;
    int line;
};

// Named numbers: #define lines of the script and of the headers given on the command line.
using Constants = std::map<std::string, int64_t>;

// Reads #define NAME value lines of a C header, keeping those whose value is a plain
// expression of numbers and names already known; the rest of the header is left alone.
void LoadHeaderConstants(const std::string &path, Constants &constants);
// Evaluates a #define value: numbers (decimal, 0x hex, L/U suffixes), names, | & + - ~ and
// parentheses. False when the text is not such an expression.
bool EvaluateDefine(const std::string &text, const Constants &constants, int64_t &value);

struct Options {
    std::vector<std::string> includeDirs;
    std::vector<std::string> headers;
    std::string script;
    std::string output;
};

// Turns the script (and the files it #includes with quotes) into tokens. Preprocessor
// lines are handled here: #define adds to constants, #include <...> and #pragma are skipped.
std::vector<Token> Tokenize(const std::string &path, const Options &options, Constants &constants);

struct Control {
    std::string className;
    std::string text;
    int id;
    int x, y, cx, cy;
    uint32_t style;
    uint32_t exStyle;
};

struct Dialog {
    std::string name;  // empty when numeric
    int numericId;
    std::string caption;
    int x, y, cx, cy;
    uint32_t style;
    uint32_t exStyle;
    bool hasFont;
    std::string fontName;
    int fontPoints;
    std::vector<Control> controls;
};

struct MenuItem {
    bool separator;
    std::string text;
    int id;
    bool popup;
    std::vector<MenuItem> items;
};

struct Menu {
    std::string name;
    std::vector<MenuItem> items;
};

struct Blob {
    std::string name;
    std::vector<unsigned char> data;
};

struct Script {
    std::vector<Dialog> dialogs;
    std::vector<Menu> menus;
    std::vector<Blob> bitmaps;
    std::vector<Blob> icons;
};

Script Parse(const std::vector<Token> &tokens, const Constants &constants, const Options &options);

// The C++ source that defines layer::ProgramResources.
std::string Emit(const Script &script);

}  // namespace rc
