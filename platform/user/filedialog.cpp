// GetOpenFileNameA: the test desktop's queued answer, the dialog for a person on a real
// display, or a cancel when nobody can answer.
#include "platform/user/user.h"
#include "platform/presenter/presenter.h"

#include <cstring>
#include <string>

namespace {

DWORD lastDialogError = 0;
constexpr DWORD kBufferTooSmall = 0x3003;  // FNERR_BUFFERTOOSMALL

std::string AbsolutePath(const std::string &path)
{
    if (!path.empty() && path[0] == '/') return path;
    char cwd[MAX_PATH];
    if (!GetCurrentDirectoryA(MAX_PATH, cwd)) return path;
    return std::string(cwd) + "/" + path;
}

}  // namespace

BOOL WINAPI GetOpenFileNameA(LPOPENFILENAMEA lpofn)
{
    lastDialogError = 0;
    if (!lpofn || !lpofn->lpstrFile || lpofn->nMaxFile == 0) {
        lastDialogError = 0x0002;  // CDERR_INITIALIZATION
        return FALSE;
    }
    std::string answer;
    if (!user::TakeFileDialogAnswer(&answer)) {
        bool shownToTheTest = user::TestDeskInUse() && user::TakeFileDialogShown();
        if (user::TestDeskInUse() && !shownToTheTest) return FALSE;  // the test left the dialog unanswered
        if (!shownToTheTest && !layer::CurrentPresenter().interactive) {
            layer::CurrentPresenter().notice(
                "[file]   nobody can choose a file here: the open-file dialog is cancelled");
            return FALSE;
        }
        // The person browses without moving the current directory: a cancel leaves it as it was.
        if (!user::RunOpenFileDialog(*lpofn, &answer)) return FALSE;
    }
    if (answer.empty()) return FALSE;  // the user cancelled
    std::string full = AbsolutePath(answer);
    if (full.size() + 1 > lpofn->nMaxFile) {
        lastDialogError = kBufferTooSmall;
        if (lpofn->nMaxFile >= 2) {  // the size needed goes into the first two bytes, as documented
            WORD needed = static_cast<WORD>(full.size() + 1);
            std::memcpy(lpofn->lpstrFile, &needed, sizeof needed);
        }
        return FALSE;
    }
    std::memcpy(lpofn->lpstrFile, full.c_str(), full.size() + 1);
    size_t slash = full.rfind('/');
    size_t nameAt = slash == std::string::npos ? 0 : slash + 1;
    size_t dot = full.rfind('.');
    lpofn->nFileOffset = static_cast<WORD>(nameAt);
    lpofn->nFileExtension = static_cast<WORD>(dot == std::string::npos || dot < nameAt ? full.size() : dot + 1);
    if (lpofn->lpstrFileTitle && lpofn->nMaxFileTitle > 0) {
        std::string title = full.substr(nameAt);
        size_t n = title.size() < lpofn->nMaxFileTitle - 1 ? title.size() : lpofn->nMaxFileTitle - 1;
        std::memcpy(lpofn->lpstrFileTitle, title.data(), n);
        lpofn->lpstrFileTitle[n] = '\0';
    }
    // The dialog leaves the current directory in the chosen file's folder unless told not to.
    if (!(lpofn->Flags & OFN_NOCHANGEDIR)) {
        std::string folder = nameAt > 1 ? full.substr(0, nameAt - 1) : "/";
        SetCurrentDirectoryA(folder.c_str());
    }
    return TRUE;
}

DWORD WINAPI CommDlgExtendedError(void) { return lastDialogError; }
