// Our tables against windres's compilation of the same script, where mingw is installed:
// both builds of the program must see the very same dialogs, menu and pictures.
#include "resource_build_paths.h"
#include "tests/platform/resources_lookup.h"

#include "platform/winapi.h"
#include "tests/testfiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A reader of the documented .res layout: a header per resource (sizes, type and name as
// text or ordinal, DWORD-aligned), then its data, DWORD-aligned.
struct ResEntry {
    int typeId;        // -1 when the type is named
    std::string name;  // empty when the name is an ordinal
    int nameId;
    std::vector<unsigned char> data;
};

class Reader {
public:
    Reader(const unsigned char *p, size_t size) : p_(p), size_(size) {}
    bool More() const { return pos_ < size_; }
    size_t Pos() const { return pos_; }
    void Seek(size_t pos) { pos_ = pos; }
    void Align(size_t to) { pos_ = (pos_ + to - 1) / to * to; }
    uint16_t U16()
    {
        Need(2);
        const uint16_t v = uint16_t(p_[pos_] | p_[pos_ + 1] << 8);
        pos_ += 2;
        return v;
    }
    uint32_t U32()
    {
        const uint32_t lo = U16();
        return lo | uint32_t(U16()) << 16;
    }
    // A zero-ended UTF-16 text; the script is ASCII, so each unit is one character.
    std::string Text()
    {
        std::string s;
        while (uint16_t c = U16())
            s += char(c);
        return s;
    }
    // Text or ordinal: 0xFFFF introduces a 16-bit number.
    std::string TextOrOrdinal(int &ordinal)
    {
        ordinal = -1;
        Need(2);
        if (p_[pos_] == 0xFF && p_[pos_ + 1] == 0xFF) {
            pos_ += 2;
            ordinal = U16();
            return "";
        }
        return Text();
    }

private:
    void Need(size_t n) const
    {
        if (pos_ + n > size_) throw std::runtime_error("truncated resource data");
    }
    const unsigned char *p_;
    size_t size_;
    size_t pos_ = 0;
};

std::vector<ResEntry> ReadRes(const std::vector<unsigned char> &file)
{
    std::vector<ResEntry> entries;
    Reader r(file.data(), file.size());
    while (r.More()) {
        const size_t start = r.Pos();
        const uint32_t dataSize = r.U32(), headerSize = r.U32();
        ResEntry e;
        r.TextOrOrdinal(e.typeId);
        e.name = r.TextOrOrdinal(e.nameId);
        const size_t dataStart = start + headerSize;
        e.data.assign(file.begin() + long(dataStart), file.begin() + long(dataStart + dataSize));
        r.Seek(dataStart + dataSize);
        r.Align(4);
        if (dataSize > 0) entries.push_back(std::move(e));
    }
    return entries;
}

constexpr int RtIcon = 3, RtBitmap = 2, RtMenu = 4, RtDialog = 5;

const char *ClassOfAtom(int atom)
{
    switch (atom) {
    case 0x80: return "BUTTON";
    case 0x81: return "EDIT";
    case 0x82: return "STATIC";
    case 0x83: return "LISTBOX";
    case 0x84: return "SCROLLBAR";
    case 0x85: return "COMBOBOX";
    default: return "?";
    }
}

void CompareDialog(const layer::ResDialog &ours, const std::vector<unsigned char> &data)
{
    Reader r(data.data(), data.size());
    EXPECT_EQ(r.U32(), ours.style) << std::hex;
    EXPECT_EQ(r.U32(), ours.exStyle);
    const int count = r.U16();
    ASSERT_EQ(count, ours.controlCount);
    EXPECT_EQ(int16_t(r.U16()), ours.x);
    EXPECT_EQ(int16_t(r.U16()), ours.y);
    EXPECT_EQ(int16_t(r.U16()), ours.cx);
    EXPECT_EQ(int16_t(r.U16()), ours.cy);
    int ordinal;
    EXPECT_EQ(r.TextOrOrdinal(ordinal), "");  // no menu
    EXPECT_EQ(r.TextOrOrdinal(ordinal), "");  // the standard dialog class
    EXPECT_EQ(r.Text(), ours.caption);
    EXPECT_EQ(ours.style & 0x40, 0u);  // no DS_SETFONT: no font follows
    for (int i = 0; i < count; ++i) {
        const layer::ResControl &c = ours.controls[i];
        SCOPED_TRACE("control " + std::to_string(i) + " \"" + c.text + "\"");
        r.Align(4);
        EXPECT_EQ(r.U32(), c.style) << std::hex;
        EXPECT_EQ(r.U32(), c.exStyle);
        EXPECT_EQ(int16_t(r.U16()), c.x);
        EXPECT_EQ(int16_t(r.U16()), c.y);
        // windres stores an icon control without a size, since the icon sizes it, and its
        // icon name upper-cased; names match without regard to case, so both are alike.
        const bool icon = (c.style & 0xF) == SS_ICON && strcmp(c.className, "STATIC") == 0;
        const int16_t cx = int16_t(r.U16()), cy = int16_t(r.U16());
        EXPECT_EQ(cx, icon ? 0 : c.cx);
        EXPECT_EQ(cy, icon ? 0 : c.cy);
        EXPECT_EQ(int16_t(r.U16()), int16_t(c.id));
        const std::string className = r.TextOrOrdinal(ordinal);
        EXPECT_STREQ(ordinal >= 0 ? ClassOfAtom(ordinal) : className.c_str(), c.className);
        const std::string text = r.TextOrOrdinal(ordinal);
        EXPECT_EQ(strcasecmp(text.c_str(), c.text), 0) << text << " vs " << c.text;
        EXPECT_EQ(ordinal, -1);
        const uint16_t extra = r.U16();
        r.Seek(r.Pos() + extra);
    }
}

// Menu template: a 4-byte header, then items; MF_POPUP (0x10) items carry no id and are
// followed by their own items; MF_END (0x80) marks the last item of a level.
void CompareMenuItems(Reader &r, const layer::ResMenuItem *items, int count)
{
    for (int i = 0; i < count; ++i) {
        const layer::ResMenuItem &item = items[i];
        const uint16_t flags = r.U16();
        EXPECT_EQ((flags & 0x80) != 0, i == count - 1) << "item " << i;
        const bool popup = flags & 0x10;
        ASSERT_EQ(popup, item.popupItems != nullptr) << "item " << i;
        const int id = popup ? 0 : r.U16();
        const std::string text = r.Text();
        EXPECT_EQ(id, item.id);
        EXPECT_EQ(text, item.text ? item.text : "");
        if (popup) CompareMenuItems(r, item.popupItems, item.popupCount);
    }
}

TEST(ResourcesWindres, BothCompilersMakeTheSameResources)
{
    if (std::string(PELORIX_WINDRES).empty()) GTEST_SKIP() << "mingw's windres is not installed";
    const testfiles::TempFolder folder("pelorix_windres_");
    const fs::path res = folder.path() / "program.res";
    // Quoted: the checkout's path may hold a space.
    const std::string command = "'" + std::string(PELORIX_WINDRES) + "' -I '" + PELORIX_GENERATED_DIR + "' '" +
                                PELORIX_RC_SCRIPT + "' -O res -o '" + res.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::string bytes = testfiles::ReadAll(res);
    const std::vector<ResEntry> entries = ReadRes({bytes.begin(), bytes.end()});

    const layer::ResourceTable &t = layer::ProgramResources;
    int dialogs = 0, menus = 0, bitmaps = 0;
    for (const ResEntry &e : entries) {
        SCOPED_TRACE(e.name);
        if (e.typeId == RtDialog) {
            ++dialogs;
            const layer::ResDialog *d = FindDialog(e.name.c_str());
            ASSERT_NE(d, nullptr);
            CompareDialog(*d, e.data);
        } else if (e.typeId == RtMenu) {
            ++menus;
            ASSERT_EQ(t.menuCount, 1);
            EXPECT_EQ(strcasecmp(t.menus[0].name, e.name.c_str()), 0);
            Reader r(e.data.data(), e.data.size());
            EXPECT_EQ(r.U32(), 0u);
            CompareMenuItems(r, t.menus[0].items, t.menus[0].itemCount);
        } else if (e.typeId == RtBitmap) {
            ++bitmaps;
            // A bitmap resource is its file without the 14-byte file header.
            const layer::ResBlob *b = FindBlob(t.bitmaps, t.bitmapCount, e.name.c_str());
            ASSERT_NE(b, nullptr);
            EXPECT_TRUE(std::equal(e.data.begin(), e.data.end(), b->data + 14, b->data + b->size));
        } else if (e.typeId == RtIcon) {
            // The one image of the icon file, stored after its 22-byte directory.
            ASSERT_EQ(t.iconCount, 1);
            EXPECT_TRUE(
                std::equal(e.data.begin(), e.data.end(), t.icons[0].data + 22, t.icons[0].data + t.icons[0].size));
        }
    }
    EXPECT_EQ(dialogs, t.dialogCount);
    EXPECT_EQ(menus, t.menuCount);
    EXPECT_EQ(bitmaps, t.bitmapCount);
}

}  // namespace
