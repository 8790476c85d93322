// Private to platform/gdi and the display presenters: the layer's fonts. The dialog font is the
// desktop's proportional sans-serif face at 13 pixels (10 points at 96 dots per inch), which
// gives the dialogs base units of about 8 x 15, near the classic system font's 8 x 16, so that
// their texts fit where they were laid out; captions use its bold face. fontconfig chooses the
// face for the display (Xft) and for memory (FreeType) alike.
#pragma once

#include <functional>
#include <string_view>

typedef struct _FcPattern FcPattern;

namespace gdi {

enum class FontPick { Dialog, Caption };

constexpr const char *kFontFamily = "sans-serif";
constexpr int kFontPixels = 13;

// Where the baseline lies in a line of the height: the face's ascender's share of the line, as
// Windows places it (the ascender and descender in the face's own units, the descender below 0).
inline int AscentInLine(int lineHeight, long ascender, long descender)
{
    long total = ascender - descender;
    return total > 0 ? static_cast<int>((lineHeight * ascender + total / 2) / total) : lineHeight;
}

// The desktop's best match for the font, as a fontconfig pattern the caller destroys; null
// when fontconfig has none.
FcPattern *MatchFont(FontPick pick);

// Text drawn into memory: the matched face rendered by FreeType, or a fixed cell where there is
// none. Loading is done at the layer's start, so that no timed work waits for it.
void LoadMemoryFonts();
int MemoryTextWidth(std::string_view text, FontPick pick);
int MemoryLineHeight(FontPick pick);
int MemoryAscent(FontPick pick);
// Calls ink(x, y, count) for each run of count inked pixels of the text whose line's top left
// is (x, y).
using InkRun = std::function<void(int x, int y, int count)>;
void MemoryText(int x, int y, std::string_view text, FontPick pick, const InkRun &ink);

}  // namespace gdi
