#pragma once

// Small pieces the benchmark programs share.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// splitmix64: tiny, and the same numbers on every compiler (std distributions are not), so
// that a fixture's seed always gives the same bytes.
class BenchRandom {
public:
    explicit BenchRandom(std::uint64_t seed) : m_state(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    std::size_t Below(std::size_t n) { return static_cast<std::size_t>(Next() % n); }
    bool Percent(unsigned p) { return Below(100) < p; }

private:
    std::uint64_t m_state;
};

// A "Vm...:" figure of /proc/self/status in bytes, or -1 when the system has none.
long long StatusBytes(std::string_view key);

// Writes bytes to a new file at path; throws std::runtime_error when it cannot.
void WriteBenchFile(const std::string& path, std::string_view bytes);

// Runs a program (args[0] its path) in a process of its own and returns what it wrote on
// standard output; nothing when it could not be started or did not exit with 0.
std::optional<std::string> RunForOutput(std::vector<std::string> args);
