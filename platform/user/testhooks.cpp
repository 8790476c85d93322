// The test desktop's side of USER: whether it is in use, its queued answers, the boxes seen.
#include "platform/user/user.h"

#include <deque>
#include <utility>

namespace user {
namespace {

bool testDeskInUse = false;
std::deque<int> boxAnswers;
std::deque<std::string> fileAnswers;
bool showFileDialog = false;
std::deque<std::function<void(HWND)>> modalIdleActions;
std::deque<std::pair<std::string, std::function<void()>>> titleActions;
std::vector<BoxSeen> boxesSeen;

template <typename T> bool TakeFront(std::deque<T> &queue, T *out)
{
    if (queue.empty()) return false;
    *out = std::move(queue.front());
    queue.pop_front();
    return true;
}

}  // namespace

bool TestDeskInUse() { return testDeskInUse; }
void UseTestDesk() { testDeskInUse = true; }

void ForgetTestAnswers()
{
    boxAnswers.clear();
    fileAnswers.clear();
    showFileDialog = false;
    modalIdleActions.clear();
    titleActions.clear();
    boxesSeen.clear();
}

bool TakeMessageBoxAnswer(int *button) { return TakeFront(boxAnswers, button); }
void QueueMessageBoxAnswer(int button) { boxAnswers.push_back(button); }
bool TakeFileDialogAnswer(std::string *path) { return TakeFront(fileAnswers, path); }
void QueueFileDialogAnswer(const std::string &path) { fileAnswers.push_back(path); }
void ShowNextFileDialog() { showFileDialog = true; }
bool TakeFileDialogShown() { return std::exchange(showFileDialog, false); }
bool TakeModalIdleAction(std::function<void(HWND)> *action) { return TakeFront(modalIdleActions, action); }
void QueueModalIdleAction(std::function<void(HWND)> action) { modalIdleActions.push_back(std::move(action)); }
void QueueTitleAction(const std::string &start, std::function<void()> action)
{
    titleActions.emplace_back(start, std::move(action));
}

void TitleShown(const Window &w)
{
    for (auto it = titleActions.begin(); it != titleActions.end(); ++it) {
        if (w.text.rfind(it->first, 0) != 0) continue;
        std::function<void()> action = std::move(it->second);
        titleActions.erase(it);
        action();
        return;
    }
}

void RecordMessageBox(const BoxSeen &box) { boxesSeen.push_back(box); }
std::vector<BoxSeen> MessageBoxesSeen() { return boxesSeen; }

}  // namespace user
