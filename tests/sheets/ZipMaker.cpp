/*
 * Writes and reads zips for the tests through libzip. XlsxParts and OdsParts only build lists of
 * members in memory, so a test can drop or change some before MakeZip puts them on disk.
 * ZipMemberText goes the other way and fetches one member's bytes. Making a zip throws when it
 * fails, while reading one answers with empty text.
 */
#include "ZipMaker.h"

#include <zip.h>

#include <stdexcept>

void MakeZip(const std::string& path, const std::vector<ZipEntry>& entries) {
    int error = 0;
    // ZIP_TRUNCATE drops whatever an existing file at path held, so only the given entries end up
    // in it.
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (z == nullptr) {
        throw std::runtime_error("cannot make " + path);
    }
    for (const ZipEntry& e : entries) {
        // libzip does not copy these bytes: it reads them when the zip is closed, so entries must
        // stay alive and unchanged until then. The final 0 leaves freeing them to the entry.
        zip_source_t* source = zip_source_buffer(z, e.Bytes.data(), e.Bytes.size(), 0);
        const zip_int64_t index = zip_file_add(z, e.Name.c_str(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // The archive takes over the source only when the add succeeds, so after a failure it
            // has to be freed here.
            zip_source_free(source);
            zip_discard(z);
            throw std::runtime_error("cannot add " + e.Name);
        }
        zip_set_file_compression(z, static_cast<zip_uint64_t>(index),
                                 e.Stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 9);
    }
    // The file is written only now. A failed close leaves the archive open, and it must be
    // discarded to free it.
    if (zip_close(z) != 0) {
        zip_discard(z);
        throw std::runtime_error("cannot write " + path);
    }
}

// The order counts: the four members that describe the package come first and the sheet fifth, and
// a test picks them by index.
std::vector<ZipEntry> XlsxParts(const std::string& sheet, const std::string& sharedStrings) {
    const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    std::vector<ZipEntry> parts{
        {"[Content_Types].xml",
         "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>"},
        {"_rels/.rels",
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"r1\" Type=\"" +
             rel + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
        {"xl/workbook.xml",
         "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
         "xmlns:r=\"" +
             rel +
             "\"><sheets><sheet name=\"Foglio1\" sheetId=\"1\" r:id=\"r1\"/></sheets>"
             "</workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"r1\" Type=\"" +
             rel +
             "/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
             "<Relationship Id=\"r2\" Type=\"" +
             rel + "/sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>"},
        {"xl/worksheets/sheet1.xml", sheet},
    };
    // The relationships name sharedStrings.xml in either case, so without it the workbook points
    // to a member that is not there.
    if (!sharedStrings.empty()) {
        parts.push_back({"xl/sharedStrings.xml", sharedStrings});
    }
    return parts;
}

// The mimetype goes first and uncompressed, as OpenDocument wants it, so that a program can tell
// the type from the file's first bytes.
std::vector<ZipEntry> OdsParts(const std::string& body) {
    return {
        {"mimetype", "application/vnd.oasis.opendocument.spreadsheet", true},
        {"content.xml",
         "<office:document-content "
         "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
         "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
         "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body>"
         "<office:spreadsheet>" +
             body + "</office:spreadsheet></office:body></office:document-content>"},
    };
}

std::string ZipMemberText(const std::string& path, const std::string& name) {
    int error = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (z == nullptr) {
        return {};
    }
    std::string text;
    if (zip_file_t* f = zip_fopen(z, name.c_str(), 0)) {
        char buffer[65536];
        // Zero marks the end and a negative count an error; both end the loop, and what was read
        // so far is kept.
        for (zip_int64_t got; (got = zip_fread(f, buffer, sizeof buffer)) > 0;) {
            text.append(buffer, static_cast<std::size_t>(got));
        }
        zip_fclose(f);
    }
    // Nothing was changed, so the archive is let go without a write.
    zip_discard(z);
    return text;
}
