/*
 * Converts between "HOST:PORT" texts and values. Parsing reports failure through the null value,
 * while isValid() asks for more than not being null: a value built with port 0 is not null and
 * still not valid.
 */
#include "foundation/misc/src/HostPort.h"

#include "foundation/prime/src/Scalars.h"
#include "foundation/prime/src/ToStringHelper.h"

HostPort::HostPort(const QString& host, quint16 port)
    : m_isNull(false)
    , m_host(host)
    , m_port(port)
{ }

bool HostPort::isValid() const { return !m_isNull && !m_host.trimmed().isEmpty() && m_port != 0; }

// Compares the host as text, so case and white space count and no name is resolved.
bool HostPort::operator==(const HostPort& other) const
{
    return m_isNull == other.m_isNull && m_host == other.m_host && m_port == other.m_port;
}

bool HostPort::operator!=(const HostPort& other) const { return !(*this == other); }

HostPort HostPort::fromHostPortString(const QString& text)
{
    // The last colon, because an IPv6 host has colons of its own: "::1:8080" gives host "::1" and
    // port 8080.
    const qsizetype colon = text.lastIndexOf(QLatin1Char(':'));
    if (colon < 0)
        return HostPort();
    const QString host = text.left(colon).trimmed();
    if (host.isEmpty())
        return HostPort();
    quint16 port = 0;
    if (!Scalars::fromString(text.mid(colon + 1).trimmed(), &port, 10))
        return HostPort();
    return HostPort(host, port);
}

QString HostPort::toHostPortString() const
{
    // The null value becomes ":0", which parses back to null because its host is empty.
    return m_host + QLatin1Char(':') + QString::number(m_port);
}

QString HostPort::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), m_isNull);
    helper.append(QStringLiteral("m_host"), m_host);
    helper.append(QStringLiteral("m_port"), QString::number(m_port));
    return helper.toString();
}
