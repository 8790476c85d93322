// pelorix-memcpy-rate BYTES [RUNS]: the memory bandwidth limit for an image of BYTES bytes,
// measured with memcpy between two blocks of that size, printed once per run in MB/s (2^20 bytes).
//
// Each run copies for at least a quarter of a second, so that small blocks are not timed by
// the clock's resolution. Both blocks are written once first: fresh pages would otherwise add
// the cost of their first touch to the first copies.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

double OneRun(const unsigned char *source, unsigned char *target, size_t bytes)
{
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    double seconds = 0;
    size_t copies = 0;
    do {
        std::memcpy(target, source, bytes);
        ++copies;
        seconds = std::chrono::duration<double>(Clock::now() - start).count();
    } while (seconds < 0.25);
    return (double)bytes * (double)copies / seconds / 1048576.0;
}

}  // namespace

int main(int argc, char **argv)
{
    char *end = nullptr;
    const long long bytes = argc >= 2 ? std::strtoll(argv[1], &end, 10) : 0;
    if (argc < 2 || argc > 3 || *end != '\0' || bytes <= 0) {
        std::fprintf(stderr, "usage: pelorix-memcpy-rate BYTES [RUNS]\n");
        return 2;
    }
    const int runs = argc == 3 ? std::atoi(argv[2]) : 3;
    std::vector<unsigned char> source((size_t)bytes, 1), target((size_t)bytes, 2);
    // Keeps the copies from being dropped: the target is read after them.
    unsigned checksum = 0;
    for (int run = 0; run < runs; ++run) {
        std::printf("%.1f\n", OneRun(source.data(), target.data(), (size_t)bytes));
        checksum += target[(size_t)run % (size_t)bytes];
    }
    return checksum == (unsigned)runs ? 0 : 1;
}
