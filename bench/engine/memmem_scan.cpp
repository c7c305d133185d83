// The plain limit for a search of a whole file: maps FILE and counts the places where the
// bytes of PATTERN occur with memmem, as often as asked, then prints the count and the best
// time of one scan: "milliseconds<TAB>hits".
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4 || !*argv[2]) {
        fputs("usage: memmem_scan FILE PATTERN [REPEATS]\n", stderr);
        return 2;
    }
    int repeats = argc == 4 ? atoi(argv[3]) : 10;
    int fd = open(argv[1], O_RDONLY);
    struct stat info;
    if (fd < 0 || fstat(fd, &info) != 0 || info.st_size == 0) {
        fprintf(stderr, "memmem_scan: cannot read %s\n", argv[1]);
        return 2;
    }
    size_t size = static_cast<size_t>(info.st_size);
    void* view = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (view == MAP_FAILED) {
        fprintf(stderr, "memmem_scan: cannot map %s\n", argv[1]);
        return 2;
    }
    const char* data = static_cast<const char*>(view);
    const char* pattern = argv[2];
    size_t patternSize = strlen(pattern);
    size_t hits = 0;
    double best = 1e300;
    for (int r = 0; r < (repeats > 0 ? repeats : 1); ++r) {
        auto start = std::chrono::steady_clock::now();
        hits = 0;
        const char* at = data;
        size_t rest = size;
        while (const void* found = memmem(at, rest, pattern, patternSize)) {
            ++hits;
            size_t skip = static_cast<size_t>(static_cast<const char*>(found) - at) + patternSize;
            at += skip;
            rest -= skip;
        }
        double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        if (ms < best)
            best = ms;
    }
    printf("%.3f\t%zu\n", best, hits);
    munmap(view, size);
    close(fd);
    return 0;
}
