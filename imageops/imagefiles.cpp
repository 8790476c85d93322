// The ladder's image files: the ones this program made, the leftovers of earlier runs, the
// files of those names that are someone else's, and their deletion.
#include "imageops/imagefiles.h"

#include "app/failure.h"
#include "app/sizeladder.h"
#include "imageops/bmpimage.h"
#include "platform/winapi.h"

#include <cstdio>
#include <cstring>

namespace {

bool Made[LadderSize];

// Transfers end on whole sectors: unbuffered ones always, and a buffered one that a kill cuts
// short on a whole page.
constexpr LONGLONG SectorBytes = 512;

enum class Holder { Nothing, Empty, OurPart, OurWhole, Foreign };

// What holds the name F[i]. A save of index i leaves the program's own headers for
// D[i] x D[i] followed by whole sectors, up to B[i] bytes once it is done; no picture of that
// name made by anything else has both, since a BMP file of its own ends with its last pixel
// row, 54 + 3 * D[i]^2 bytes, never a multiple of 4. A link, a folder, a FIFO or a file that
// cannot be read is opened as no file of ours.
Holder Inspect(int i)
{
    HANDLE file = CreateFileA(LadderFile[i], GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND ? Holder::Nothing : Holder::Foreign;
    }
    LARGE_INTEGER size = {};
    BYTE header[BmpPixelOffset];
    DWORD got = 0;
    const bool read = GetFileSizeEx(file, &size) && ReadFile(file, header, sizeof header, &got, nullptr);
    CloseHandle(file);
    if (!read) return Holder::Foreign;
    if (size.QuadPart == 0) return Holder::Empty;
    BYTE expected[BmpPixelOffset];
    WriteBmpFileHeader(expected, (int)BmpDataBytes(LadderDim[i]));
    WriteBmpInfoHeader(expected, LadderDim[i]);
    if (got != sizeof header || std::memcmp(header, expected, sizeof header) != 0 || size.QuadPart > LadderBytes[i] ||
        size.QuadPart % SectorBytes != 0)
        return Holder::Foreign;
    return size.QuadPart == LadderBytes[i] ? Holder::OurWhole : Holder::OurPart;
}

// A run saves the sizes in order, each file whole before the next is made, and one killed at
// the start of a save leaves that file empty: an empty file is a leftover only just above
// whole files of every smaller size, with nothing of a larger one.
bool EmptyFileIsALeftover(int i)
{
    for (int j = 2; j < i; ++j)
        if (Inspect(j) != Holder::OurWhole) return false;
    for (int j = i + 1; j < LadderSize; ++j)
        if (Inspect(j) != Holder::Nothing) return false;
    return true;
}

bool LeftByARun(int i)
{
    const Holder holder = Inspect(i);
    return holder == Holder::OurWhole || holder == Holder::OurPart ||
           (holder == Holder::Empty && EmptyFileIsALeftover(i));
}

// The cleanup ignores its failures, but a file it leaves (up to 512 MB) must not go unnoticed.
void TellKept(int i, DWORD code)
{
    char text[200];
    std::snprintf(text, sizeof text, "Cannot delete %s", LadderFile[i]);
    AppendErrorCode(text, sizeof text, code);
    std::fprintf(stderr, "%s: the file stays in the folder; delete it by hand\n", text);
}

}  // namespace

void NoteImageFileMade(int i)
{
    if (i >= 0 && i < LadderSize) Made[i] = true;
}

bool ImageFileMade(int i) { return i >= 0 && i < LadderSize && Made[i]; }

int FirstForeignImageFile(int top)
{
    for (int i = 2; i < top && i < LadderSize; ++i)
        if (!Made[i] && Inspect(i) != Holder::Nothing && !LeftByARun(i)) return i;
    return 0;
}

void DeleteImageFiles(bool leftoversToo)
{
    // F[0] and F[1] are never written: the two smallest images are built in. All are judged
    // before any goes, since an empty leftover is known by the files below it.
    bool doomed[LadderSize] = {};
    for (int i = 2; i < LadderSize; ++i)
        doomed[i] = Made[i] || (leftoversToo && LeftByARun(i));
    for (int i = 2; i < LadderSize; ++i) {
        if (!doomed[i]) continue;
        if (DeleteFileA(LadderFile[i]) || GetLastError() == ERROR_FILE_NOT_FOUND) {
            Made[i] = false;
            continue;
        }
        // One that stays is still the program's, for the next cleanup to try again.
        TellKept(i, GetLastError());
    }
}
