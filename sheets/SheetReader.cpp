/*
 * Opens a workbook from a file or from bytes in memory and picks its reader by what the zip holds.
 * Both Open overloads wrap their source in a ZipArchive and pass it to OpenWorkbook, which tries
 * the mimetype member, then the Office Open XML parts, then a bare content.xml, and gives the
 * archive to the reader that fits. When none fits, NoWorkbook looks into the same archive to word
 * the refusal. ChooseSheet turns the sheet asked for into an index into the workbook's names.
 */
#include "RowCells.h"
#include "SheetFormats.h"
#include "ZipArchive.h"

#include <algorithm>
#include <cctype>

namespace ziplo {

bool SpreadsheetsSupported() {
    return true;
}

namespace {
bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string NameList(const std::vector<std::string>& names) {
    std::string list;
    for (const std::string& n : names) {
        list += (list.empty() ? "\"" : ", \"") + n + "\"";
    }
    return list.empty() ? std::string("none") : list;
}

// What a zip that holds no workbook ZIPLO reads holds instead, said plainly.
[[noreturn]] void NoWorkbook(const ZipArchive& zip) {
    if (zip.Has("word/document.xml")) {
        throw SheetError("it is a Word document, not a spreadsheet");
    }
    if (zip.Has("xl/workbook.bin")) {
        throw SheetError("it is an Excel binary workbook (.xlsb); save it as .xlsx or CSV");
    }
    throw SheetError("it is a zip file that holds no spreadsheet");
}
} // namespace

std::size_t ChooseSheet(const std::vector<std::string>& names, std::string_view asked) {
    if (asked.empty()) {
        if (names.empty()) {
            throw SheetError("the workbook has no sheet");
        }
        return 0;
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == asked) {
            return i;
        }
    }
    // A second pass, so that an exact match further on wins over an earlier name that differs only
    // in case.
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (SameIgnoringCase(names[i], asked)) {
            return i;
        }
    }
    std::uint64_t number = 0;
    // Numbers come after names: asking for "2" finds a sheet named "2" wherever it stands, and
    // only otherwise the second one. "0" is refused.
    if (ReadCount(asked, names.size(), number) && number >= 1) {
        return static_cast<std::size_t>(number - 1);
    }
    NoSuchSheet(names, asked);
}

void NoSuchSheet(const std::vector<std::string>& names, std::string_view asked) {
    throw SheetError("the workbook has no sheet \"" + std::string(asked) + "\": its sheets are " +
                     NameList(names));
}

namespace {
std::unique_ptr<SheetReader> OpenWorkbook(std::unique_ptr<ZipArchive> zip, std::string_view sheet) {
    if (zip->Has("mimetype")) {
        // Its first bytes are enough, whatever else the member holds.
        char head[96];
        const std::size_t got = zip->Open("mimetype")->Read(head, sizeof head);
        const std::string type(head, got);
        // Tested before the shorter prefix below, which would match a spreadsheet too.
        if (type.starts_with("application/vnd.oasis.opendocument.spreadsheet")) {
            return OpenOds(std::move(zip), sheet);
        }
        if (type.starts_with("application/vnd.oasis.opendocument.")) {
            throw SheetError("it is an OpenDocument file of another kind (" + type +
                             "), not a spreadsheet");
        }
    }
    if (zip->Has("[Content_Types].xml") && zip->Has("_rels/.rels")) {
        // OpenXlsx takes the pointer by reference and leaves it set when it returns nullptr, so
        // NoWorkbook can still use the archive.
        if (std::unique_ptr<SheetReader> xlsx = OpenXlsx(zip, sheet)) {
            return xlsx;
        }
        NoWorkbook(*zip);
    }
    if (zip->Has("content.xml")) {
        return OpenOds(std::move(zip), sheet);
    }
    NoWorkbook(*zip);
}
} // namespace

std::unique_ptr<SheetReader> SheetReader::Open(std::FILE* file, std::string_view sheet) {
    return OpenWorkbook(std::make_unique<ZipArchive>(file), sheet);
}

std::unique_ptr<SheetReader> SheetReader::Open(std::string bytes, std::string_view sheet) {
    return OpenWorkbook(std::make_unique<ZipArchive>(std::move(bytes)), sheet);
}

} // namespace ziplo
