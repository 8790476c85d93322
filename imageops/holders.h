// The image holders: slots A and B, the WorkImage and the DisplaySource references, with
// the file transfer references and the release sequences.
#pragma once

#include "platform/winapi.h"

struct ImageSlot {
    BYTE *memory;
    HBITMAP bitmap;
    HDC dc;
    BITMAPINFOHEADER *header;
};

struct WorkImageHolder {
    BYTE *memory;
    HBITMAP bitmap;
    HDC dc;
    BITMAPINFOHEADER *header;
    int fast;
    BITMAPINFOHEADER *dibHeader;
};

struct DisplaySourceRef {
    BYTE *memory;
    HDC dc;
    BITMAPINFOHEADER *header;
    int fast;
    BYTE *dibPixels;
    BITMAPINFOHEADER *dibHeader;
    int valid;
};

extern ImageSlot SlotA;
extern ImageSlot SlotB;
extern WorkImageHolder WorkImage;
extern DisplaySourceRef DisplaySource;

extern BYTE *FileBlock;
extern char ReadFileName[20];

// The slot of the size series being tested (A when UseSlotA is 1) and the other one.
ImageSlot &SeriesSlot();
ImageSlot &OtherSlot();

// Invalidates the DisplaySource, then DC, bitmap and memory of the slot, each cleared.
void ReleaseSlot(ImageSlot &slot);
// DC and bitmap of the WorkImage, each cleared; its memory stays.
void ReleaseWorkImageBitmap();
// DC, bitmap and memory of the WorkImage, each cleared; the DisplaySource is untouched.
void ReleaseWorkImage();
// Cleanup's share: slots A and B, then the WorkImage, each released as above.
void ReleaseAllImages();

// Committed, zero-filled read-write memory, and its release.
BYTE *CommitBlock(int bytes);
void FreeBlock(BYTE *&block);
