// The resource compiler's parser: ICON, BITMAP, MENU and DIALOG statements into a Script.
#include "tools/rc/rc.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <strings.h>

namespace rc {
namespace {

// The statements that make one control, with the class and default style they imply.
// A style given in the statement is added to the kind's base style instead of its default:
// texts lose WS_GROUP, combo boxes everything; WS_CHILD | WS_VISIBLE stay in every case.
// That is what windres makes of the same script, and both builds must see the same controls.
struct ControlKind {
    const char *keyword;
    const char *className;
    const char *defaultStyle;  // names joined by '|', looked up in the constants
    const char *baseStyle;     // the same, or empty for none
    // Whether the statement starts with a text, as in LTEXT "Name", id, ...; without one it starts
    // with the id.
    bool hasText;
};

// ControlStatement searches this table by keyword, so a further control of the same shape needs
// only a row. The style names are looked up when a statement uses the row, and a name absent from
// the constants is then an error at that statement.
const ControlKind ControlKinds[] = {
    {"LTEXT", "STATIC", "SS_LEFT|WS_GROUP", "SS_LEFT", true},
    {"CTEXT", "STATIC", "SS_CENTER|WS_GROUP", "SS_CENTER", true},
    {"PUSHBUTTON", "BUTTON", "BS_PUSHBUTTON|WS_TABSTOP", "BS_PUSHBUTTON|WS_TABSTOP", true},
    {"DEFPUSHBUTTON", "BUTTON", "BS_DEFPUSHBUTTON|WS_TABSTOP", "BS_DEFPUSHBUTTON|WS_TABSTOP", true},
    {"AUTOCHECKBOX", "BUTTON", "BS_AUTOCHECKBOX|WS_TABSTOP", "BS_AUTOCHECKBOX|WS_TABSTOP", true},
    {"LISTBOX", "LISTBOX", "LBS_NOTIFY|WS_BORDER", "LBS_NOTIFY|WS_BORDER", false},
    {"COMBOBOX", "COMBOBOX", "CBS_SIMPLE|WS_TABSTOP", "", false},
};

// Class names that CONTROL may give as a bare word instead of a string.
const char *const ClassWords[] = {"BUTTON", "STATIC", "LISTBOX", "COMBOBOX", "EDIT", "SCROLLBAR"};

// Keywords, control classes and duplicate names are compared without regard to case.
bool SameWord(const std::string &a, const char *b) { return strcasecmp(a.c_str(), b) == 0; }

// A recursive-descent parser that reads the tokens once, front to back. Run calls Resource until
// the End token, and each resource method consumes its own statement and appends the result to
// script_. It looks at most one token ahead and never goes back, and errors leave through Fail, so
// a Script is returned only if the whole input parsed.
class Parser {
public:
    Parser(const std::vector<Token> &tokens, const Constants &constants, const Options &options)
        : tokens_(tokens), constants_(constants), options_(options)
    {
    }

    Script Run()
    {
        while (Peek().kind != TokenKind::End)
            Resource();
        return script_;
    }

private:
    const Token &Peek() const { return tokens_[pos_]; }
    // End is never stepped over, so reading past the last token keeps returning End and pos_ stays
    // in range. The reference points into tokens_, which does not change during parsing, so
    // callers may hold it while they read on.
    const Token &Next()
    {
        const Token &t = tokens_[pos_];
        if (t.kind != TokenKind::End) ++pos_;
        return t;
    }
    // Being marked noreturn lets Primary and ControlStatement end in a call to it without a return
    // value.
    [[noreturn]] void Fail(const Token &at, const std::string &what) const
    {
        throw CompileError(at.file, at.line, what);
    }
    static std::string Describe(const Token &t)
    {
        switch (t.kind) {
        case TokenKind::String: return "\"" + t.text + "\"";
        case TokenKind::End: return "the end of the file";
        default: return "'" + t.text + "'";
        }
    }
    // Only unquoted words count as keywords; a string "END" does not close a block.
    bool PeekWord(const char *word) const { return Peek().kind == TokenKind::Name && SameWord(Peek().text, word); }
    bool PeekPunct(char c) const { return Peek().kind == TokenKind::Punct && Peek().text[0] == c; }
    void ExpectPunct(char c, const char *context)
    {
        if (!PeekPunct(c)) Fail(Peek(), std::string("expected '") + c + "' " + context + ", found " + Describe(Peek()));
        Next();
    }
    bool TakeComma()
    {
        if (!PeekPunct(',')) return false;
        Next();
        return true;
    }
    // BEGIN and '{' are interchangeable, as are END and '}' in TakeEnd.
    void Begin(const char *context)
    {
        if (PeekWord("BEGIN") || PeekPunct('{')) {
            Next();
            return;
        }
        Fail(Peek(), std::string("expected BEGIN ") + context + ", found " + Describe(Peek()));
    }
    // Returns false while the block goes on. Running out of tokens is an error here, which
    // guarantees that the loops over menu items and controls end.
    bool TakeEnd()
    {
        if (PeekWord("END") || PeekPunct('}')) {
            Next();
            return true;
        }
        if (Peek().kind == TokenKind::End) Fail(Peek(), "missing END before the end of the file");
        return false;
    }
    std::string String(const char *context)
    {
        if (Peek().kind != TokenKind::String)
            Fail(Peek(), std::string("expected a quoted ") + context + ", found " + Describe(Peek()));
        return Next().text;
    }
    // The token says where to report an unknown name. For implied styles it is the statement's
    // keyword or the dialog's name, since the style itself is not written in the script.
    int64_t Lookup(const Token &at, const std::string &name) const
    {
        auto found = constants_.find(name);
        if (found == constants_.end())
            Fail(at, "unknown name '" + name + "' (not defined in the script or the --constants headers)");
        return found->second;
    }

    // number := ['-' | '~'] primary, primary := NUMBER | NAME | '(' expr ')'; expr joins with | + -.
    int64_t Primary(const char *context)
    {
        const Token &t = Next();
        // The sign covers a single primary, so -2 + 5 is 3.
        if (t.kind == TokenKind::Punct && t.text[0] == '-') return -Primary(context);
        // Limited to 32 bits as in the #define evaluator, so ~0 is 0xFFFFFFFF.
        if (t.kind == TokenKind::Punct && t.text[0] == '~') return ~Primary(context) & 0xFFFFFFFF;
        if (t.kind == TokenKind::Punct && t.text[0] == '(') {
            const int64_t v = Expression(context);
            ExpectPunct(')', context);
            return v;
        }
        if (t.kind == TokenKind::Number) return t.number;
        // NOT is kept out of the lookup because only Style gives it a meaning; elsewhere it gets
        // the "expected" message instead of "unknown name".
        if (t.kind == TokenKind::Name && !SameWord(t.text, "NOT")) return Lookup(t, t.text);
        Fail(t, std::string("expected ") + context + ", found " + Describe(t));
    }
    // The three operators have equal rank and apply from left to right: 8 - 2 + 1 is 7, and 1 | 1
    // + 1 is 2. Parentheses group otherwise.
    int64_t Expression(const char *context)
    {
        int64_t v = Primary(context);
        for (;;) {
            if (PeekPunct('|')) {
                Next();
                v |= Primary(context);
            } else if (PeekPunct('+')) {
                Next();
                v += Primary(context);
            } else if (PeekPunct('-')) {
                Next();
                v -= Primary(context);
            } else {
                return v;
            }
        }
    }
    // Evaluation is in 64 bits and the result is narrowed here, so ~0 and -1 both end up as -1.
    int Int(const char *context) { return int(Expression(context)); }

    // A style: terms joined by '|', each adding its bits, or NOT term removing them from
    // what stands so far (the defaults included), read left to right.
    uint32_t Style(uint32_t defaults)
    {
        // With the usual Win32 values, defaults of 0x50000000 (WS_CHILD | WS_VISIBLE) and the text
        // "NOT WS_VISIBLE | WS_TABSTOP" give 0x40000000 after the first term and 0x40010000 after
        // the second.
        uint32_t style = defaults;
        for (;;) {
            if (PeekWord("NOT")) {
                Next();
                style &= ~uint32_t(Primary("a style after NOT"));
            } else {
                // Each term is a Primary, not an Expression, which would swallow the '|' and then
                // stumble over a NOT behind it. A sum inside a style therefore needs parentheses.
                style |= uint32_t(Primary("a style"));
            }
            if (!PeekPunct('|')) return style;
            Next();
        }
    }
    // Combines the values of names such as "SS_LEFT|WS_GROUP": the bar is at 7, so the first name
    // is characters 0 to 6 and the next starts at 8. For the last name bar is npos, and substr
    // cuts the oversized length at the end of the string. An empty list gives 0, as the COMBOBOX
    // base style needs.
    uint32_t Names(const Token &at, const std::string &joined) const
    {
        uint32_t v = 0;
        if (joined.empty()) return v;
        size_t start = 0;
        for (;;) {
            const size_t bar = joined.find('|', start);
            v |= uint32_t(Lookup(at, joined.substr(start, bar - start)));
            if (bar == std::string::npos) return v;
            start = bar + 1;
        }
    }

    // Every resource starts with a name and a type word. The name token is passed on unjudged,
    // because a number is valid for a dialog but not for the other kinds.
    void Resource()
    {
        const Token &nameToken = Next();
        if (nameToken.kind == TokenKind::End || nameToken.kind == TokenKind::Punct)
            Fail(nameToken, "expected a resource name, found " + Describe(nameToken));
        const Token &type = Next();
        if (type.kind != TokenKind::Name)
            Fail(type, "expected a resource type after " + Describe(nameToken) + ", found " + Describe(type));
        if (SameWord(type.text, "ICON"))
            Blob(nameToken, "icon", script_.icons);
        else if (SameWord(type.text, "BITMAP"))
            Blob(nameToken, "bitmap", script_.bitmaps);
        else if (SameWord(type.text, "MENU"))
            MenuResource(nameToken);
        else if (SameWord(type.text, "DIALOG") || SameWord(type.text, "DIALOGEX"))
            DialogResource(nameToken, SameWord(type.text, "DIALOGEX"));
        else
            Fail(type, "resource type '" + type.text + "' is not supported");
    }

    // Menus and files are named by text only: the layer looks them up by name.
    std::string TextName(const Token &nameToken, const char *what)
    {
        // A name that has a #define value counts as a number, so it is refused just like a literal
        // one.
        if (nameToken.kind == TokenKind::Number || constants_.count(nameToken.text))
            Fail(nameToken, std::string("a ") + what + " must be named by text, not by number");
        return nameToken.text;
    }
    template <class T>
    void Unique(const std::vector<T> &existing, const Token &at, const std::string &name, const char *what) const
    {
        // Empty names are not compared. A dialog known by number has an empty name, so this check
        // does not look at its number.
        for (const T &e : existing)
            if (!name.empty() && strcasecmp(e.name.c_str(), name.c_str()) == 0)
                Fail(at, std::string("duplicate ") + what + " name '" + name + "'");
    }

    // Reads a whole file into memory under the given name; icons and bitmaps differ only in the
    // list they go to. The element type is written rc::Blob because plain Blob means this method
    // inside the class.
    void Blob(const Token &nameToken, const char *what, std::vector<rc::Blob> &into)
    {
        const std::string name = TextName(nameToken, what);
        Unique(into, nameToken, name, what);
        // Peeked before String consumes it: its file field gives the directory to search first,
        // and its line is needed if no candidate opens.
        const Token &fileToken = Peek();
        const std::string file = String("file name");
        std::vector<std::filesystem::path> candidates{std::filesystem::path(fileToken.file).parent_path() / file};
        for (const std::string &dir : options_.includeDirs)
            candidates.push_back(std::filesystem::path(dir) / file);
        for (const auto &candidate : candidates) {
            std::ifstream in(candidate, std::ios::binary);
            if (in) {
                // Stream-buffer iterators copy every byte; formatted reading would drop white
                // space.
                into.push_back({name, {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}});
                return;
            }
        }
        Fail(fileToken,
             std::string("cannot find ") + what + " file \"" + file + "\" beside the script or on the -I path");
    }

    void MenuResource(const Token &nameToken)
    {
        const std::string name = TextName(nameToken, "menu");
        Unique(script_.menus, nameToken, name, "menu");
        Menu menu{name, {}};
        // The menu is built in a local and joins script_ only after its closing END.
        Begin("to open the menu");
        MenuItems(menu.items);
        script_.menus.push_back(std::move(menu));
    }
    // Reads items up to and including the END of its own block. A POPUP calls it again for the
    // inner block, so each level consumes exactly one END and nesting follows the script.
    void MenuItems(std::vector<MenuItem> &items)
    {
        while (!TakeEnd()) {
            const Token &t = Next();
            if (t.kind == TokenKind::Name && SameWord(t.text, "MENUITEM")) {
                if (PeekWord("SEPARATOR")) {
                    Next();
                    // The first flag marks a separator, the second a pop-up. A separator has
                    // neither text nor command number.
                    items.push_back({true, "", 0, false, {}});
                    continue;
                }
                MenuItem item{false, String("menu item text"), 0, false, {}};
                ExpectPunct(',', "before the menu item's command number");
                item.id = Int("a command number");
                // Options such as GRAYED are an error rather than silently dropped from the menu.
                if (PeekPunct(',')) Fail(Peek(), "menu item options are not supported");
                items.push_back(std::move(item));
            } else if (t.kind == TokenKind::Name && SameWord(t.text, "POPUP")) {
                MenuItem popup{false, String("pop-up text"), 0, true, {}};
                if (PeekPunct(',')) Fail(Peek(), "pop-up options are not supported");
                Begin("to open the pop-up");
                MenuItems(popup.items);
                items.push_back(std::move(popup));
            } else {
                Fail(t, "expected MENUITEM, POPUP or END in a menu, found " + Describe(t));
            }
        }
    }

    void DialogResource(const Token &nameToken, bool extended)
    {
        // Value initialisation zeroes the fields, so a dialog without EXSTYLE or FONT keeps zero
        // for them.
        Dialog d{};
        // A dialog goes by number or by text: a literal number or a name with a #define value
        // fills numericId, and other names or a quoted string fill name.
        if (nameToken.kind == TokenKind::Number)
            d.numericId = int(nameToken.number);
        else if (nameToken.kind == TokenKind::Name && constants_.count(nameToken.text))
            d.numericId = int(constants_.at(nameToken.text));
        else
            d.name = nameToken.text;
        Unique(script_.dialogs, nameToken, d.name, "dialog");
        d.x = Int("the dialog's x");
        ExpectPunct(',', "after the dialog's x");
        d.y = Int("the dialog's y");
        ExpectPunct(',', "after the dialog's y");
        d.cx = Int("the dialog's width");
        ExpectPunct(',', "after the dialog's width");
        d.cy = Int("the dialog's height");
        // The help id, accepted only for DIALOGEX, is parsed to move past it, and its value is
        // dropped.
        if (extended && TakeComma()) Int("a help id");
        // Without STYLE a dialog is a bordered pop-up with a system menu.
        d.style = Names(nameToken, "WS_POPUP|WS_BORDER|WS_SYSMENU");
        bool captioned = false;
        // These clauses may come in any order, and a repeated one replaces the earlier. If the
        // tokens run out, Next returns End, which matches no clause and ends in the error below.
        while (!PeekWord("BEGIN") && !PeekPunct('{')) {
            const Token &t = Next();
            if (t.kind == TokenKind::Name && SameWord(t.text, "STYLE")) {
                // Starting from 0 means a STYLE clause replaces the default style entirely, where
                // a control's style adds to its base.
                d.style = Style(0);
            } else if (t.kind == TokenKind::Name && SameWord(t.text, "EXSTYLE")) {
                d.exStyle = Style(0);
            } else if (t.kind == TokenKind::Name && SameWord(t.text, "CAPTION")) {
                d.caption = String("caption");
                captioned = true;
            } else if (t.kind == TokenKind::Name && SameWord(t.text, "FONT")) {
                d.hasFont = true;
                d.fontPoints = Int("a point size");
                ExpectPunct(',', "after the point size");
                d.fontName = String("font name");
                // Weight, italic flag and character set are read and checked as numbers but not
                // stored.
                while (TakeComma())
                    Int("a font weight, italic flag or character set");
            } else {
                Fail(t, "expected STYLE, EXSTYLE, CAPTION, FONT or BEGIN in a dialog, found " + Describe(t));
            }
        }
        // A caption needs a title bar; a font is announced to the dialog manager.
        if (captioned) d.style |= Names(nameToken, "WS_CAPTION");
        if (d.hasFont) d.style |= Names(nameToken, "DS_SETFONT");
        Begin("to open the dialog's controls");
        while (!TakeEnd())
            d.controls.push_back(ControlStatement());
        script_.dialogs.push_back(std::move(d));
    }

    // Reads the four numbers and the commas between them, but none after the height, so the caller
    // decides what may follow.
    void Place(Control &c)
    {
        c.x = Int("the control's x");
        ExpectPunct(',', "after the control's x");
        c.y = Int("the control's y");
        ExpectPunct(',', "after the control's y");
        c.cx = Int("the control's width");
        ExpectPunct(',', "after the control's width");
        c.cy = Int("the control's height");
    }
    // An extended style can only follow an ordinary one. With no comma at all, the control keeps
    // the default style already set.
    void OptionalStyles(Control &c, uint32_t base)
    {
        if (TakeComma()) {
            c.style = Style(base);
            if (TakeComma()) c.exStyle = Style(0);
        }
    }

    Control ControlStatement()
    {
        const Token &t = Next();
        if (t.kind != TokenKind::Name) Fail(t, "expected a control statement or END, found " + Describe(t));
        Control c{};
        // Every control starts from these two bits; a script can clear them only with NOT.
        c.style = Names(t, "WS_CHILD|WS_VISIBLE");
        for (const ControlKind &kind : ControlKinds) {
            if (!SameWord(t.text, kind.keyword)) continue;
            c.className = kind.className;
            // The base is taken before the defaults are merged into c.style. For LTEXT, with the
            // usual Win32 values, the default is 0x50020000 and the base 0x50000000, so a written
            // SS_NOPREFIX gives 0x50000080, without WS_GROUP.
            const uint32_t base = c.style | Names(t, kind.baseStyle);
            c.style |= Names(t, kind.defaultStyle);
            if (kind.hasText) {
                c.text = String("control text");
                ExpectPunct(',', "after the control text");
            }
            c.id = Int("a control id");
            ExpectPunct(',', "after the control id");
            Place(c);
            OptionalStyles(c, base);
            return c;
        }
        if (SameWord(t.text, "ICON")) {
            // ICON name, id, x, y [, cx, cy [, style [, exstyle]]]: a static showing an icon.
            c.className = "STATIC";
            c.style |= Names(t, "SS_ICON");
            // The icon may be named by a string, a bare word or a number; whichever it is, its
            // spelling is stored as the control's text.
            c.text = Peek().kind == TokenKind::String ? String("icon name") : Next().text;
            ExpectPunct(',', "after the icon name");
            c.id = Int("a control id");
            ExpectPunct(',', "after the control id");
            c.x = Int("the icon's x");
            ExpectPunct(',', "after the icon's x");
            c.y = Int("the icon's y");
            // When width and height are left out they stay 0 from the initialisation of c.
            if (TakeComma()) {
                c.cx = Int("the icon's width");
                ExpectPunct(',', "after the icon's width");
                c.cy = Int("the icon's height");
                // Here the current style is also the base, so SS_ICON survives a style given in
                // the statement.
                OptionalStyles(c, c.style);
            }
            return c;
        }
        if (SameWord(t.text, "CONTROL")) {
            // CONTROL text, id, class, style, x, y, cx, cy [, exstyle]
            c.text = String("control text");
            ExpectPunct(',', "after the control text");
            c.id = Int("a control id");
            ExpectPunct(',', "after the control id");
            // A quoted class may be any name, but a bare word must be in ClassWords. The spelling
            // from the script is kept.
            const Token &cls = Next();
            const bool word =
                cls.kind == TokenKind::Name && std::any_of(std::begin(ClassWords), std::end(ClassWords),
                                                           [&](const char *w) { return SameWord(cls.text, w); });
            if (cls.kind != TokenKind::String && !word) Fail(cls, "expected a control class, found " + Describe(cls));
            c.className = cls.text;
            ExpectPunct(',', "after the control class");
            // The style is required and comes before the position, and it adds to WS_CHILD |
            // WS_VISIBLE. Only an extended style can follow the size, so OptionalStyles does not
            // fit this statement.
            c.style = Style(c.style);
            ExpectPunct(',', "after the control style");
            Place(c);
            if (TakeComma()) c.exStyle = Style(0);
            return c;
        }
        Fail(t, "control statement '" + t.text + "' is not supported");
    }

    // The tokens, constants and options are borrowed, so they must outlive the parser; Parse uses
    // it only within one expression.
    const std::vector<Token> &tokens_;
    const Constants &constants_;
    const Options &options_;
    size_t pos_ = 0;
    Script script_;
};

}  // namespace

// The tokens must end with an End token, as Tokenize leaves them, because Peek does no bounds
// check. The constants must already hold the script's #define values; a name defined twice
// therefore has its last value throughout the script.
Script Parse(const std::vector<Token> &tokens, const Constants &constants, const Options &options)
{
    return Parser(tokens, constants, options).Run();
}

}  // namespace rc
