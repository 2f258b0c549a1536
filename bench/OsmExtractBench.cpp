// The OpenStreetMap benchmark's two tools, driven by bench/osm:
//   ziplo_bench_osm make FILE.osm.pbf NODES
//     writes a made-up regional extract: NODES nodes with their edits and locations, a way for
//     every eight of them and a relation for every thousand, the same bytes every time (fixed
//     seed, own generator), shaped like a real one: most nodes bare points of ways, buildings
//     with addresses, about one object in sixty an address, Torino with up to 120,000 of them
//     in 4,000 streets whatever the extract's size
//   ziplo_bench_osm time OUTPUT PROGRAM ARGS...
//     runs PROGRAM, its output and errors going to the file OUTPUT, and prints
//     "wall_s=X cpu_s=X peak_MB=X exit=N": its wall and CPU time and its peak resident memory,
//     as the system counts them for a child that has ended.
#include <osmium/builder/osm_object_builder.hpp>
#include <osmium/io/any_output.hpp>
#include <osmium/memory/buffer.hpp>
#include <osmium/osm/location.hpp>
#include <osmium/osm/timestamp.hpp>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

namespace {
// xorshift64*: the same sequence on every machine.
class Random {
public:
    std::uint64_t Next() {
        m_state ^= m_state >> 12;
        m_state ^= m_state << 25;
        m_state ^= m_state >> 27;
        return m_state * 2685821657736338717ULL;
    }
    int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }

private:
    std::uint64_t m_state = 88172645463325252ULL;
};

const char* const Kinds[] = {"Via", "Via", "Via", "Corso", "Piazza", "Largo", "Strada", "Vicolo"};
const char* const Names[] = {"Roma",      "Garibaldi",  "Mazzini",   "Cavour",    "Verdi",
                             "Dante",     "Marconi",    "Manzoni",   "Nizza",     "Po",
                             "Lagrange",  "Cernaia",    "Sacchi",    "Madama",    "Bellini",
                             "Rossini",   "Leopardi",   "Carducci",  "Pascoli",   "Foscolo",
                             "dei Mille", "della Pace", "San Carlo", "Sant'Anna", "Vittoria"};
const char* const Others[] = {"Moncalieri", "Collegno", "Rivoli", "Chieri", "Asti", "Cuneo"};

std::string StreetName(Random& random) {
    return std::string(Kinds[random.Below(8)]) + " " + Names[random.Below(25)] + " " +
           std::to_string(1 + random.Below(120));
}

std::string HouseNumber(Random& random) {
    const int n = 1 + random.Below(300);
    switch (random.Below(20)) {
    case 0:
        return std::to_string(n) + "A";
    case 1:
        return std::to_string(n) + "/B";
    case 2:
        return std::to_string(n) + "-" + std::to_string(n + 4);
    case 3:
        return "snc";
    default:
        return std::to_string(n);
    }
}

// Torino's streets: each in its own CAP, one in ten spread over two (its numbers above 150 in
// the second), as a real city's are.
constexpr int TorinoStreets = 4000;

std::string TorinoCap(int street, int number) {
    const auto hash = static_cast<std::uint32_t>(street) * 2654435761U;
    const bool second = street % 10 == 0 && number > 150;
    return std::to_string(10121 + static_cast<int>((second ? hash >> 8 : hash >> 16) % 36));
}

// Addresses: of Torino with the given chance in a million (about as many as a big city has,
// whatever the extract's size), else of a comune around it or without a postcode.
class Addresses {
public:
    explicit Addresses(std::int64_t nodes) {
        // About one object in sixty is an address; Torino gets up to 120,000 of them.
        const double expected = static_cast<double>(nodes) * 0.019;
        m_torinoPerMillion = static_cast<int>(std::min(900000.0, 120000.0 / expected * 1e6));
    }

    void Add(osmium::builder::TagListBuilder& tags, Random& random) const {
        if (random.Below(1000000) < m_torinoPerMillion) {
            const int street = random.Below(TorinoStreets);
            const std::string number = HouseNumber(random);
            tags.add_tag("addr:street", std::string(Kinds[street % 8]) + " " +
                                            Names[(street / 8) % 25] + " " +
                                            std::to_string(street / 200 + 1));
            tags.add_tag("addr:housenumber", number);
            tags.add_tag("addr:postcode", TorinoCap(street, std::atoi(number.c_str())));
            if (random.Below(2) == 0) {
                tags.add_tag("addr:city", "Torino");
            }
            return;
        }
        tags.add_tag("addr:street", StreetName(random));
        tags.add_tag("addr:housenumber", HouseNumber(random));
        if (random.Below(4) != 0) {
            tags.add_tag("addr:postcode", std::to_string(10020 + random.Below(80)));
            tags.add_tag("addr:city", Others[random.Below(6)]);
        }
    }

private:
    int m_torinoPerMillion = 0;
};

// Objects come in edits: a run of them shares the edit's time and changeset, as a mapper's
// upload or an import leaves them, which is what lets a real extract pack its objects as tightly
// as it does (about eight bytes a node).
class Edits {
public:
    template <class TBuilder> void Set(TBuilder& builder, std::int64_t id, Random& random) {
        if (random.Below(8) == 0) {
            m_time = 1300000000 + random.Below(460000000);
            m_changeset = 1000000 + random.Below(90000000);
        }
        const int version = random.Below(10) < 7 ? 1 : 2 + random.Below(6);
        builder.set_id(id)
            .set_version(static_cast<osmium::object_version_type>(version))
            .set_changeset(static_cast<osmium::changeset_id_type>(m_changeset))
            .set_timestamp(osmium::Timestamp(static_cast<std::uint32_t>(m_time)));
    }

private:
    std::int64_t m_time = 1500000000;
    std::int64_t m_changeset = 50000000;
};

int Make(const std::string& path, std::int64_t nodes) {
    Random random;
    Edits edits;
    const Addresses addresses(nodes);
    osmium::io::Header header;
    header.set("generator", "ZIPLO bench");
    header.set("osmosis_replication_timestamp", "2026-01-01T00:00:00Z");
    osmium::io::Writer writer(path, header, osmium::io::overwrite::allow);
    const std::size_t flushAt = 4 * 1024 * 1024;
    osmium::memory::Buffer buffer(flushAt + 1024 * 1024, osmium::memory::Buffer::auto_grow::yes);
    const auto flush = [&](bool always) {
        if (always || buffer.committed() > flushAt) {
            writer(std::move(buffer));
            buffer = osmium::memory::Buffer(flushAt + 1024 * 1024,
                                            osmium::memory::Buffer::auto_grow::yes);
        }
    };
    // Points wander across a region the size of Piemonte, as the nodes of its ways lie.
    std::int32_t x = 76000000;
    std::int32_t y = 450000000;
    for (std::int64_t id = 1; id <= nodes; ++id) {
        {
            osmium::builder::NodeBuilder node(buffer);
            edits.Set(node, id, random);
            x += random.Below(301) - 150;
            y += random.Below(301) - 150;
            node.set_location(osmium::Location(x, y));
            const int kind = random.Below(100);
            if (kind < 1) {
                osmium::builder::TagListBuilder tags(node);
                addresses.Add(tags, random);
            } else if (kind < 4) {
                osmium::builder::TagListBuilder tags(node);
                tags.add_tag("amenity", "bench");
                tags.add_tag("name", StreetName(random));
            }
        }
        buffer.commit();
        flush(false);
    }
    for (std::int64_t id = 1; id <= nodes / 8; ++id) {
        {
            osmium::builder::WayBuilder way(buffer);
            edits.Set(way, id, random);
            {
                osmium::builder::WayNodeListBuilder refs(way);
                const std::int64_t first = 1 + (id - 1) * 8;
                const int count = 4 + random.Below(9);
                for (int i = 0; i < count; ++i) {
                    refs.add_node_ref(std::min<std::int64_t>(nodes, first + random.Below(16)));
                }
            }
            osmium::builder::TagListBuilder tags(way);
            if (random.Below(10) < 7) {
                tags.add_tag("building", "yes");
                if (random.Below(10) < 1) {
                    addresses.Add(tags, random);
                }
            } else {
                tags.add_tag("highway", "residential");
                tags.add_tag("name", StreetName(random));
            }
        }
        buffer.commit();
        flush(false);
    }
    for (std::int64_t id = 1; id <= nodes / 1000; ++id) {
        {
            osmium::builder::RelationBuilder relation(buffer);
            edits.Set(relation, id, random);
            {
                osmium::builder::RelationMemberListBuilder members(relation);
                for (int i = 0; i < 3; ++i) {
                    members.add_member(osmium::item_type::way, 1 + random.Below(nodes / 8 + 1),
                                       "outer");
                }
            }
            osmium::builder::TagListBuilder tags(relation);
            tags.add_tag("type", "multipolygon");
            tags.add_tag("building", "yes");
            if (random.Below(2) == 0) {
                addresses.Add(tags, random);
            }
        }
        buffer.commit();
        flush(false);
    }
    flush(true);
    writer.close();
    return 0;
}

int Time(const char* output, char** argv) {
    const int fd = open(output, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) {
        std::perror(output);
        return 1;
    }
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child < 0) {
        std::perror("ziplo_bench_osm: fork");
        return 1;
    }
    if (child == 0) {
        dup2(fd, 1);
        dup2(fd, 2);
        execv(argv[0], argv);
        std::perror("ziplo_bench_osm: exec");
        _exit(127);
    }
    close(fd);
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) < 0) {
        std::perror("ziplo_bench_osm: wait");
        return 1;
    }
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                       static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    // ru_maxrss is in kilobytes on Linux.
    std::printf("wall_s=%.2f cpu_s=%.2f peak_MB=%.1f exit=%d\n", wall, cpu,
                static_cast<double>(usage.ru_maxrss) / 1024.0,
                WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
    return 0;
}
} // namespace

int main(int argc, char** argv) {
    try {
        if (argc == 4 && std::string(argv[1]) == "make") {
            return Make(argv[2], std::atoll(argv[3]));
        }
        if (argc >= 4 && std::string(argv[1]) == "time") {
            return Time(argv[2], argv + 3);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ziplo_bench_osm: %s\n", e.what());
        return 1;
    }
    std::fputs("usage: ziplo_bench_osm make FILE.osm.pbf NODES\n"
               "       ziplo_bench_osm time OUTPUT PROGRAM ARGS...\n",
               stderr);
    return 2;
}
