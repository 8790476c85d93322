// The image holders and their release sequences: each handle is tested, released and cleared.
#include "imageops/holders.h"

#include "app/runstate.h"

ImageSlot SlotA;
ImageSlot SlotB;
WorkImageHolder WorkImage = {nullptr, nullptr, nullptr, nullptr, 1, nullptr};
DisplaySourceRef DisplaySource = {nullptr, nullptr, nullptr, 1, nullptr, nullptr, 0};

BYTE *FileBlock;
char ReadFileName[20];

namespace {

// The DC goes before the bitmap that is selected into it, the bitmap before its block.
void ReleaseBitmapAndDc(HDC &dc, HBITMAP &bitmap)
{
    if (dc) {
        DeleteDC(dc);
        dc = nullptr;
    }
    if (bitmap) {
        DeleteObject(bitmap);
        bitmap = nullptr;
    }
}

}  // namespace

ImageSlot &SeriesSlot() { return UseSlotA ? SlotA : SlotB; }

ImageSlot &OtherSlot() { return UseSlotA ? SlotB : SlotA; }

void ReleaseSlot(ImageSlot &slot)
{
    DisplaySource.valid = 0;
    ReleaseBitmapAndDc(slot.dc, slot.bitmap);
    FreeBlock(slot.memory);
}

void ReleaseWorkImageBitmap() { ReleaseBitmapAndDc(WorkImage.dc, WorkImage.bitmap); }

void ReleaseWorkImage()
{
    ReleaseWorkImageBitmap();
    FreeBlock(WorkImage.memory);
}

void ReleaseAllImages()
{
    // Every DC and bitmap first, then the blocks they were made from.
    DisplaySource.valid = 0;
    ReleaseBitmapAndDc(SlotA.dc, SlotA.bitmap);
    ReleaseBitmapAndDc(SlotB.dc, SlotB.bitmap);
    ReleaseWorkImageBitmap();
    FreeBlock(SlotA.memory);
    FreeBlock(SlotB.memory);
    FreeBlock(WorkImage.memory);
}

BYTE *CommitBlock(int bytes)
{
    return static_cast<BYTE *>(VirtualAlloc(nullptr, (SIZE_T)bytes, MEM_COMMIT, PAGE_READWRITE));
}

void FreeBlock(BYTE *&block)
{
    if (block) {
        VirtualFree(block, 0, MEM_RELEASE);
        block = nullptr;
    }
}
