/*
 * Formats a cookie as Set-Cookie text. toString() and toMaskedString() share buildText() and
 * differ only in the value they pass, so the attributes are the same in both. Attributes left at
 * their defaults are omitted.
 */
#include "http_server_core/src/HttpCookie.h"

#include <QLocale>

HttpCookie::HttpCookie(const QString& name, const QString& value)
    : m_isNull(false)
    , m_name(name)
    , m_value(value)
{ }

QString HttpCookie::toString() const { return buildText(m_value); }

QString HttpCookie::toMaskedString() const
{
    // An empty value stays empty, so a log still shows that there was nothing to mask.
    return buildText(m_value.isEmpty() ? m_value : QStringLiteral("***"));
}

QString HttpCookie::buildText(const QString& value) const
{
    if (m_isNull) {
        return QString();
    }
    QString text = m_name + u'=' + value + u';';
    if (!m_path.isEmpty()) {
        text += QStringLiteral("Path=") + m_path + u';';
    }
    if (!m_expires.isNull() && m_expires.isValid()) {
        // A fixed locale keeps day and month names English on every system. The time is not
        // converted before GMT is added, so it must already be in UTC.
        static const QLocale english(QLocale::English, QLocale::UnitedKingdom);
        text += QStringLiteral("Expires=")
            + english.toString(m_expires, QStringLiteral("ddd, dd MMM yyyy hh:mm:ss"))
            + QStringLiteral(" GMT;");
    }
    if (!m_domain.isEmpty()) {
        text += QStringLiteral("Domain=") + m_domain + u';';
    }
    // Zero means not set; a negative age is written.
    if (m_maxAge != 0) {
        text += QStringLiteral("Max-Age=") + QString::number(m_maxAge) + u';';
    }
    if (m_isSecure) {
        text += QStringLiteral("Secure;");
    }
    if (m_isHttpOnly) {
        text += QStringLiteral("HttpOnly;");
    }
    if (!m_sameSite.isEmpty()) {
        text += QStringLiteral("SameSite=") + m_sameSite + u';';
    }
    return text;
}
