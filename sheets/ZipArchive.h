#pragma once

// A workbook's zip, through libzip: its members read as they inflate, each stopped at the bound
// SheetLimits sets by the whole file's size, and checked against its CRC at its end.

#include "Sheet.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

struct zip;
struct zip_file;

namespace ziplo {

class ZipArchive;

// One member being read.
class ZipMember {
public:
    ZipMember(zip_file* file, std::string name, std::uint64_t declared, std::uint64_t limit);
    ~ZipMember();
    ZipMember(const ZipMember&) = delete;
    ZipMember& operator=(const ZipMember&) = delete;

    // Fills up to room bytes; 0 at the member's end. Throws SheetError for a member that
    // inflates past its bound, is damaged or cut short.
    std::size_t Read(char* into, std::size_t room);

    const std::string& Name() const { return m_name; }
    std::uint64_t Inflated() const { return m_inflated; }
    // The size its entry gives (a file may lie about it: the bound holds all the same).
    std::uint64_t Declared() const { return m_declared; }

private:
    zip_file* m_file;
    std::string m_name;
    std::uint64_t m_declared;
    std::uint64_t m_limit;
    std::uint64_t m_inflated = 0;
};

class ZipArchive {
public:
    // The zip in a file the caller keeps open (read through a handle of its own), or in bytes.
    // Throws SheetError when it is no zip or a damaged one.
    explicit ZipArchive(std::FILE* file);
    explicit ZipArchive(std::string bytes);
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    bool Has(std::string_view name) const;
    // The member of that name, bounded by the file's size or by limit where that is lower.
    // Throws SheetError when there is none, or it claims more than its bound.
    std::unique_ptr<ZipMember> Open(std::string_view name,
                                    std::uint64_t limit = ~std::uint64_t{0}) const;

    std::uint64_t Size() const { return m_size; }

private:
    void Adopt(void* source);

    std::string m_bytes;
    zip* m_zip = nullptr;
    std::uint64_t m_size = 0;
};

} // namespace ziplo
