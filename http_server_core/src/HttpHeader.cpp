/*
 * Holds one header field, tells whether it may be written to the wire and gives its log form. The
 * wire check looks at the raw name and value, while the log form hides credentials. Neither
 * changes the stored text.
 */
#include "http_server_core/src/HttpHeader.h"

namespace {

bool holdsLineBreakOrNul(const QString& text)
{
    for (const QChar c : text) {
        if (c == u'\r' || c == u'\n' || c == u'\0') {
            return true;
        }
    }
    return false;
}

// Headers whose values are credentials: session cookies and authorization secrets.
bool isCredentialHeader(const QString& name)
{
    // Entries must be lower case, because the name is lowered before the lookup.
    static const QStringList names
        = { QStringLiteral("authorization"), QStringLiteral("proxy-authorization"),
              QStringLiteral("cookie"), QStringLiteral("set-cookie") };
    return names.contains(name.toLower());
}

} // namespace

HttpHeader::HttpHeader(const QString& name, const QString& value)
    : m_isNull(false)
    , m_name(name)
    , m_value(value)
{ }

bool HttpHeader::isUnsafeForWire() const
{
    // Only the name must be non-empty; an empty value passes, as do spaces and colons inside a
    // value.
    if (m_name.isEmpty() || holdsLineBreakOrNul(m_name) || holdsLineBreakOrNul(m_value)) {
        return true;
    }
    for (const QChar c : m_name) {
        if (c.isSpace() || c == u':') {
            return true;
        }
    }
    return false;
}

QString HttpHeader::toString() const
{
    if (m_isNull) {
        return QStringLiteral("HttpHeader[Null]");
    }
    // An empty credential is shown as empty, not as masked.
    const QString value
        = isCredentialHeader(m_name) && !m_value.isEmpty() ? QStringLiteral("***") : m_value;
    return QStringLiteral("HttpHeader[") + m_name + QStringLiteral(": ") + value
        + QStringLiteral("]");
}
