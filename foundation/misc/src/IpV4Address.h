#pragma once

#include <QString>
#include <QtGlobal>

/// A 32-bit IPv4 address (first dotted number in the most significant byte), or the null value.
class IpV4Address
{
public:
    IpV4Address() = default;
    explicit IpV4Address(quint32 value);

    bool isNull() const { return m_isNull; }
    /// 0 for the null value.
    quint32 value() const { return m_value; }
    /// Eight lower-case hexadecimal digits.
    QString toHexString() const;

    /// Parses "a.b.c.d" (white space around it ignored); the null value when that fails.
    static IpV4Address fromDotSeparatedString(const QString& text);
    static QString toDotSeparatedString(quint32 value);

private:
    bool m_isNull = true;
    quint32 m_value = 0;
};
