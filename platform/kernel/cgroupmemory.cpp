// Reads the memory limits of the process's cgroup (v2 or v1) and of every level above it.
//
// The files are found once and kept open (OpenCgroupFiles): a level that lacks a file, as the
// v2 root has no memory.max and a v1 machine's unified hierarchy has none at all, is never
// looked for again, and each reading is one pread per file.
#include "platform/kernel/memoryfigures.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace layer {

namespace {

// v1 writes "no limit" as a page-rounded LONG_MAX; anything this large is no limit.
constexpr uint64_t kHugeLimit = uint64_t{1} << 62;

// A byte count from a cgroup file; kNoLimit for "max", a huge value or a missing file.
uint64_t ReadBytes(const FigureFile &file)
{
    std::string text = file.Read();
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

CgroupFiles::Level OpenLevel(const std::string &dir, bool v1)
{
    CgroupFiles::Level level;
    level.v1 = v1;
    if (v1) {
        level.limit = FigureFile(dir + "/memory.limit_in_bytes");
        level.usage = FigureFile(dir + "/memory.usage_in_bytes");
        level.swapLimit = FigureFile(dir + "/memory.memsw.limit_in_bytes");
        level.swapUsage = FigureFile(dir + "/memory.memsw.usage_in_bytes");
    } else {
        level.limit = FigureFile(dir + "/memory.max");
        level.usage = FigureFile(dir + "/memory.current");
        level.swapLimit = FigureFile(dir + "/memory.swap.max");
        level.swapUsage = FigureFile(dir + "/memory.swap.current");
    }
    return level;
}

// v2 keeps memory and swap apart (memory.max, memory.swap.max); v1 counts memory plus swap
// together (memsw), so there the commit figures are its memsw files as they stand.
CgroupMemory ReadLevel(const CgroupFiles::Level &files)
{
    CgroupMemory level;
    level.memoryLimit = ReadBytes(files.limit);
    uint64_t usage = ReadBytes(files.usage);
    level.memoryLeft = LeftOf(level.memoryLimit, usage);
    if (files.v1) {
        level.commitLimit = ReadBytes(files.swapLimit);
        level.commitLeft = LeftOf(level.commitLimit, ReadBytes(files.swapUsage));
    } else {
        level.commitLimit = Sum(level.memoryLimit, ReadBytes(files.swapLimit));
        uint64_t swapUsage = ReadBytes(files.swapUsage);
        level.commitLeft = LeftOf(level.commitLimit, Sum(usage, swapUsage == kNoLimit ? 0 : swapUsage));
    }
    return level;
}

// A parent's limit binds its children too, so every level from the process's up counts. A
// level without any of the files (the v2 root, a hierarchy without memory) is left out.
void OpenAlongPath(CgroupFiles *into, const std::string &base, std::string path, bool v1)
{
    while (true) {
        CgroupFiles::Level level = OpenLevel(base + path, v1);
        if (level.limit.IsOpen() || level.usage.IsOpen() || level.swapLimit.IsOpen() || level.swapUsage.IsOpen())
            into->levels.push_back(std::move(level));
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

CgroupFiles OpenCgroupFiles(std::string_view procSelfCgroup, const std::string &cgroupRoot)
{
    CgroupFiles files;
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
            OpenAlongPath(&files, cgroupRoot, path, false);
        } else if (ListsMemoryController(controllers)) {
            OpenAlongPath(&files, cgroupRoot + "/memory", path, true);
        }
    }
    return files;
}

CgroupMemory ReadCgroupMemory(const CgroupFiles &files)
{
    CgroupMemory limits;
    for (const CgroupFiles::Level &level : files.levels)
        Lower(&limits, ReadLevel(level));
    return limits;
}

CgroupMemory ReadCgroupMemory(std::string_view procSelfCgroup, const std::string &cgroupRoot)
{
    return ReadCgroupMemory(OpenCgroupFiles(procSelfCgroup, cgroupRoot));
}

}  // namespace layer
