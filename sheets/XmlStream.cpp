/*
 * Feeds a zip member to expat in chunks and passes the events to a handler through static
 * callbacks that get the stream as their user data. Step alternates between resuming a suspended
 * parser and reading the next chunk. Exceptions must not cross expat's C code, so the callbacks
 * hand them to Fail, which stores the first, and Step throws it once expat has returned. Each
 * event also resets the count of bytes that bounds a single token.
 */
#include "XmlStream.h"

#include <expat.h>

#include <cstring>

namespace ziplo {

namespace {
// Namespace and local name are told apart by this byte, which no name holds.
constexpr char NameSeparator = '\x01';
constexpr int ChunkSize = 64 * 1024;

// Expat joins namespace and local name with the separator, and gives a name without a namespace
// bare; Space is then empty. The views look into expat's string and last only for the callback.
XmlName SplitName(const char* name) {
    const std::string_view text(name);
    const std::size_t cut = text.rfind(NameSeparator);
    if (cut == std::string_view::npos) {
        return {{}, text};
    }
    return {text.substr(0, cut), text.substr(cut + 1)};
}
} // namespace

const char* Attribute(const char** attributes, std::string_view local) {
    // The array holds pairs, so the step is two and the nullptr stands where a name would.
    for (const char** a = attributes; *a != nullptr; a += 2) {
        if (SplitName(a[0]).Local == local) {
            return a[1];
        }
    }
    return nullptr;
}

XmlStream::XmlStream(std::unique_ptr<ZipMember> member, XmlHandler& handler)
    : m_member(std::move(member)), m_handler(handler),
      m_parser(XML_ParserCreateNS(nullptr, NameSeparator)) {
    if (m_parser == nullptr) {
        throw std::bad_alloc();
    }
    XML_SetUserData(m_parser, this);
    XML_SetElementHandler(m_parser, &XmlStream::OnStart, &XmlStream::OnEnd);
    XML_SetCharacterDataHandler(m_parser, &XmlStream::OnText);
    // Whatever else is read (comments, processing instructions) still counts as progress, so
    // that only one overlong token trips the bound.
    XML_SetDefaultHandlerExpand(m_parser, &XmlStream::OnOther);
    XML_SetStartDoctypeDeclHandler(m_parser, &XmlStream::OnDoctype);
    XML_SetParamEntityParsing(m_parser, XML_PARAM_ENTITY_PARSING_NEVER);
}

XmlStream::~XmlStream() {
    XML_ParserFree(m_parser);
}

void XmlStream::Event() {
    m_sinceEvent = 0;
}

void XmlStream::OnStart(void* self, const char* name, const char** attributes) {
    auto* s = static_cast<XmlStream*>(self);
    s->Event();
    // Counted before the handler is called, so an element that is too deep never reaches it.
    if (++s->m_depth > SheetLimits::XmlDepth) {
        s->Fail(std::make_exception_ptr(
            SheetError(s->m_member->Name() + " nests its elements more than " +
                       std::to_string(SheetLimits::XmlDepth) + " deep")));
        return;
    }
    try {
        s->m_handler.Start(SplitName(name), attributes);
    } catch (...) {
        s->Fail(std::current_exception());
    }
}

void XmlStream::OnEnd(void* self, const char* name) {
    auto* s = static_cast<XmlStream*>(self);
    s->Event();
    --s->m_depth;
    try {
        s->m_handler.End(SplitName(name));
    } catch (...) {
        s->Fail(std::current_exception());
    }
}

void XmlStream::OnText(void* self, const char* text, int length) {
    auto* s = static_cast<XmlStream*>(self);
    s->Event();
    try {
        s->m_handler.Text({text, static_cast<std::size_t>(length)});
    } catch (...) {
        s->Fail(std::current_exception());
    }
}

void XmlStream::OnOther(void* self, const char*, int) {
    static_cast<XmlStream*>(self)->Event();
}

void XmlStream::OnDoctype(void* self, const char*, const char*, const char*, int) {
    auto* s = static_cast<XmlStream*>(self);
    s->Fail(std::make_exception_ptr(
        SheetError(s->m_member->Name() +
                   " declares a document type, with entities that no spreadsheet uses: it is "
                   "refused unread (no entity is expanded, nothing is fetched)")));
}

void XmlStream::Pause() {
    // After a failure the parser is already stopped for good, and must not be asked for a stop it
    // could resume from.
    if (!m_error) {
        XML_StopParser(m_parser, XML_TRUE);
    }
}

void XmlStream::Fail(std::exception_ptr error) {
    // Expat may still make a few callbacks after a stop. The first error is the cause, so later
    // ones are ignored.
    if (m_error) {
        return;
    }
    m_error = std::move(error);
    const XML_ParsingStatus status = [this] {
        XML_ParsingStatus s;
        XML_GetParsingStatus(m_parser, &s);
        return s;
    }();
    if (status.parsing == XML_PARSING || status.parsing == XML_SUSPENDED) {
        XML_StopParser(m_parser, XML_FALSE);
    }
}

void XmlStream::Throw() {
    // Checked first, because a stop made by Fail appears in expat's own code only as an abort,
    // which says nothing of the cause.
    if (m_error) {
        std::rethrow_exception(m_error);
    }
    const XML_Error code = XML_GetErrorCode(m_parser);
    const std::string where = " (line " + std::to_string(XML_GetCurrentLineNumber(m_parser)) + ")";
    if (code == XML_ERROR_NO_ELEMENTS || code == XML_ERROR_UNCLOSED_TOKEN ||
        code == XML_ERROR_UNCLOSED_CDATA_SECTION || code == XML_ERROR_PARTIAL_CHAR) {
        throw SheetError(m_member->Name() + " is cut short" + where);
    }
    if (code == XML_ERROR_AMPLIFICATION_LIMIT_BREACH || code == XML_ERROR_UNDEFINED_ENTITY ||
        code == XML_ERROR_EXTERNAL_ENTITY_HANDLING) {
        throw SheetError(m_member->Name() + " uses entities that no spreadsheet uses" + where);
    }
    throw SheetError(m_member->Name() + " is not well-formed XML: " + XML_ErrorString(code) +
                     where);
}

bool XmlStream::Step() {
    for (;;) {
        XML_Status status;
        // One chunk can hold many rows, so what is left of it is parsed before more is read. This
        // also comes before the test of m_final, or rows in the last bytes would be lost.
        if (m_suspended) {
            m_suspended = false;
            status = XML_ResumeParser(m_parser);
        } else if (m_final) {
            return false;
        } else {
            void* buffer = XML_GetBuffer(m_parser, ChunkSize);
            if (buffer == nullptr) {
                throw std::bad_alloc();
            }
            const std::size_t got = m_member->Read(static_cast<char*>(buffer), ChunkSize);
            // Added before parsing, so an event in this chunk sets the count back to 0. Only
            // chunks in a row without an event add up: 16 of them make 1 MB.
            m_sinceEvent += got;
            // An empty read marks the end. Expat is still called once more, with no bytes, so that
            // it reports a document left incomplete.
            m_final = got == 0;
            status = XML_ParseBuffer(m_parser, static_cast<int>(got), m_final);
        }
        if (status == XML_STATUS_ERROR || m_error) {
            Throw();
        }
        if (m_sinceEvent > SheetLimits::XmlToken) {
            throw SheetError(m_member->Name() + " holds an XML tag or comment longer than " +
                             std::to_string(SheetLimits::XmlToken >> 20) +
                             " MB, which no spreadsheet writes");
        }
        if (status == XML_STATUS_SUSPENDED) {
            m_suspended = true;
            return true;
        }
    }
}

} // namespace ziplo
