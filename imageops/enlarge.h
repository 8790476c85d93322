// The enlargement with blur: the WorkImage allocation, the timed enlargement and its pixel loop.
#pragma once

[[nodiscard]] int AllocateWorkImage();
[[nodiscard]] int EnlargeImage();
[[nodiscard]] int DoubleWithBlur();
