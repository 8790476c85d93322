// The save and load tests: the whole block written and read unbuffered, in K[i] pieces.
#pragma once

#include "platform/winapi.h"

extern char SaveFileName[20];

[[nodiscard]] int SaveImageFile();
// Reads the file of that name into block (LoadSize bytes); FileBlock and ReadFileName hold
// the two from here on.
[[nodiscard]] int LoadImageFile(BYTE *block, const char *name);
