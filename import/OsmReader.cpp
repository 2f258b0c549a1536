/*
 * Streams an OpenStreetMap extract through libosmium and hands each object with a house number to
 * the caller's callback. The input is opened twice: first for the header alone, to learn the
 * extract's date, then for the objects, since that date decides whether edit times must be parsed.
 * Both readers take the input from FileOf and share one thread pool. A std::exception thrown on
 * the way, by the callback too, leaves as an ImportError.
 */
#include "OsmReader.h"

#include "StreetImport.h"

#include <osmium/io/any_input.hpp>
#include <osmium/osm/object.hpp>
#include <osmium/osm/timestamp.hpp>
#include <osmium/thread/pool.hpp>

#include <algorithm>
#include <cstring>
#include <exception>
#include <filesystem>
#include <system_error>
#include <thread>

namespace {
const char* FormatName(OsmFormat format) {
    switch (format) {
    case OsmFormat::Pbf:
        return "pbf";
    case OsmFormat::Xml:
        return "osm";
    case OsmFormat::XmlBz2:
        return "osm.bz2";
    }
    return "pbf";
}

osmium::io::File FileOf(const OsmInput& input) {
    // Bytes goes over as pointer and length, so it must stay alive until the reader is closed.
    if (input.Path.empty()) {
        return osmium::io::File(input.Bytes.data(), input.Bytes.size(), FormatName(input.Format));
    }
    // Always a full path: libosmium would hand a name that looks like a URL ("https:...") to
    // curl, and read "-" as standard input.
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(input.Path, ec);
    // If the full path cannot be formed, "./" still does the job: "-" becomes "./-", a file name.
    return osmium::io::File(ec ? "./" + input.Path : full.string(), FormatName(input.Format));
}

// The threads that unpack PBF blocks: one per core, so that the unpacking, not the reading of
// tags, sets the pace; its queue kept short, so that memory stays small whatever the extract.
osmium::thread::Pool& DecodePool() {
    // hardware_concurrency may return 0 when the count is unknown; max keeps at least one thread.
    static osmium::thread::Pool pool(
        static_cast<int>(std::max(1U, std::thread::hardware_concurrency())), 4);
    return pool;
}

// The extract's own date where its header gives one.
std::string ExtractTimestamp(const OsmInput& input) {
    osmium::io::Reader reader(FileOf(input), osmium::osm_entity_bits::nothing, DecodePool());
    const osmium::io::Header header = reader.header();
    reader.close();
    return header.get("osmosis_replication_timestamp");
}

bool IsKey(const char* key, std::string_view name) {
    // strncmp has matched name.size() characters before key[name.size()] is read, so the index
    // stays inside the key. The end check rejects longer keys: "streetname" matches the six
    // letters of "street", but its seventh character is not the terminator.
    return std::strncmp(key, name.data(), name.size()) == 0 && key[name.size()] == '\0';
}
} // namespace

OsmReadCounts ReadOsmAddresses(const OsmInput& input,
                               const std::function<void(OsmKind, const OsmAddressTags&)>& address) {
    OsmReadCounts counts;
    try {
        // is_empty throws for a path that does not exist; the handler below turns that into an
        // ImportError.
        if (input.Path.empty() ? input.Bytes.empty() : std::filesystem::is_empty(input.Path)) {
            throw ImportError("the file is empty");
        }
        counts.Timestamp = ExtractTimestamp(input);
        counts.TimestampOfExtract = !counts.Timestamp.empty();
        // Without the extract's own date, its newest edit dates it: only then are the objects'
        // edits read at all.
        const bool dateByEdits = !counts.TimestampOfExtract;
        osmium::io::Reader reader(
            FileOf(input), osmium::osm_entity_bits::nwr,
            dateByEdits ? osmium::io::read_meta::yes : osmium::io::read_meta::no, DecodePool());
        osmium::Timestamp newest;
        while (const osmium::memory::Buffer buffer = reader.read()) {
            for (const osmium::OSMObject& object : buffer.select<osmium::OSMObject>()) {
                OsmKind kind = OsmKind::Node;
                switch (object.type()) {
                case osmium::item_type::way:
                    kind = OsmKind::Way;
                    ++counts.Ways;
                    break;
                case osmium::item_type::relation:
                    kind = OsmKind::Relation;
                    ++counts.Relations;
                    break;
                default:
                    ++counts.Nodes;
                    break;
                }
                if (dateByEdits && object.timestamp() > newest) {
                    newest = object.timestamp();
                }
                const osmium::TagList& tags = object.tags();
                // Objects without tags are left out only here, after they have been counted and
                // their edit time taken.
                if (tags.empty()) {
                    continue;
                }
                OsmAddressTags found;
                for (const osmium::Tag& tag : tags) {
                    const char* key = tag.key();
                    if (std::strncmp(key, "addr:", 5) != 0) {
                        continue;
                    }
                    key += 5;
                    if (IsKey(key, "housenumber")) {
                        found.HouseNumber = tag.value();
                    } else if (IsKey(key, "street")) {
                        found.Street = tag.value();
                    } else if (IsKey(key, "postcode")) {
                        found.Postcode = tag.value();
                    } else if (IsKey(key, "city")) {
                        found.City = tag.value();
                    }
                }
                if (!found.HouseNumber.empty()) {
                    // The views in found point into buffer, so the callback must copy what it
                    // keeps.
                    address(kind, found);
                }
            }
        }
        // Closing here lets a late read error throw; the Reader's destructor would swallow it.
        reader.close();
        if (dateByEdits && newest.valid() && newest.seconds_since_epoch() > 0) {
            counts.Timestamp = newest.to_iso();
        }
    } catch (const ImportError&) {
        // ImportError is a std::exception too, so it is caught first and keeps its message
        // unwrapped.
        throw;
    } catch (const std::exception& e) {
        throw ImportError(std::string("not a readable OpenStreetMap extract (") + e.what() + ")");
    }
    return counts;
}
