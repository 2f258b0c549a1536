/*
 * Reads a workbook's zip through libzip and turns its failures into exceptions that can be shown
 * to the user. Both constructors build a libzip source, one over a stream and one over bytes in
 * memory, and pass it to Adopt, which records the size and opens the archive. Open then checks a
 * member's claimed size and encryption before handing out a ZipMember, whose Read counts the bytes
 * that really come out. Operating system read errors become SheetReadError, and faults in the zip
 * itself become SheetError. A member reads through the archive's handle, so the archive has to
 * outlive the reading.
 */
#include "ZipArchive.h"

#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include <io.h>
#define ZIPLO_DUP _dup
#define ZIPLO_FDOPEN _fdopen
#define ZIPLO_CLOSE _close
#else
#include <unistd.h>
#define ZIPLO_DUP dup
#define ZIPLO_FDOPEN fdopen
#define ZIPLO_CLOSE close
#endif

namespace ziplo {

namespace {
// Rounds up, so that a size just past a bound does not read as the bound itself: 1048576 bytes
// give "1 MB", 1048577 give "2 MB".
std::string Megabytes(std::uint64_t bytes) {
    return std::to_string((bytes + (1u << 20) - 1) >> 20) + " MB";
}

// Never returns, which lets callers go on after a failed check without a return of their own.
// Codes without a case of their own get libzip's text.
[[noreturn]] void RefuseZip(int code) {
    switch (code) {
    case ZIP_ER_NOZIP:
        throw SheetError("it is no zip file, or one cut short");
    case ZIP_ER_INCONS:
        throw SheetError("its zip is damaged (its directory does not agree with its contents)");
    case ZIP_ER_READ:
    case ZIP_ER_SEEK:
        throw SheetReadError("read error: " + std::string(std::strerror(errno)));
    case ZIP_ER_MEMORY:
        throw SheetError("its zip directory is too large to read");
    default:
        break;
    }
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    // Copied before zip_error_fini, which may release the text the error holds.
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    throw SheetError("its zip cannot be read (" + text + ")");
}
} // namespace

ZipMember::ZipMember(zip_file* file, std::string name, std::uint64_t declared, std::uint64_t limit)
    : m_file(file), m_name(std::move(name)), m_declared(declared), m_limit(limit) {
}

ZipMember::~ZipMember() {
    zip_fclose(m_file);
}

// The bound applies to bytes delivered, whatever the entry declares. With a bound of 100 and 100
// bytes already read, left is 1: a result of 0 is the true end, while one more byte makes 101 and
// throws. libzip compares the CRC when it reaches the end, so a caller that stops early has not
// had the checksum tested.
std::size_t ZipMember::Read(char* into, std::size_t room) {
    // One byte past the bound is asked for, so that a member that goes on is told at once.
    const std::uint64_t left = m_limit - m_inflated + 1;
    const zip_int64_t got = zip_fread(m_file, into, room < left ? room : left);
    if (got < 0) {
        const int code = zip_error_code_zip(zip_file_get_error(m_file));
        if (code == ZIP_ER_CRC) {
            throw SheetError(m_name + " is damaged (its checksum does not match)");
        }
        if (code == ZIP_ER_READ || code == ZIP_ER_SEEK) {
            throw SheetReadError("read error in " + m_name);
        }
        if (code == ZIP_ER_EOF || code == ZIP_ER_INCONS || code == ZIP_ER_COMPRESSED_DATA) {
            throw SheetError(m_name + " is cut short or damaged");
        }
        throw SheetError(m_name + " cannot be read (" +
                         zip_error_strerror(zip_file_get_error(m_file)) + ")");
    }
    m_inflated += static_cast<std::uint64_t>(got);
    if (m_inflated > m_limit) {
        throw SheetError(m_name + " inflates to more than " + Megabytes(m_limit) +
                         ", far more than a spreadsheet of this size holds: it is no list (a zip "
                         "bomb?)");
    }
    return static_cast<std::size_t>(got);
}

ZipArchive::ZipArchive(std::FILE* file) {
    // libzip closes the stream it is given: it gets a handle of its own on the same file.
    std::fflush(file);
    // The duplicate can be closed on its own, but it shares one file position with the caller's
    // descriptor, so reading the zip moves the caller's position too.
    const int fd = ZIPLO_DUP(fileno(file));
    std::FILE* own = fd < 0 ? nullptr : ZIPLO_FDOPEN(fd, "rb");
    if (own == nullptr) {
        if (fd >= 0) {
            // No stream took the descriptor over, so it is still this constructor's to close.
            ZIPLO_CLOSE(fd);
        }
        throw SheetReadError("read error: " + std::string(std::strerror(errno)));
    }
    zip_error_t error;
    zip_error_init(&error);
    // From offset 0, with length -1 for everything up to the end of the file.
    zip_source_t* source = zip_source_filep_create(own, 0, -1, &error);
    if (source == nullptr) {
        // libzip takes the stream over only on success; after a failure it is closed here, and the
        // descriptor with it.
        std::fclose(own);
        const int code = zip_error_code_zip(&error);
        zip_error_fini(&error);
        RefuseZip(code);
    }
    zip_error_fini(&error);
    Adopt(source);
}

ZipArchive::ZipArchive(std::string bytes) : m_bytes(std::move(bytes)) {
    zip_error_t error;
    zip_error_init(&error);
    // The 0 tells libzip not to free the buffer. It reads straight from m_bytes, which therefore
    // must not change while the archive is open; the destructor discards the zip before the
    // members are destroyed.
    zip_source_t* source = zip_source_buffer_create(m_bytes.data(), m_bytes.size(), 0, &error);
    zip_error_fini(&error);
    if (source == nullptr) {
        RefuseZip(ZIP_ER_MEMORY);
    }
    Adopt(source);
}

// Takes ownership of the source. The parameter is a void pointer so that the header need not
// include zip.h.
void ZipArchive::Adopt(void* opaque) {
    auto* source = static_cast<zip_source_t*>(opaque);
    zip_stat_t stat;
    zip_stat_init(&stat);
    // The size of the whole zip, which Open uses for its bound. It stays 0 when the source cannot
    // tell it.
    if (zip_source_stat(source, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE) != 0) {
        m_size = stat.size;
    }
    zip_error_t error;
    zip_error_init(&error);
    m_zip = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (m_zip == nullptr) {
        // A failed open leaves the source with the caller; after a successful one it belongs to
        // m_zip and must not be freed here.
        zip_source_free(source);
        const int code = zip_error_code_zip(&error);
        zip_error_fini(&error);
        RefuseZip(code);
    }
    zip_error_fini(&error);
}

ZipArchive::~ZipArchive() {
    if (m_zip != nullptr) {
        // Closes without writing anything, and releases the source along with the archive.
        zip_discard(m_zip);
    }
}

bool ZipArchive::Has(std::string_view name) const {
    // The name is compared byte for byte, letter case included. The copy supplies the NUL that a
    // string_view need not have.
    return zip_name_locate(m_zip, std::string(name).c_str(), ZIP_FL_ENC_RAW) >= 0;
}

std::unique_ptr<ZipMember> ZipArchive::Open(std::string_view name, std::uint64_t limit) const {
    const std::string text(name);
    const zip_int64_t index = zip_name_locate(m_zip, text.c_str(), ZIP_FL_ENC_RAW);
    if (index < 0) {
        throw SheetError("the workbook lacks its part " + text);
    }
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(m_zip, static_cast<zip_uint64_t>(index), 0, &stat) != 0) {
        RefuseZip(zip_error_code_zip(zip_get_error(m_zip)));
    }
    // The caller can lower the bound set by the file's size but not raise it.
    limit = std::min(limit, SheetLimits::InflateLimit(m_size));
    // An entry that gives no size counts as 0 and passes the check below; Read still holds it to
    // the bound.
    const std::uint64_t declared = (stat.valid & ZIP_STAT_SIZE) != 0 ? stat.size : 0;
    if (declared > limit) {
        throw SheetError(text + " claims " + Megabytes(declared) +
                         ", far more than a spreadsheet of this size holds: it is no list (a "
                         "zip bomb?)");
    }
    // Tested before opening, so that a locked workbook gets its own message and not a general
    // libzip error.
    if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) != 0 && stat.encryption_method != ZIP_EM_NONE) {
        throw SheetError("the workbook is locked by a password");
    }
    zip_file_t* file = zip_fopen_index(m_zip, static_cast<zip_uint64_t>(index), 0);
    if (file == nullptr) {
        const int code = zip_error_code_zip(zip_get_error(m_zip));
        if (code == ZIP_ER_COMPNOTSUPP) {
            throw SheetError(text + " is compressed in a way ZIPLO does not read");
        }
        RefuseZip(code);
    }
    // The ZipMember owns file from here on and closes it in its destructor.
    return std::make_unique<ZipMember>(file, text, declared, limit);
}

} // namespace ziplo
