/*
 * Keeps one reader for the whole process and calls it once per object, in the constructor, so
 * SetNameReader affects only objects created after it.
 */
#include "SystemInfo.h"

#include "program/Error.h"

namespace {
TSystemInfo::NameReader& Reader() {
    static TSystemInfo::NameReader reader;
    return reader;
}
} // namespace

void TSystemInfo::SetNameReader(NameReader reader) {
    Reader() = std::move(reader);
}

RegisteredName TSystemInfo::ReadSystemName() {
    return ReadRegisteredName();
}

TSystemInfo::TSystemInfo(QObject* owner) : QObject(owner) {
    // An empty std::function tests false, which is what sends the call to the system.
    const RegisteredName name = Reader() ? Reader()() : ReadSystemName();
    switch (name.DataType) {
    case RegisteredName::Kind::Text:
        m_regUserName = name.Text;
        break;
    case RegisteredName::Kind::OtherType:
        throw ZiploError(FormatMessage("Invalid data type for '%s'", name.ValueName));
    case RegisteredName::Kind::Missing:
        break;
    }
}
