// The layer's two fonts, the dialog font and the bold caption font, for drawing into memory
// (the headless screen and memory DCs): the face the desktop's fontconfig names for the family
// the display uses too, rendered by FreeType without smoothing, as classic Win32 draws its text.
// Where no face is found, a fixed 8 x 13 cell in which each character is the outline of its box.
#include "platform/gdi/font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <array>
#include <memory>
#include <vector>

namespace gdi {
namespace {

// One character's picture: its rows of set bits, where it stands from the pen, and how far the
// pen moves on.
struct Glyph {
    bool loaded = false;
    int advance = 0;
    int left = 0;  // from the pen to the picture's first column
    int top = 0;   // from the baseline up to its first row
    int width = 0;
    int rows = 0;
    std::vector<uint8_t> bits;  // rows of width bytes, 1 for ink
};

struct Face {
    FT_Face face = nullptr;
    int ascent = 0;
    int height = 0;
    std::array<Glyph, 256> glyphs;  // the program's texts are single bytes (Latin-1)
};

// The fixed cell where no face is found.
constexpr int kCellWidth = 8;
constexpr int kCellHeight = 13;
constexpr int kCellAscent = 10;

int Ceil26_6(FT_Pos value) { return static_cast<int>((value + 63) >> 6); }

// The file of the best match for the pattern, opened at the pixel size.
bool OpenFace(FT_Library library, FontPick pick, Face *out)
{
    FcPattern *pattern = MatchFont(pick);
    if (!pattern) return false;
    FcChar8 *file = nullptr;
    int index = 0;
    bool opened = FcPatternGetString(pattern, FC_FILE, 0, &file) == FcResultMatch &&
                  FcPatternGetInteger(pattern, FC_INDEX, 0, &index) != FcResultTypeMismatch &&
                  FT_New_Face(library, reinterpret_cast<const char *>(file), index, &out->face) == 0;
    FcPatternDestroy(pattern);
    if (!opened) return false;
    if (FT_Set_Pixel_Sizes(out->face, 0, kFontPixels) != 0) {
        FT_Done_Face(out->face);
        out->face = nullptr;
        return false;
    }
    out->height = Ceil26_6(out->face->size->metrics.height);
    out->ascent = AscentInLine(out->height, out->face->ascender, out->face->descender);
    return true;
}

struct Fonts {
    FT_Library library = nullptr;
    Face faces[2];  // FontPick::Dialog, FontPick::Caption
    bool found = false;
};

Fonts &TheFonts()
{
    static Fonts fonts = [] {
        Fonts f;
        if (FT_Init_FreeType(&f.library) != 0) return f;
        f.found =
            OpenFace(f.library, FontPick::Dialog, &f.faces[0]) && OpenFace(f.library, FontPick::Caption, &f.faces[1]);
        return f;
    }();
    return fonts;
}

Face *FaceFor(FontPick pick)
{
    Fonts &f = TheFonts();
    return f.found ? &f.faces[pick == FontPick::Caption ? 1 : 0] : nullptr;
}

// Rendered once, as the display's font renderer does it without smoothing: hinted to whole
// pixels, one bit a pixel.
const Glyph &GlyphOf(Face &face, unsigned char c)
{
    Glyph &g = face.glyphs[c];
    if (g.loaded) return g;
    g.loaded = true;
    FT_UInt index = FT_Get_Char_Index(face.face, c);
    if (FT_Load_Glyph(face.face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) return g;
    const FT_GlyphSlot slot = face.face->glyph;
    g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.width = static_cast<int>(slot->bitmap.width);
    g.rows = static_cast<int>(slot->bitmap.rows);
    g.bits.assign(static_cast<size_t>(g.width) * static_cast<size_t>(g.rows), 0);
    for (int y = 0; y < g.rows; ++y) {
        const unsigned char *row = slot->bitmap.buffer + y * slot->bitmap.pitch;
        for (int x = 0; x < g.width; ++x)
            if (slot->bitmap.pixel_mode == FT_PIXEL_MODE_MONO ? (row[x / 8] >> (7 - x % 8)) & 1 : row[x] >= 128)
                g.bits[static_cast<size_t>(y) * static_cast<size_t>(g.width) + static_cast<size_t>(x)] = 1;
    }
    return g;
}

void CellOutlines(int x, int y, std::string_view text, const InkRun &ink)
{
    for (char c : text) {
        if (c != ' ') {
            ink(x + 1, y + 2, 5);
            ink(x + 1, y + 9, 5);
            for (int row = y + 3; row < y + 9; ++row) {
                ink(x + 1, row, 1);
                ink(x + 5, row, 1);
            }
        }
        x += kCellWidth;
    }
}

}  // namespace

FcPattern *MatchFont(FontPick pick)
{
    if (!FcInit()) return nullptr;
    FcPattern *pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(kFontFamily));
    FcPatternAddDouble(pattern, FC_PIXEL_SIZE, kFontPixels);
    FcPatternAddInteger(pattern, FC_WEIGHT, pick == FontPick::Caption ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    // Without smoothing, hinted fully, as classic Win32 draws text (and the same on every screen).
    FcPatternAddBool(pattern, FC_ANTIALIAS, FcFalse);
    FcPatternAddBool(pattern, FC_HINTING, FcTrue);
    FcPatternAddInteger(pattern, FC_HINT_STYLE, FC_HINT_FULL);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern *match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    return match;
}

void LoadMemoryFonts() { TheFonts(); }

int MemoryTextWidth(std::string_view text, FontPick pick)
{
    Face *face = FaceFor(pick);
    if (!face) return static_cast<int>(text.size()) * kCellWidth;
    int width = 0;
    for (char c : text)
        width += GlyphOf(*face, static_cast<unsigned char>(c)).advance;
    return width;
}

int MemoryLineHeight(FontPick pick)
{
    Face *face = FaceFor(pick);
    return face ? face->height : kCellHeight;
}

int MemoryAscent(FontPick pick)
{
    Face *face = FaceFor(pick);
    return face ? face->ascent : kCellAscent;
}

void MemoryText(int x, int y, std::string_view text, FontPick pick, const InkRun &ink)
{
    Face *face = FaceFor(pick);
    if (!face) {
        CellOutlines(x, y, text, ink);
        return;
    }
    const int baseline = y + face->ascent;
    for (char c : text) {
        const Glyph &g = GlyphOf(*face, static_cast<unsigned char>(c));
        for (int row = 0; row < g.rows; ++row) {
            const uint8_t *bits = g.bits.data() + static_cast<size_t>(row) * static_cast<size_t>(g.width);
            for (int col = 0; col < g.width;) {
                if (!bits[col]) {
                    ++col;
                    continue;
                }
                int end = col;
                while (end < g.width && bits[end])
                    ++end;
                ink(x + g.left + col, baseline - g.top + row, end - col);
                col = end;
            }
        }
        x += g.advance;
    }
}

}  // namespace gdi
