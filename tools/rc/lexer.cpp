// The resource compiler's tokenizer, with the few preprocessor lines a script needs.
#include "tools/rc/rc.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace rc {
namespace {

// The file and line passed in are those of the #include, so a file that cannot be opened is
// reported where it was asked for. Binary mode keeps carriage returns, which the lexer then skips
// as white space.
std::string ReadWhole(const std::string &path, const std::string &fromFile, int fromLine)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) throw CompileError(fromFile, fromLine, "cannot open \"" + path + "\"");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A quoted include is looked for beside the including file, then on the include path.
std::string FindInclude(const std::string &name, const std::string &fromFile, const Options &options)
{
    // Joining an absolute name to a directory yields the absolute name itself, so such an include
    // is tried as written.
    std::vector<std::filesystem::path> candidates{std::filesystem::path(fromFile).parent_path() / name};
    for (const std::string &dir : options.includeDirs)
        candidates.push_back(std::filesystem::path(dir) / name);
    for (const auto &candidate : candidates)
        if (std::filesystem::is_regular_file(candidate)) return candidate.string();
    // With no match the name goes back unchanged, and ReadWhole does the opening and reports any
    // failure at the including line.
    return name;
}

// Turns a script and its quoted includes into one flat token list. Run walks a file's text and
// calls Directive for '#' lines and Token1 for the rest; an #include makes Directive call Run
// again, so the included tokens land in out_ exactly where the #include stood. A #define adds to
// constants_ and leaves no token.
class Lexer {
public:
    Lexer(const Options &options, Constants &constants, std::vector<Token> &out)
        : options_(options), constants_(constants), out_(out)
    {
    }

    void Run(const std::string &path, const std::string &fromFile, int fromLine, int depth)
    {
        // The script itself is depth 0, so sixteen levels of include are allowed. The limit also
        // ends a file that includes itself.
        if (depth > 16) throw CompileError(fromFile, fromLine, "#include nested too deeply");
        const std::string text = ReadWhole(path, fromFile, fromLine);
        int line = 1;
        // True until the line yields its first token. A '#' may follow spaces or a comment, but
        // after a token it reaches Token1 and is rejected.
        bool lineStart = true;
        size_t i = 0;
        while (i < text.size()) {
            const char c = text[i];
            if (c == '\n') {
                ++line;
                lineStart = true;
                ++i;
            } else if (std::isspace(static_cast<unsigned char>(c))) {
                ++i;
            } else if (text.compare(i, 2, "//") == 0) {
                // Stops on the newline, not past it, so that the branch above counts the line.
                i = text.find('\n', i);
                if (i == std::string::npos) i = text.size();
            } else if (text.compare(i, 2, "/*") == 0) {
                const size_t end = text.find("*/", i + 2);
                if (end == std::string::npos) throw CompileError(path, line, "unterminated comment");
                // Newlines inside the comment are skipped with it, so they are counted here;
                // otherwise later tokens would carry line numbers that are too low.
                for (size_t k = i; k < end; ++k)
                    line += text[k] == '\n';
                i = end + 2;
            } else if (c == '#' && lineStart) {
                size_t end = text.find('\n', i);
                if (end == std::string::npos) end = text.size();
                // A directive is the rest of one physical line; a backslash at its end does not
                // join the next one.
                Directive(text.substr(i + 1, end - i - 1), path, line, depth);
                i = end;
            } else {
                lineStart = false;
                i = Token1(text, i, path, line);
            }
        }
    }

private:
    void Directive(std::string body, const std::string &path, int line, int depth)
    {
        if (size_t comment = body.find("//"); comment != std::string::npos) body.erase(comment);
        std::istringstream words(body);
        std::string word;
        // Extraction skips leading spaces, so "# define" works like "#define". The remainder,
        // trimmed of blanks and a carriage return, is the argument.
        words >> word;
        std::string rest;
        std::getline(words, rest);
        rest.erase(0, rest.find_first_not_of(" \t"));
        rest.erase(rest.find_last_not_of(" \t\r") + 1);
        if (word == "include") {
            if (rest.size() >= 2 && rest.front() == '<' && rest.back() == '>')
                return;  // a system header: its names come from the headers given with --constants
            if (rest.size() < 2 || rest.front() != '"' || rest.back() != '"')
                throw CompileError(path, line, "#include needs \"file\" or <file>");
            const std::string name = rest.substr(1, rest.size() - 2);
            // The search starts from the file that holds the #include, so nested includes are
            // relative to their own directory.
            Run(FindInclude(name, path, options_), path, line, depth + 1);
        } else if (word == "define") {
            std::istringstream parts(rest);
            std::string name, value;
            parts >> name;
            std::getline(parts, value);
            value.erase(0, value.find_first_not_of(" \t"));
            int64_t v = 0;
            // Stricter than LoadHeaderConstants, which skips what it cannot evaluate: in a script
            // a bare "#define NAME" or a macro with parameters is an error, since an empty value
            // does not evaluate.
            if (name.empty() || name.find('(') != std::string::npos || !EvaluateDefine(value, constants_, v))
                throw CompileError(path, line, "#define must name a number: #define NAME value");
            constants_[name] = v;
        } else if (word == "pragma") {
            return;
        } else {
            throw CompileError(path, line, "preprocessor line #" + word + " is not supported");
        }
    }

    // Reads one token starting at i, appends it to out_ and returns the index just after it. The
    // token starts out as punctuation holding its single character; the branches for strings,
    // numbers and names change the kind and text.
    size_t Token1(const std::string &text, size_t i, const std::string &path, int &line)
    {
        const char c = text[i];
        Token token{TokenKind::Punct, std::string(1, c), 0, path, line};
        if (c == '"') {
            token.kind = TokenKind::String;
            token.text.clear();
            ++i;
            for (;;) {
                // A string must close on its own line, which is why the line count needs no change
                // in here.
                if (i >= text.size() || text[i] == '\n') throw CompileError(path, line, "unterminated string");
                if (text[i] == '"') {
                    if (i + 1 < text.size() && text[i + 1] == '"') {  // "" stands for one quote
                        token.text += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                if (text[i] == '\\' && i + 1 < text.size()) {
                    const char e = text[i + 1];
                    const std::string known = "nt\\\"";
                    if (known.find(e) == std::string::npos)
                        throw CompileError(path, line, std::string("unknown escape \\") + e + " in string");
                    // The text is stored decoded and without its outer quotes: "a\tb" becomes
                    // three characters, with a tab in the middle.
                    token.text += e == 'n' ? '\n' : e == 't' ? '\t' : e;
                    i += 2;
                    continue;
                }
                token.text += text[i++];
            }
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            token.kind = TokenKind::Number;
            size_t end = i;
            // Takes the whole run of letters and digits, not just the digits, so that 12abc is one
            // bad number rather than a 12 followed by a name.
            while (end < text.size() && std::isalnum(static_cast<unsigned char>(text[end])))
                ++end;
            std::string digits = text.substr(i, end - i);
            while (!digits.empty() &&
                   (digits.back() == 'L' || digits.back() == 'l' || digits.back() == 'U' || digits.back() == 'u'))
                digits.pop_back();
            size_t used = 0;
            try {
                token.number = std::stoll(digits, &used, 0);
            } catch (const std::exception &) {
                used = 0;
            }
            // stoll must use up every character. With base 0, 09 is octal and stops after the 0,
            // so used is 1 against a size of 2 and the number is refused. Overflow arrives here as
            // used == 0.
            if (used == 0 || used != digits.size())
                throw CompileError(path, line, "bad number " + text.substr(i, end - i));
            // The spelling is kept, suffix included, for use in messages.
            token.text = text.substr(i, end - i);
            i = end;
        } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            token.kind = TokenKind::Name;
            size_t end = i;
            while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_'))
                ++end;
            token.text = text.substr(i, end - i);
            i = end;
        } else if (std::string(",|(){}-+~").find(c) != std::string::npos) {
            ++i;
        } else {
            throw CompileError(path, line, std::string("unexpected character '") + c + "'");
        }
        out_.push_back(token);
        return i;
    }

    const Options &options_;
    Constants &constants_;
    std::vector<Token> &out_;
};

}  // namespace

std::vector<Token> Tokenize(const std::string &path, const Options &options, Constants &constants)
{
    std::vector<Token> tokens;
    Lexer(options, constants, tokens).Run(path, path, 0, 0);
    // The closing End token is what the parser's loops stop on. It is added even for an empty
    // script, so the list has at least one token.
    Token end{TokenKind::End, "end of file", 0, path, 0};
    end.line = tokens.empty() ? 1 : tokens.back().line;
    tokens.push_back(end);
    return tokens;
}

}  // namespace rc
