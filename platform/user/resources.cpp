// Resources of the program's tables: dialog templates, menus, icons, bitmaps; system cursors.
#include "platform/user/user.h"

#include <strings.h>

#include <cstdlib>

namespace user {
namespace {

// A name from the tables matches a text name without regard to case, or an integer id by number.
bool NameMatches(const char *stored, int numericId, LPCSTR wanted)
{
    if (!wanted) return false;
    if (IS_INTRESOURCE(wanted)) return numericId != 0 && numericId == LOWORD(wanted);
    return stored && strcasecmp(stored, wanted) == 0;
}

bool NumberNamed(const char *stored, LPCSTR wanted)
{
    return IS_INTRESOURCE(wanted) && stored && stored[0] == '#' && atoi(stored + 1) == LOWORD(wanted);
}

const layer::ResBlob *FindBlob(const layer::ResBlob *blobs, int count, LPCSTR name)
{
    for (int i = 0; i < count; ++i)
        if (NameMatches(blobs[i].name, 0, name) || NumberNamed(blobs[i].name, name)) return &blobs[i];
    return nullptr;
}

// Handles of resources are their place in the table, offset so that none is null.
template <typename Handle> Handle HandleAt(uintptr_t base, int index)
{
    return reinterpret_cast<Handle>(base + static_cast<uintptr_t>(index));
}
constexpr uintptr_t kMenuBase = 0x3000;
constexpr uintptr_t kIconBase = 0x4000;
constexpr uintptr_t kSystemIcon = 0x4FF0;  // IDI_APPLICATION, then IDI_HAND .. IDI_ASTERISK
constexpr int kFirstSystemIcon = 32512;
constexpr int kLastSystemIcon = 32516;
constexpr uintptr_t kArrowCursor = 0x5001;
constexpr uintptr_t kWaitCursor = 0x5002;

HCURSOR currentCursor = reinterpret_cast<HCURSOR>(kArrowCursor);

// The system's icons (IDI_APPLICATION .. IDI_ASTERISK), named by number or as "#32513".
HICON SystemIcon(LPCSTR name)
{
    int id = IS_INTRESOURCE(name) ? LOWORD(name) : name && name[0] == '#' ? atoi(name + 1) : 0;
    if (id < kFirstSystemIcon || id > kLastSystemIcon) return nullptr;
    return reinterpret_cast<HICON>(kSystemIcon + static_cast<uintptr_t>(id - kFirstSystemIcon));
}

}  // namespace

const layer::ResDialog *FindDialogTemplate(LPCSTR name)
{
    const layer::ResourceTable &r = layer::ProgramResources;
    for (int i = 0; i < r.dialogCount; ++i)
        if (NameMatches(r.dialogs[i].name, r.dialogs[i].numericId, name)) return &r.dialogs[i];
    return nullptr;
}

const layer::ResMenu *FindMenu(HMENU menu)
{
    const layer::ResourceTable &r = layer::ProgramResources;
    uintptr_t k = reinterpret_cast<uintptr_t>(menu);
    if (k < kMenuBase || k >= kMenuBase + static_cast<uintptr_t>(r.menuCount)) return nullptr;
    return &r.menus[k - kMenuBase];
}

const layer::ResBlob *FindIcon(HICON icon)
{
    const layer::ResourceTable &r = layer::ProgramResources;
    uintptr_t k = reinterpret_cast<uintptr_t>(icon);
    if (k < kIconBase || k >= kIconBase + static_cast<uintptr_t>(r.iconCount)) return nullptr;
    return &r.icons[k - kIconBase];
}

int SystemIconNumber(HICON icon)
{
    uintptr_t k = reinterpret_cast<uintptr_t>(icon);
    if (k < kSystemIcon || k > kSystemIcon + (kLastSystemIcon - kFirstSystemIcon)) return 0;
    return kFirstSystemIcon + static_cast<int>(k - kSystemIcon);
}

}  // namespace user

using namespace user;

HCURSOR WINAPI LoadCursorA(HINSTANCE hInstance, LPCSTR lpCursorName)
{
    if (!hInstance && lpCursorName == IDC_ARROW) return reinterpret_cast<HCURSOR>(kArrowCursor);
    if (!hInstance && lpCursorName == IDC_WAIT) return reinterpret_cast<HCURSOR>(kWaitCursor);
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
}

HCURSOR WINAPI SetCursor(HCURSOR hCursor)
{
    HCURSOR previous = currentCursor;
    currentCursor = hCursor;
    return previous;
}

HICON WINAPI LoadIconA(HINSTANCE hInstance, LPCSTR lpIconName)
{
    if (HICON system = user::SystemIcon(lpIconName); system && !hInstance) return system;
    const layer::ResourceTable &r = layer::ProgramResources;
    if (const layer::ResBlob *icon = FindBlob(r.icons, r.iconCount, lpIconName))
        return HandleAt<HICON>(kIconBase, static_cast<int>(icon - r.icons));
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
}

// Bitmaps come as DIB sections whether or not LR_CREATEDIBSECTION is given (the program gives it).
HANDLE WINAPI LoadImageA(HINSTANCE hInst, LPCSTR name, UINT type, int cx, int cy, UINT fuLoad)
{
    (void)cx;
    (void)cy;
    if (type == IMAGE_ICON && !(fuLoad & LR_LOADFROMFILE)) return LoadIconA(hInst, name);
    if (type != IMAGE_BITMAP || (fuLoad & LR_LOADFROMFILE)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const layer::ResourceTable &r = layer::ProgramResources;
    const layer::ResBlob *bitmap = FindBlob(r.bitmaps, r.bitmapCount, name);
    if (!bitmap) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    // The tables hold the whole BMP file that the script names.
    return layer::CreateDibSectionFromBmpFile(bitmap->data, bitmap->size);
}

HMENU WINAPI LoadMenuA(HINSTANCE hInstance, LPCSTR lpMenuName)
{
    (void)hInstance;
    const layer::ResourceTable &r = layer::ProgramResources;
    for (int i = 0; i < r.menuCount; ++i)
        if (NameMatches(r.menus[i].name, 0, lpMenuName) || NumberNamed(r.menus[i].name, lpMenuName))
            return HandleAt<HMENU>(kMenuBase, i);
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
}

HMENU WINAPI GetMenu(HWND hWnd)
{
    Window *w = Find(hWnd);
    return w && !IsChildWindow(*w) ? w->menu : nullptr;
}
