#pragma once

#include "platform/RegisteredUser.h"

#include <QObject>

#include <functional>
#include <string>

// Facts about the computer; only the registered user name is needed, read once at creation.
class TSystemInfo : public QObject {
    Q_OBJECT
public:
    // Throws ZiploError "Invalid data type for '<value>'" when the value is not text.
    explicit TSystemInfo(QObject* owner);

    // cp1252; empty when none is found.
    const std::string& RegUserName() const { return m_regUserName; }

    // Where the name comes from: the system (ReadRegisteredName) unless tests put their own
    // reader in. An empty one restores it.
    using NameReader = std::function<RegisteredName()>;
    static void SetNameReader(NameReader reader);
    static RegisteredName ReadSystemName();

private:
    std::string m_regUserName;
};
