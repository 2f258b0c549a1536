// Writes an OpenStreetMap file in another format, for the tests' fixtures:
//   osm-convert IN OUT [TIMESTAMP]
// The formats follow the names' ends (.osm, .osm.pbf, .osm.bz2); TIMESTAMP, when given, is
// written into the header as the extract's own date, as the mirrors' extracts carry it.
#include <osmium/io/any_input.hpp>
#include <osmium/io/any_output.hpp>

#include <cstdio>
#include <exception>

int main(int argc, char* argv[]) {
    if (argc != 3 && argc != 4) {
        std::fputs("usage: osm-convert IN OUT [TIMESTAMP]\n", stderr);
        return 2;
    }
    try {
        osmium::io::Reader reader(argv[1]);
        osmium::io::Header header = reader.header();
        header.set("generator", "ZIPLO tests");
        if (argc == 4) {
            header.set("osmosis_replication_timestamp", argv[3]);
        }
        osmium::io::Writer writer(argv[2], header, osmium::io::overwrite::allow);
        while (osmium::memory::Buffer buffer = reader.read()) {
            writer(std::move(buffer));
        }
        writer.close();
        reader.close();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "osm-convert: %s\n", e.what());
        return 1;
    }
    return 0;
}
