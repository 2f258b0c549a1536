#pragma once

#include <QObject>

#include <functional>
#include <string>

// What one read of the registered user name found: the name of the value read, and whether it
// was missing, held text, or held something else.
struct RegisteredName {
    enum class Kind { Missing, Text, OtherType };
    std::string ValueName;
    Kind DataType = Kind::Missing;
    std::string Text; // cp1252
};

// Facts about the computer; only the registered user name is needed, read once at creation.
class TSystemInfo : public QObject {
    Q_OBJECT
public:
    // Throws ZiploError "Invalid data type for '<value>'" when the value is not text.
    explicit TSystemInfo(QObject* owner);

    // cp1252; empty when none is found.
    const std::string& RegUserName() const { return m_regUserName; }

    // Where the name comes from: the system (Windows registry, or the account's full name from
    // the password database) unless tests put their own reader in. An empty one restores it.
    using NameReader = std::function<RegisteredName()>;
    static void SetNameReader(NameReader reader);
    static RegisteredName ReadSystemName();

private:
    std::string m_regUserName;
};
