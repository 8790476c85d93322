// What the phases of RunPhase share: the phase functions themselves, the trace, the status
// line, the bitmap of a loaded or enlarged block, and the ways to fail.
#pragma once

#include "platform/winapi.h"

[[nodiscard]] int PrepareEnlargementPhase();
[[nodiscard]] int EnlargePhase();
[[nodiscard]] int MakeEnlargementBitmapPhase();
[[nodiscard]] int DisplayEnlargementPhase();
[[nodiscard]] int SavePhase();
[[nodiscard]] int LoadPhase();
[[nodiscard]] int DisplayLoadedPhase();
[[nodiscard]] int ScrollPhase();
[[nodiscard]] int PrepareRotationPhase();
[[nodiscard]] int RotatePhase();
[[nodiscard]] int ShowRotatedPhase();

// With DebugTrace and an open log: a trace line with this note for Phase and B[SizeIndex].
void TraceLine(const char *note);
// The trace that begins a phase.
void PhaseTrace();
// The main window's title, from at most 199 characters.
void SetStatusLine(const char *format, ...) __attribute__((format(printf, 1, 2)));
// The device-dependent bitmap of a BmpImage whose info header is given; null when refused.
HBITMAP MakeDeviceBitmap(HDC dc, BITMAPINFOHEADER *header);
// An operation or a call of the phase itself (through FailCall) failed with ErrorText set: the
// phase's panel closed, its DC released, the fatal path.
int FailOperation(HDC dc);
