// The enlargement with blur: the WorkImage allocation, the timed enlargement and its pixel loop.
#pragma once

int AllocateWorkImage();
int EnlargeImage();
int DoubleWithBlur();
