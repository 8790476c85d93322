// Display and scroll tests: the WorkImage and the slot image drawn with BitBlt or
// StretchDIBits, and the timed scroll passes.
#pragma once

#include "platform/winapi.h"

int ShowWorkImage(HDC dc);
int ShowSlotImage(HDC dc);
int ScrollTest();
int HorizontalScrollPass(int count, HDC dc);
int VerticalScrollPass(int count, int step, HDC dc);

// The pass size chosen from a calibration pass of 10 + 10 copies that took t seconds.
int ScrollCountFromCalibration(int runSeconds, double t, int range);

// The header adjustments of the slow form: only the shown rows (biHeight = ShownHeight,
// biSizeImage = 3 * ImageWidth * ShownHeight), and back to the whole image.
void SetShownRows(BITMAPINFOHEADER *header);
void RestoreAllRows(BITMAPINFOHEADER *header);
