// Table loader: any bytes become rows by the line rule, checked against a byte-by-byte
// reading of that rule, with and without a row limit.
#include "FuzzCheck.h"
#include "program/Error.h"
#include "tables/RowStore.h"

#include <string>
#include <vector>

namespace {
// CR, LF and CR LF each end a line, so LF CR leaves an empty line between; NUL (and the end
// of the bytes) ends the table; a line end at the very end adds no empty row.
std::vector<std::string> ReferenceRows(std::string_view bytes) {
    std::vector<std::string> rows;
    std::size_t i = 0;
    auto at = [&bytes](std::size_t k) { return k < bytes.size() ? bytes[k] : '\0'; };
    while (at(i) != '\0') {
        std::string row;
        while (at(i) != '\0' && at(i) != '\r' && at(i) != '\n') {
            row += at(i++);
        }
        rows.push_back(std::move(row));
        if (at(i) == '\r') {
            ++i;
        }
        if (at(i) == '\n') {
            ++i;
        }
    }
    return rows;
}

bool RowsEqual(const RowStore& store, const std::vector<std::string>& expected, std::size_t count) {
    if (store.Count() != count) {
        return false;
    }
    for (std::size_t r = 0; r < count; ++r) {
        if (store.Row(r) != expected[r]) {
            return false;
        }
    }
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes = AsText(data, size);
    // A first byte from 0xF0 up sets a row limit of 0 to 15 and is not part of the table.
    std::size_t limit = RowStore::DefaultMaxRows;
    if (!bytes.empty() && static_cast<unsigned char>(bytes[0]) >= 0xF0) {
        limit = static_cast<unsigned char>(bytes[0]) - 0xF0u;
        bytes.remove_prefix(1);
    }
    const std::vector<std::string> expected = ReferenceRows(bytes);

    RowStore store(limit);
    // A load replaces the whole table: rows of an earlier load must not survive.
    if (limit >= 2) {
        store.LoadFromBytes("left\r\nover\r\n");
    }
    bool refused = false;
    try {
        store.LoadFromBytes(bytes);
    } catch (const ZiploError& e) {
        Require(std::string_view(e.what()) == "Unable to insert a line",
                "only the row limit fails");
        refused = true;
    }
    Require(refused == (expected.size() > limit), "refused exactly when the limit is passed");
    if (refused) {
        Require(RowsEqual(store, expected, limit), "rows before the refused one are kept");
    } else {
        Require(RowsEqual(store, expected, expected.size()), "rows follow the line rule");
    }
    Require(store.Empty() == (store.Count() == 0), "Empty agrees with Count");
    return 0;
}
