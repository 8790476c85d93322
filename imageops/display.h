// The display tests: the WorkImage and the slot image drawn with BitBlt or StretchDIBits.
#pragma once

#include "platform/winapi.h"

[[nodiscard]] int ShowWorkImage(HDC dc);
[[nodiscard]] int ShowSlotImage(HDC dc);

// The header adjustments of the slow form: only the shown rows (biHeight = ShownHeight,
// biSizeImage = 3 * ImageWidth * ShownHeight), and back to the whole image.
void SetShownRows(BITMAPINFOHEADER *header);
void RestoreAllRows(BITMAPINFOHEADER *header);
