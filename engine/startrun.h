// StartRun: clean up, open the log with its header, and load the two built-in images.
#pragma once

// 1 when both built-in images are in their slots; otherwise FatalError has run and 0 is returned.
[[nodiscard]] int StartRun();

// Extra bytes a built-in image's block holds beyond its ladder size.
constexpr int BuiltInExtraBytes = 122880;
