// The table of files created and not yet deleted, and its async-signal-safe removal.
#include "platform/kernel/createdfiles.h"
#include "platform/posix.h"

#include <limits.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <new>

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

// The table in use: the process's own, or one in memory shared with the processes it forks from
// then on (ShareCreatedFilesWithChildren), which see every later change of it.
Slot ownSlots[kSlots];
std::atomic<Slot *> slots{ownSlots};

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
    Slot *table = slots.load();
    for (int i = 0; i < kSlots; ++i)
        if (table[i].used.load() && std::strcmp(table[i].path, absolute) == 0) return &table[i];
    return nullptr;
}

}  // namespace

void RememberCreatedFile(const char *path)
{
    char absolute[PATH_MAX];
    if (!Absolute(path, absolute) || FindSlot(absolute) != nullptr) return;
    Slot *table = slots.load();
    for (int i = 0; i < kSlots; ++i) {
        if (table[i].used.load()) continue;
        std::memcpy(table[i].path, absolute, sizeof absolute);
        table[i].used.store(true);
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
    return slot == nullptr ? -1 : static_cast<int>(slot - slots.load());
}

void ForgetCreatedFile(int record)
{
    if (record >= 0 && record < kSlots) slots.load()[record].used.store(false);
}

void DeleteCreatedFiles()
{
    Slot *table = slots.load();
    for (int i = 0; i < kSlots; ++i) {
        if (!table[i].used.exchange(false)) continue;
        unlink(table[i].path);
    }
}

bool ShareCreatedFilesWithChildren()
{
    if (slots.load() != ownSlots) return true;
    void *shared = mmap(nullptr, sizeof ownSlots, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED) return false;
    auto *table = static_cast<Slot *>(shared);
    for (int i = 0; i < kSlots; ++i) {
        new (&table[i]) Slot();
        std::memcpy(table[i].path, ownSlots[i].path, sizeof ownSlots[i].path);
        table[i].used.store(ownSlots[i].used.load());
    }
    slots.store(table);
    return true;
}

}  // namespace layer
