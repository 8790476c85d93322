// StartRun: make sure the start folder is free for a run, clean up, open the log with its
// header, and load the two built-in images.
#pragma once

// 1 when both built-in images are in their slots. 0 when a file of an image name is someone
// else's or another run holds the folder (said in a box, or on standard error unattended, which
// then ends with the status of a start that could not run), with nothing written or deleted;
// otherwise FatalError has run and 0 is returned.
[[nodiscard]] int StartRun();

// Extra bytes a built-in image's block holds beyond its ladder size.
constexpr int BuiltInExtraBytes = 122880;
