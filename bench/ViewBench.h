#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class TCapForm;

// The lookup window driven headless as a user drives it: choosing a street table and typing
// into the search box, each until the screen shows the result.
//   view_switch/N     choosing the table (CB1 activated), through the paint of its first screen
//   view_keystroke/N  one key typed into Ed1, through the paint of the selected row; the detail
//                     fields are filled on the way
class ViewBenchmarks {
public:
    // Creates the application object (offscreen unless another platform is asked for) and
    // starts the main window in a program directory of its own under dir, where table is
    // copied as the catalogue's table file "roma.txt". typed is the search text, its last
    // character the key the keystroke benchmark types and erases in turn.
    ViewBenchmarks(const std::filesystem::path& dir, const std::string& table, std::size_t rows,
                   std::string typed);
    ~ViewBenchmarks();
    ViewBenchmarks(const ViewBenchmarks&) = delete;
    ViewBenchmarks& operator=(const ViewBenchmarks&) = delete;

    // Registers the benchmarks; returns their names in the order registered.
    std::vector<std::string> Register();

    // The window, for other benchmarks of it.
    TCapForm& Form();

private:
    struct State;
    std::unique_ptr<State> m_state;
};
