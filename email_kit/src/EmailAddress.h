#pragma once

#include <QString>

/// A mailbox and the name shown for it; nothing is validated here.
class EmailAddress
{
public:
    EmailAddress() = default;
    EmailAddress(const QString& address, const QString& displayName)
        : m_isNull(false)
        , m_address(address)
        , m_displayName(displayName)
    { }

    bool isNull() const { return m_isNull; }
    QString address() const { return m_address; }
    QString displayName() const { return m_displayName; }

private:
    bool m_isNull = true;
    QString m_address;
    QString m_displayName;
};
