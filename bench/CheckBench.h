#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

// ziplo-check over a generated list of addresses, against the floor of reading and splitting
// the same list:
//   check_floor/N   the list read a chunk at a time and split into records and fields
//   check_run/N     the checker made from the tables, then the list checked and written out
//   check_memory/N  the same check in a process of its own; its peak resident memory, for
//                   lists of two lengths
class CheckBenchmarks {
public:
    // Writes the fixtures under dir: a program directory holding a generated comuni-cap.txt
    // table and a generated street table for Roma, and lists of addresses.
    CheckBenchmarks(const std::filesystem::path& dir, std::size_t rows);

    // Registers the benchmarks; returns their names in the order registered.
    std::vector<std::string> Register();

    // The program directory of the tables, and the list of so many rows under it (the
    // constructor writes lists of its row count and of 100,000 rows; others on request).
    const std::filesystem::path& ProgramDir() const { return m_programDir; }
    std::string List(std::size_t rows) const;
    std::string WriteList(std::size_t rows) const;

private:
    std::filesystem::path m_programDir;
    std::size_t m_rows;
    std::size_t m_smallRows;
};

// Writes a list of addresses: comuni of the comuni-cap.txt table with one CAP, and streets of
// the street table given as Roma's, with house numbers inside their runs; CAPs right, missing or
// wrong. The same arguments always give the same bytes.
void WriteAddressList(const std::string& path, std::size_t rows, const std::string& comuniCaps,
                      const std::string& streets);
