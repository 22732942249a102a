#pragma once

#include <QByteArray>

/// Switches the process time zone (TZ) for the life of the object and back afterwards, so that
/// time tests run in UTC, or in a fixed offset zone to prove that a result ignores it.
class UtcTimeZone
{
public:
    explicit UtcTimeZone(const QByteArray& zone = QByteArrayLiteral("UTC"));
    ~UtcTimeZone();
    UtcTimeZone(const UtcTimeZone&) = delete;
    UtcTimeZone& operator=(const UtcTimeZone&) = delete;

private:
    bool m_hadZone;
    QByteArray m_previousZone;
};
