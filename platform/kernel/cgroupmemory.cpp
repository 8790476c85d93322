// Reads the memory limits of the process's cgroup (v2 or v1) and of every level above it.
#include "platform/kernel/memoryfigures.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace layer {

namespace {

// v1 writes "no limit" as a page-rounded LONG_MAX; anything this large is no limit.
constexpr uint64_t kHugeLimit = uint64_t{1} << 62;

// A byte count from a cgroup file; kNoLimit for "max", a huge value or a missing file.
uint64_t ReadBytes(const std::string &path)
{
    std::string text = ReadTextFile(path);
    char *end = nullptr;
    unsigned long long value = std::strtoull(text.c_str(), &end, 10);
    if (end == text.c_str() || value >= kHugeLimit) return kNoLimit;
    return value;
}

uint64_t Sum(uint64_t a, uint64_t b) { return a == kNoLimit || b == kNoLimit ? kNoLimit : a + b; }

uint64_t LeftOf(uint64_t limit, uint64_t used)
{
    if (limit == kNoLimit) return kNoLimit;
    if (used == kNoLimit) used = 0;  // usage unreadable: count the whole limit as left
    return used >= limit ? 0 : limit - used;
}

void Lower(CgroupMemory *into, const CgroupMemory &level)
{
    into->memoryLimit = std::min(into->memoryLimit, level.memoryLimit);
    into->memoryLeft = std::min(into->memoryLeft, level.memoryLeft);
    into->commitLimit = std::min(into->commitLimit, level.commitLimit);
    into->commitLeft = std::min(into->commitLeft, level.commitLeft);
}

CgroupMemory V2Level(const std::string &dir)
{
    CgroupMemory level;
    level.memoryLimit = ReadBytes(dir + "/memory.max");
    uint64_t current = ReadBytes(dir + "/memory.current");
    level.memoryLeft = LeftOf(level.memoryLimit, current);
    level.commitLimit = Sum(level.memoryLimit, ReadBytes(dir + "/memory.swap.max"));
    uint64_t swapCurrent = ReadBytes(dir + "/memory.swap.current");
    level.commitLeft = LeftOf(level.commitLimit, Sum(current, swapCurrent == kNoLimit ? 0 : swapCurrent));
    return level;
}

CgroupMemory V1Level(const std::string &dir)
{
    CgroupMemory level;
    level.memoryLimit = ReadBytes(dir + "/memory.limit_in_bytes");
    level.memoryLeft = LeftOf(level.memoryLimit, ReadBytes(dir + "/memory.usage_in_bytes"));
    level.commitLimit = ReadBytes(dir + "/memory.memsw.limit_in_bytes");
    level.commitLeft = LeftOf(level.commitLimit, ReadBytes(dir + "/memory.memsw.usage_in_bytes"));
    return level;
}

// A parent's limit binds its children too, so every level from the process's up counts.
void LowerAlongPath(CgroupMemory *into, const std::string &base, std::string path,
                    CgroupMemory (*readLevel)(const std::string &))
{
    while (true) {
        Lower(into, readLevel(base + path));
        if (path.empty() || path == "/") return;
        size_t slash = path.rfind('/');
        path = slash == 0 || slash == std::string::npos ? "/" : path.substr(0, slash);
    }
}

bool ListsMemoryController(std::string_view controllers)
{
    while (!controllers.empty()) {
        size_t comma = controllers.find(',');
        if (controllers.substr(0, comma) == "memory") return true;
        if (comma == std::string_view::npos) return false;
        controllers.remove_prefix(comma + 1);
    }
    return false;
}

}  // namespace

CgroupMemory ReadCgroupMemory(std::string_view procSelfCgroup, const std::string &cgroupRoot)
{
    CgroupMemory limits;
    std::istringstream lines{std::string(procSelfCgroup)};
    std::string line;
    // Each line is "id:controllers:path"; the path may itself hold colons.
    while (std::getline(lines, line)) {
        size_t first = line.find(':');
        size_t second = first == std::string::npos ? first : line.find(':', first + 1);
        if (second == std::string::npos) continue;
        std::string_view id = std::string_view(line).substr(0, first);
        std::string_view controllers = std::string_view(line).substr(first + 1, second - first - 1);
        std::string path = line.substr(second + 1);
        if (id == "0" && controllers.empty()) {
            LowerAlongPath(&limits, cgroupRoot, path, V2Level);
        } else if (ListsMemoryController(controllers)) {
            LowerAlongPath(&limits, cgroupRoot + "/memory", path, V1Level);
        }
    }
    return limits;
}

}  // namespace layer
