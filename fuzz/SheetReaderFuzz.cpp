// The spreadsheet reader on any bytes: every row comes in rising order, its cells in rising
// columns within the sheet's bounds and with text within a row's bound, or the workbook is
// refused with SheetError; never a crash, a hang or memory without bound. The first byte
// chooses: the bytes as a whole file, or as the parts of an .xlsx (sheet, shared strings,
// styles) or the content of an .ods, put into a zip here, so that the fuzzer reaches the XML.
#include "FuzzCheck.h"

#include "sheets/Sheet.h"

#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

namespace {
void Put16(std::string& s, unsigned v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& s, unsigned long v) {
    Put16(s, static_cast<unsigned>(v & 0xFFFF));
    Put16(s, static_cast<unsigned>((v >> 16) & 0xFFFF));
}

// A zip of stored members.
std::string StoredZip(const std::vector<std::pair<std::string, std::string>>& members) {
    std::string zip;
    std::string directory;
    for (const auto& [name, bytes] : members) {
        const unsigned long crc = crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()),
                                        static_cast<uInt>(bytes.size()));
        const unsigned long offset = zip.size();
        std::string common;
        Put16(common, 20); // version needed
        Put16(common, 0);  // flags
        Put16(common, 0);  // stored
        Put32(common, 0);  // time and date
        Put32(common, crc);
        Put32(common, bytes.size());
        Put32(common, bytes.size());
        Put16(common, static_cast<unsigned>(name.size()));
        Put16(common, 0); // extra
        zip += std::string("PK\x03\x04", 4) + common + name + bytes;
        directory += std::string("PK\x01\x02", 4);
        Put16(directory, 20);
        directory += common;
        Put16(directory, 0); // comment
        Put16(directory, 0); // disk
        Put16(directory, 0); // internal attributes
        Put32(directory, 0); // external attributes
        Put32(directory, offset);
        directory += name;
    }
    const unsigned long at = zip.size();
    zip += directory;
    zip += std::string("PK\x05\x06", 4);
    Put16(zip, 0);
    Put16(zip, 0);
    Put16(zip, static_cast<unsigned>(members.size()));
    Put16(zip, static_cast<unsigned>(members.size()));
    Put32(zip, directory.size());
    Put32(zip, at);
    Put16(zip, 0);
    return zip;
}

std::vector<std::string> Parts(std::string_view bytes) {
    std::vector<std::string> parts;
    for (;;) {
        const std::size_t cut = bytes.find("\n--\n");
        parts.emplace_back(bytes.substr(0, cut));
        if (cut == std::string_view::npos) {
            return parts;
        }
        bytes.remove_prefix(cut + 4);
    }
}

std::string Workbook(unsigned char choice, std::string_view bytes) {
    std::vector<std::string> parts = Parts(bytes);
    parts.resize(3);
    if ((choice & 2) != 0) {
        return StoredZip({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
                          {"content.xml", parts[0]}});
    }
    const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    return StoredZip({
        {"[Content_Types].xml", "<Types/>"},
        {"_rels/.rels", "<Relationships><Relationship Id=\"a\" Type=\"" + rel +
                            "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
        {"xl/workbook.xml", "<workbook xmlns:r=\"" + rel +
                                "\"><sheets><sheet name=\"S\" r:id=\"s\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<Relationships><Relationship Id=\"s\" Type=\"" + rel +
             "/worksheet\" Target=\"sheet.xml\"/><Relationship Id=\"t\" Type=\"" + rel +
             "/sharedStrings\" Target=\"strings.xml\"/><Relationship Id=\"u\" Type=\"" + rel +
             "/styles\" Target=\"styles.xml\"/></Relationships>"},
        {"xl/sheet.xml", parts[0]},
        {"xl/strings.xml", parts[1]},
        {"xl/styles.xml", parts[2]},
    });
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const auto choice = static_cast<unsigned char>(data[0]);
    const std::string_view rest = AsText(data + 1, size - 1);
    std::string file = (choice & 1) != 0 ? Workbook(choice, rest) : std::string(rest);
    try {
        const auto reader = ziplo::SheetReader::Open(std::move(file));
        ziplo::SheetRow row;
        std::uint64_t last = 0;
        bool first = true;
        while (reader->Next(row)) {
            Require(first || row.Number > last, "rows come in rising order");
            Require(row.Number < ziplo::SheetLimits::Rows, "a row lies inside the sheet");
            Require(!row.Cells.empty(), "a row handed out holds a cell");
            std::size_t text = 0;
            for (std::size_t i = 0; i < row.Cells.size(); ++i) {
                const ziplo::SheetCell& c = row.Cells[i];
                Require(c.Column < ziplo::SheetLimits::Columns, "a cell lies inside the sheet");
                Require(i == 0 || c.Column > row.Cells[i - 1].Column, "cells in rising columns");
                Require(c.Format < reader->Formats().size(), "a cell's format is known");
                Require(!c.Text.empty(), "a cell handed out holds text");
                text += c.Text.size();
            }
            Require(text <= ziplo::SheetLimits::RowText * 2, "a row's text is bounded");
            last = row.Number;
            first = false;
        }
    } catch (const ziplo::SheetError&) {
    }
    return 0;
}
