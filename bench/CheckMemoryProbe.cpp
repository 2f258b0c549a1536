// Checks one list of addresses as ziplo-check does and reports the process's peak resident
// memory:
//   ziplo_bench_check_memory <program directory> <list>
// prints "peak_bytes=N list_bytes=N". It runs as its own process so that nothing else the
// benchmarks did counts towards its peak.
#include "BenchSupport.h"
#include "CheckListFile.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: ziplo_bench_check_memory <program directory> <list>\n");
        return 2;
    }
    try {
        const std::filesystem::path dir = argv[1];
        const std::string list = argv[2];
        const std::string out = list + ".probe.csv";
        // A file that cannot be opened is reported by the catch below, as
        // "ziplo_bench_check_memory: cannot open <list> or <out>".
        CheckListFile(dir, list, out);
        const long long peak = StatusBytes("VmHWM");
        if (peak < 0) {
            std::fprintf(stderr, "ziplo_bench_check_memory: no /proc/self/status\n");
            return 1;
        }
        std::printf("peak_bytes=%lld list_bytes=%llu\n", peak,
                    static_cast<unsigned long long>(std::filesystem::file_size(list)));
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ziplo_bench_check_memory: %s\n", e.what());
        return 1;
    }
}
