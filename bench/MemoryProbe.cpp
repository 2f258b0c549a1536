// Loads one table into a row store and reports how much resident memory holding it took:
//   ziplo_bench_memory <table file>
// prints "rows=N file_bytes=N peak_growth_bytes=N memory_used=N load_seconds=X".
// It runs as its own process so that nothing else the benchmarks did counts towards its peak.
#include "tables/RowStore.h"

#include "BenchSupport.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: ziplo_bench_memory <table file>\n");
        return 2;
    }
    try {
        const std::string path = argv[1];
        const auto fileBytes = std::filesystem::file_size(path);
        RowStore store;
        // Peak so far equals what is resident now: nothing has been freed yet.
        const long long before = StatusBytes("VmRSS");
        const auto start = std::chrono::steady_clock::now();
        store.LoadFromFile(path);
        const auto stop = std::chrono::steady_clock::now();
        const long long peak = StatusBytes("VmHWM");
        if (before < 0 || peak < 0) {
            std::fprintf(stderr, "ziplo_bench_memory: no /proc/self/status\n");
            return 1;
        }
        std::printf("rows=%zu file_bytes=%llu peak_growth_bytes=%lld memory_used=%zu "
                    "load_seconds=%.6f\n",
                    store.Count(), static_cast<unsigned long long>(fileBytes), peak - before,
                    store.MemoryUsed(), std::chrono::duration<double>(stop - start).count());
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ziplo_bench_memory: %s\n", e.what());
        return 1;
    }
}
