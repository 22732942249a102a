#pragma once

#include <QString>

/// One header field of a request, a response or a multipart part.
class HttpHeader
{
public:
    HttpHeader() = default;
    HttpHeader(const QString& name, const QString& value);

    bool isNull() const { return m_isNull; }
    const QString& name() const { return m_name; }
    const QString& value() const { return m_value; }

    /// True when the name or the value holds CR, LF or NUL, or the name is empty or holds
    /// white space or a colon: such a header would let its text start a header of its own on
    /// the wire, so it is never written into a response.
    bool isUnsafeForWire() const;

    /// Log text; the values of headers that carry credentials are masked.
    QString toString() const;

private:
    bool m_isNull = true;
    QString m_name;
    QString m_value;
};
