#pragma once

#include <QByteArray>
#include <QString>

/// One attribute value as raw bytes; binary values (a photo) travel untouched.
class LdapAttributeValue
{
public:
    LdapAttributeValue() = default;
    explicit LdapAttributeValue(const QByteArray& bytes);
    /// Stored as its UTF-8 encoding.
    explicit LdapAttributeValue(const QString& text);

    QByteArray toByteArray() const { return m_bytes; }
    /// The bytes read as UTF-8.
    QString toString() const;

    bool operator==(const LdapAttributeValue& other) const { return m_bytes == other.m_bytes; }
    bool operator!=(const LdapAttributeValue& other) const { return !(*this == other); }

private:
    QByteArray m_bytes;
};
