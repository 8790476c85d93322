// Private to platform/: the tables that tools/rc makes from resources/pelorix.rc.
//
// Names are matched without regard to case, as Windows does; integer identifiers made
// with MAKEINTRESOURCE are matched by number.
#pragma once

#include <cstddef>
#include <cstdint>

namespace layer {

struct ResControl {
    const char *className;  // "BUTTON", "STATIC", "LISTBOX", "COMBOBOX", "msctls_progress32", ...
    const char *text;       // empty when the script gives none
    int id;
    int x, y, cx, cy;  // dialog units
    uint32_t style;    // the full style: WS_CHILD | WS_VISIBLE and the control's defaults included
    uint32_t exStyle;
};

struct ResDialog {
    const char *name;
    int numericId;  // 0 when the dialog is named by text
    const char *caption;
    int x, y, cx, cy;  // dialog units
    uint32_t style;
    uint32_t exStyle;
    const char *fontName;  // null when no FONT statement is given (the system font applies)
    int fontPoints;
    const ResControl *controls;
    int controlCount;
};

struct ResMenuItem {
    const char *text;               // null for a separator
    int id;                         // command number; 0 for separators and pop-ups
    const ResMenuItem *popupItems;  // non-null for a pop-up
    int popupCount;
};

struct ResMenu {
    const char *name;
    const ResMenuItem *items;
    int itemCount;
};

// A BITMAP or ICON resource: the bytes of the file the script names.
struct ResBlob {
    const char *name;
    const unsigned char *data;
    size_t size;
};

struct ResourceTable {
    const ResDialog *dialogs;
    int dialogCount;
    const ResMenu *menus;
    int menuCount;
    const ResBlob *bitmaps;
    int bitmapCount;
    const ResBlob *icons;
    int iconCount;
};

// Defined by the generated source of the program's resource script.
extern const ResourceTable ProgramResources;

}  // namespace layer
