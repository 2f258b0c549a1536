#pragma once

#include "AddressCheck.h"
#include "CheckCommand.h"
#include "ScopedProgramPath.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

// A few comuni with their CAPs and other names, and a small Bologna street table, in the
// tables' own format (cp1252, CR LF). Roma is a catalogue city without a street table; Rimini
// has several CAPs; Calliano is today's name of one comune and the former name of another, and a
// locality's in a third province; San Teodoro names two comuni, San Martino two localities;
// Camigliatello Silano has a CAP of its own, its comune another, and so have Albinia in
// Orbetello and Camucia in Cortona; Trivero merged into Valdilana; Modena and Rimini have postal
// zones; Castel del Monte and the locality Castel Monte differ by a little word;
// Venezia's streets lie in venezia.txt and mestre.txt.
const std::map<std::string, std::string>& FixtureTables();

// The fixture tables as a checker reads them.
TableSource FixtureSource();

// A program directory holding the fixture tables, found as the program finds its own.
class CheckFileTest : public testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(m_dir.Path() / "program");
        std::filesystem::create_directories(m_dir.Path() / "user");
        for (const auto& [name, bytes] : FixtureTables()) {
            m_dir.Write("program/" + name, bytes);
        }
    }

    // Runs the command with input as its standard input; what it writes to its standard output
    // goes to m_out.
    int Run(const std::vector<std::string>& args, std::string_view input = {}) {
        const std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::tmpfile(), &std::fclose);
        const std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::tmpfile(), &std::fclose);
        if (!input.empty()) {
            std::fwrite(input.data(), 1, input.size(), in.get());
        }
        std::rewind(in.get());
        std::ostringstream err;
        const int code = RunZiploCheck(args, FoundTables(), {in.get(), out.get(), &err});
        m_err = err.str();
        std::rewind(out.get());
        m_out.clear();
        char buffer[4096];
        for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, out.get())) > 0;) {
            m_out.append(buffer, got);
        }
        return code;
    }

    // Every entry of the directory, so that a test can tell nothing was left behind.
    std::vector<std::string> Entries() const { return ::Entries(m_dir.Path()); }

    TempDir m_dir;
    ScopedProgramPath m_program{(m_dir.Path() / "program" / "ziplo-check").string()};
    std::string m_err;
    std::string m_out;
};
