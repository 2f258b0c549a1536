#pragma once

// A part of a workbook parsed by expat as it inflates, its events handed to a handler, and
// stopped whenever the handler has what it wanted (a row) so that the rest waits in the zip.
// Spreadsheets never declare a document type: one that does (entities, the "billion laughs", an
// external entity that would be fetched) is refused before any entity is read, and so is a tag
// longer than SheetLimits::XmlToken or nested deeper than SheetLimits::XmlDepth.

#include "ZipArchive.h"

#include <exception>
#include <string>
#include <string_view>

struct XML_ParserStruct;

namespace ziplo {

// An element's name: its namespace and its local name, both as the file gives them.
struct XmlName {
    std::string_view Space;
    std::string_view Local;
};

class XmlHandler {
public:
    virtual ~XmlHandler() = default;
    // attributes: name, value, name, value..., then nullptr, names as "namespace local" or
    // "local".
    virtual void Start(const XmlName& name, const char** attributes) = 0;
    virtual void End(const XmlName& name) = 0;
    virtual void Text(std::string_view text) = 0;
};

// The value of the attribute of that local name (its namespace not looked at); nullptr when
// absent.
const char* Attribute(const char** attributes, std::string_view local);

class XmlStream {
public:
    XmlStream(std::unique_ptr<ZipMember> member, XmlHandler& handler);
    ~XmlStream();
    XmlStream(const XmlStream&) = delete;
    XmlStream& operator=(const XmlStream&) = delete;

    // Parses until the handler calls Pause, or to the end of the part; false at the end.
    // Throws SheetError for XML that is not well-formed or breaks a bound, and what a handler
    // threw (through Fail).
    bool Step();
    // From a handler: stop after this event.
    void Pause();
    // From a handler: stop at once; Step throws error.
    void Fail(std::exception_ptr error);

    const ZipMember& Member() const { return *m_member; }

private:
    static void OnStart(void* self, const char* name, const char** attributes);
    static void OnEnd(void* self, const char* name);
    static void OnText(void* self, const char* text, int length);
    static void OnOther(void* self, const char*, int);
    static void OnDoctype(void* self, const char*, const char*, const char*, int);
    void Event();
    [[noreturn]] void Throw();

    std::unique_ptr<ZipMember> m_member;
    XmlHandler& m_handler;
    XML_ParserStruct* m_parser;
    bool m_suspended = false;
    bool m_final = false;         // the last bytes were handed to the parser
    std::size_t m_sinceEvent = 0; // bytes fed since the parser last told of something
    std::size_t m_depth = 0;
    std::exception_ptr m_error;
};

} // namespace ziplo
