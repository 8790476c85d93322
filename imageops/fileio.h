// The save and load tests: the whole block written and read unbuffered, in K[i] pieces.
#pragma once

extern char SaveFileName[20];

int SaveImageFile();
int LoadImageFile();
