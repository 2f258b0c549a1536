#pragma once

// Workbooks made by the tests, hostile ones among them: members written as given into a zip,
// deflated or stored.

#include <string>
#include <utility>
#include <vector>

struct ZipEntry {
    std::string Name;
    std::string Bytes;
    bool Stored = false;
};

// The zip of those members, written at path.
void MakeZip(const std::string& path, const std::vector<ZipEntry>& entries);

// An .xlsx of one sheet whose worksheet XML is sheet (a <worksheet> root with its sheetData),
// beside the shared strings given (none when empty), with extra members added.
std::vector<ZipEntry> XlsxParts(const std::string& sheet, const std::string& sharedStrings = {});

// An .ods whose content.xml's spreadsheet body is body (its tables).
std::vector<ZipEntry> OdsParts(const std::string& body);

// The text of one member of a zip at path; empty when missing.
std::string ZipMemberText(const std::string& path, const std::string& name);
