// pelorix-memcpy-rate [--fresh|--unmap] BYTES [RUNS]: the memory bandwidth limit for an image of
// BYTES bytes, measured with memcpy between two blocks of that size, printed once per run in MB/s
// (2^20 bytes). With --unmap: the rate at which the system takes back written blocks of that
// size, munmap alone timed (the release inside an interval that gives back what it filled).
//
// Each run copies for at least a quarter of a second, so that small blocks are not timed by
// the clock's resolution. By default both blocks are written once first (warm memory: fresh
// pages would add the cost of their first touch to the first copies). With --fresh every copy
// goes into a block mapped for it and unmapped after it, all three timed: the best that an
// interval which fills a new block and gives it back can reach, page faults and the return of
// the pages to the system included.
#include <sys/mman.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// One copy into target, or into a block of its own when fresh; false when mmap refuses.
bool CopyOnce(const unsigned char *source, unsigned char *target, size_t bytes, bool fresh, unsigned *checksum)
{
    if (!fresh) {
        std::memcpy(target, source, bytes);
        *checksum += target[bytes - 1];
        return true;
    }
    void *block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) return false;
    std::memcpy(block, source, bytes);
    *checksum += static_cast<unsigned char *>(block)[bytes - 1];
    munmap(block, bytes);
    return true;
}

// MB/s of one run, or a negative value when a block could not be mapped.
double OneRun(const unsigned char *source, unsigned char *target, size_t bytes, bool fresh, unsigned *checksum)
{
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    double seconds = 0;
    size_t copies = 0;
    do {
        if (!CopyOnce(source, target, bytes, fresh, checksum)) return -1;
        ++copies;
        seconds = std::chrono::duration<double>(Clock::now() - start).count();
    } while (seconds < 0.25);
    return (double)bytes * (double)copies / seconds / 1048576.0;
}

// MB/s given back by munmap of blocks of bytes, each written all through first; only the
// munmap calls are timed, for at least a quarter of a second.
double UnmapRun(size_t bytes)
{
    using Clock = std::chrono::steady_clock;
    double seconds = 0;
    size_t blocks = 0;
    do {
        void *block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (block == MAP_FAILED) return -1;
        std::memset(block, 1, bytes);
        const auto start = Clock::now();
        munmap(block, bytes);
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
        ++blocks;
    } while (seconds < 0.25);
    return (double)bytes * (double)blocks / seconds / 1048576.0;
}

}  // namespace

int main(int argc, char **argv)
{
    const bool fresh = argc >= 2 && std::strcmp(argv[1], "--fresh") == 0;
    const bool unmap = argc >= 2 && std::strcmp(argv[1], "--unmap") == 0;
    argc -= fresh || unmap;
    argv += fresh || unmap;
    char *end = nullptr;
    const long long bytes = argc >= 2 ? std::strtoll(argv[1], &end, 10) : 0;
    if (argc < 2 || argc > 3 || *end != '\0' || bytes <= 0) {
        std::fprintf(stderr, "usage: pelorix-memcpy-rate [--fresh|--unmap] BYTES [RUNS]\n");
        return 2;
    }
    const int runs = argc == 3 ? std::atoi(argv[2]) : 3;
    if (unmap) {
        for (int run = 0; run < runs; ++run) {
            const double rate = UnmapRun((size_t)bytes);
            if (rate < 0) {
                std::perror("pelorix-memcpy-rate: mmap");
                return 1;
            }
            std::printf("%.1f\n", rate);
        }
        return 0;
    }
    std::vector<unsigned char> source((size_t)bytes, 1), target(fresh ? 0 : (size_t)bytes, 2);
    // Keeps the copies from being dropped: every copy's last byte is added up and checked.
    unsigned checksum = 0;
    for (int run = 0; run < runs; ++run) {
        const double rate = OneRun(source.data(), target.data(), (size_t)bytes, fresh, &checksum);
        if (rate < 0) {
            std::perror("pelorix-memcpy-rate: mmap");
            return 1;
        }
        std::printf("%.1f\n", rate);
    }
    return checksum != 0 ? 0 : 1;
}
