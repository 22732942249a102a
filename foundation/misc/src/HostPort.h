#pragma once

#include <QString>
#include <QtGlobal>

/// A host (name, IPv4 or IPv6 address, stored unchanged) with a port, or the null value.
/// Callers read m_host and m_port directly.
class HostPort
{
public:
    HostPort() = default;
    HostPort(const QString& host, quint16 port);

    /// Not null, a host that is not blank, and a port other than 0.
    bool isValid() const;

    bool operator==(const HostPort& other) const;
    bool operator!=(const HostPort& other) const;

    /// Splits "HOST:PORT" at the last colon; the null value when that fails.
    static HostPort fromHostPortString(const QString& text);
    QString toHostPortString() const;
    QString toString() const;

    bool m_isNull = true;
    QString m_host;
    quint16 m_port = 0;
};
