// Text for the user on Windows. A GUI program has a standard output only when its starter
// redirected one; the console it was typed into (or a batch file runs in) is reached by
// attaching to it, and a program started from Explorer shows a message box instead.
#include "system/usertext.h"

#include "platform/winapi.h"
#include "system/boxtext.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

bool WriteWhole(HANDLE handle, const char *text, size_t length)
{
    while (length > 0) {
        DWORD piece = length > 65536 ? 65536 : (DWORD)length;
        DWORD written = 0;
        if (!WriteFile(handle, text, piece, &written, nullptr) || written == 0) return false;
        text += written;
        length -= written;
    }
    return true;
}

// Windows text files and message boxes take CR LF line ends.
std::string WithCrLf(const char *text)
{
    std::string out;
    for (const char *p = text; *p; ++p) {
        if (*p == '\n' && (p == text || p[-1] != '\r')) out += '\r';
        out += *p;
    }
    return out;
}

}  // namespace

bool WriteStandardOutput(const char *text, size_t length)
{
    HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    if (output != nullptr && output != INVALID_HANDLE_VALUE) return WriteWhole(output, text, length);
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return false;
    HANDLE console =
        CreateFileA("CONOUT$", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    bool written = false;
    if (console != INVALID_HANDLE_VALUE) {
        // The prompt may already stand on the console's last line; a line end keeps the text off it.
        written = WriteWhole(console, "\r\n", 2) && WriteWhole(console, text, length);
        CloseHandle(console);
    }
    FreeConsole();
    return written;
}

void ShowTextToUser(const char *plainText, const char *caption)
{
    std::string text = WithCrLf(plainText);
    if (!WriteStandardOutput(text.c_str(), text.size()))
        MessageBoxA(nullptr, WithCrLf(MessageBoxForm(plainText).c_str()).c_str(), caption, MB_OK | MB_ICONINFORMATION);
}

void TellOnStandardError(const char *line) { std::fprintf(stderr, "%s\n", line); }
