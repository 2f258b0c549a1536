// Writes the check benchmarks' fixtures and nothing else, so that ziplo-check can be timed as a
// whole program (bench/windows runs the Linux and the Windows build on them side by side):
//   ziplo_bench_check_fixtures DIR
// makes DIR/check-program/ (comuni-cap.txt, roma.txt) and DIR/addresses-N.csv, the same bytes
// as ziplo_bench writes.
#include "CheckBench.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: ziplo_bench_check_fixtures DIR\n");
        return 2;
    }
    try {
        const CheckBenchmarks fixtures(argv[1], 1'000'000);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ziplo_bench_check_fixtures: %s\n", e.what());
        return 1;
    }
}
