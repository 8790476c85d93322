// The table of files created and not yet deleted, and its async-signal-safe removal.
#include "platform/kernel/createdfiles.h"

#include <limits.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>

namespace layer {
namespace {

// A run makes at most one image file per ladder size; the rest is room for tests and reruns.
constexpr int kSlots = 64;

struct Slot {
    // Set only after path is complete and cleared before it is rewritten, so a handler that
    // interrupts either step never reads a half-written path.
    std::atomic<bool> used{false};
    char path[PATH_MAX];
};
static_assert(std::atomic<bool>::is_always_lock_free, "the signal path reads the flags");
Slot slots[kSlots];

// The absolute form of the name path, without resolving links: the current directory of this
// moment before a relative name. False when it does not fit.
bool Absolute(const char *path, char (&absolute)[PATH_MAX])
{
    if (path == nullptr) return false;
    if (path[0] == '/') return std::snprintf(absolute, PATH_MAX, "%s", path) < PATH_MAX;
    if (getcwd(absolute, PATH_MAX) == nullptr) return false;
    const size_t length = std::strlen(absolute);
    return std::snprintf(absolute + length, PATH_MAX - length, "/%s", path) < (int)(PATH_MAX - length);
}

Slot *FindSlot(const char *absolute)
{
    for (Slot &slot : slots)
        if (slot.used.load() && std::strcmp(slot.path, absolute) == 0) return &slot;
    return nullptr;
}

}  // namespace

void RememberCreatedFile(const char *path)
{
    char absolute[PATH_MAX];
    if (!Absolute(path, absolute) || FindSlot(absolute) != nullptr) return;
    for (Slot &slot : slots) {
        if (slot.used.load()) continue;
        std::memcpy(slot.path, absolute, sizeof absolute);
        slot.used.store(true);
        return;
    }
    static bool told = false;
    if (!told)
        std::fprintf(stderr,
                     "CreateFileA: more than %d files created; %s will not be removed if a signal ends the run\n",
                     kSlots, absolute);
    told = true;
}

int CreatedFileRecord(const char *path)
{
    char absolute[PATH_MAX];
    if (!Absolute(path, absolute)) return -1;
    Slot *slot = FindSlot(absolute);
    return slot == nullptr ? -1 : static_cast<int>(slot - slots);
}

void ForgetCreatedFile(int record)
{
    if (record >= 0 && record < kSlots) slots[record].used.store(false);
}

void DeleteCreatedFiles()
{
    for (Slot &slot : slots) {
        if (!slot.used.exchange(false)) continue;
        unlink(slot.path);
    }
}

}  // namespace layer
