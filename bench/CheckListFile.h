#pragma once

// One list checked as ziplo-check does it, shared by the timed benchmark and the memory probe
// so that both measure the same work.

#include "CheckCommand.h"
#include "CheckList.h"

#include "program/ProgramDir.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

// Checks the list at `list` into a new file at `out` as ziplo-check run from programDir does:
// the checker is made from the tables found there each time, as each run of the program makes
// it. Throws std::runtime_error when either file cannot be opened.
inline CheckSummary CheckListFile(const std::filesystem::path& programDir, const std::string& list,
                                  const std::string& out) {
    // The program path is the process's: it is given back when the check is done, so that the
    // window benchmarks' window keeps its own tables.
    struct ProgramPathBack {
        std::string path = ProgramPath();
        ~ProgramPathBack() { SetProgramPath(path); }
    } back;
    SetProgramPath((programDir / "ziplo-check").string());
    AddressChecker checker(FoundTables());
    const auto close = [](std::FILE* f) { std::fclose(f); };
    const std::unique_ptr<std::FILE, decltype(close)> in(std::fopen(list.c_str(), "rb"), close);
    const std::unique_ptr<std::FILE, decltype(close)> written(std::fopen(out.c_str(), "wb"), close);
    if (!in || !written) {
        throw std::runtime_error("cannot open " + list + " or " + out);
    }
    return CheckList(
        in.get(),
        [&written](std::string_view bytes) {
            std::fwrite(bytes.data(), 1, bytes.size(), written.get());
        },
        checker);
}
