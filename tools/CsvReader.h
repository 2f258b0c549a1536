#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class CsvError : public std::runtime_error {
public:
    explicit CsvError(const std::string& message) : std::runtime_error(message) {}
};

struct CsvRecord {
    std::vector<std::string> Fields;
    std::size_t Line = 0; // line of the text where the record starts, from 1
};

// The separator of a CSV text, told from its first line: ';' or ',', whichever appears more
// often outside quotes (';' on a tie); 0 when the line holds neither.
char DetectSeparator(std::string_view text);

// Splits a CSV text into records. A field that starts with '"' is quoted: separators and line
// ends inside it are text and "" stands for one '"'. A record ends at CR LF, LF or CR.
// Blank lines give no record. An unclosed quote throws CsvError naming its line.
std::vector<CsvRecord> ParseCsv(std::string_view text, char separator);
