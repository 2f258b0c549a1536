#pragma once

#include <filesystem>
#include <string>
#include <vector>

class TCapForm;

// A list of addresses checked from the lookup window, as a user checks one: "Controlla un
// elenco..." chosen, the list checked on the window's worker thread while the window keeps
// painting, the result window shown. Against the same check run by ziplo-check's own code:
//   check_command/N  RunZiploCheck on the list, in process: the checker made, the list checked,
//                    the checked list written beside it through the atomic writer
//   check_window/N   the same list from the window, from the menu to the end of the check; the
//                    progress bar's moves while rows are checked, the time the checked list then
//                    takes to reach the disk, and the main window's paints are timed on the way
//   result_window/M  a short list from the window: from the check's end to the first paint of
//                    the result window
class WindowCheckBenchmarks {
public:
    // form: a lookup window already shown; programDir: the tables the checks read; list: the
    // list of N rows; shortList: the list of M rows.
    WindowCheckBenchmarks(TCapForm& form, std::filesystem::path programDir, std::string list,
                          std::size_t rows, std::string shortList, std::size_t shortRows);

    // Registers the benchmarks; returns their names in the order registered.
    std::vector<std::string> Register();

private:
    TCapForm& m_form;
    std::filesystem::path m_programDir;
    std::string m_list;
    std::size_t m_rows;
    std::string m_shortList;
    std::size_t m_shortRows;
};
