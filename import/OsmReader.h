#pragma once

// Reads an OpenStreetMap extract (PBF, XML, XML compressed with bzip2) for its addresses: in one
// pass, streaming, without node locations, handing on the tags of every node, way and relation
// that carries addr:housenumber. The only file that includes libosmium is OsmReader.cpp, so that
// a build can leave the OSM reader out without touching the rest of the importer.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

enum class OsmFormat { Pbf, Xml, XmlBz2 };

// The format a file's name gives: .osm.pbf (or .pbf), .osm, .osm.bz2, letter case ignored;
// nothing for any other name.
std::optional<OsmFormat> OsmFormatOf(std::string_view fileName);

// Where the extract comes from: a file by its path, or bytes in memory when Path is empty.
struct OsmInput {
    std::string Path;
    std::string_view Bytes;
    OsmFormat Format = OsmFormat::Pbf;
};

enum class OsmKind { Node, Way, Relation };

// An object's address tags as the extract writes them (UTF-8); empty where a tag is missing.
struct OsmAddressTags {
    std::string_view HouseNumber;
    std::string_view Street;
    std::string_view Postcode;
    std::string_view City;
};

struct OsmReadCounts {
    std::size_t Nodes = 0;
    std::size_t Ways = 0;
    std::size_t Relations = 0;
    // The extract's date: its own (the replication timestamp that PBF extracts carry), else the
    // newest edit of any object in it, as "2026-02-10T21:21:02Z"; empty when neither is there.
    std::string Timestamp;
    bool TimestampOfExtract = false; // the extract's own, not its newest edit
};

// Calls address for every object with a house number, in the file's order. Throws ImportError
// for a file that cannot be read or is no extract of that format, naming what is wrong.
OsmReadCounts ReadOsmAddresses(const OsmInput& input,
                               const std::function<void(OsmKind, const OsmAddressTags&)>& address);
