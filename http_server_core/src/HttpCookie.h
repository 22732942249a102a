#pragma once

#include <QDateTime>
#include <QString>

/// One cookie, as received in a request or as sent in a "Set-Cookie" header.
class HttpCookie
{
public:
    HttpCookie() = default;
    HttpCookie(const QString& name, const QString& value);

    void setSecure(bool secure) { m_isSecure = secure; }
    void setHttpOnly(bool httpOnly) { m_isHttpOnly = httpOnly; }
    void setMaxAge(qint64 maxAge) { m_maxAge = maxAge; }
    void setPath(const QString& path) { m_path = path; }
    void setExpires(const QDateTime& expires) { m_expires = expires; }
    void setDomain(const QString& domain) { m_domain = domain; }
    void setSameSite(const QString& sameSite) { m_sameSite = sameSite; }

    bool isNull() const { return m_isNull; }
    bool isSecure() const { return m_isSecure; }
    const QString& name() const { return m_name; }
    const QString& value() const { return m_value; }

    /// The value of a "Set-Cookie" header; empty for a null cookie.
    QString toString() const;
    /// The same text with the cookie's value masked, for log lines.
    QString toMaskedString() const;

private:
    QString buildText(const QString& value) const;

    bool m_isNull = true;
    bool m_isSecure = false;
    bool m_isHttpOnly = false;
    qint64 m_maxAge = 0;
    QString m_name;
    QString m_value;
    QString m_path;
    QString m_domain;
    QString m_sameSite;
    QDateTime m_expires;
};
