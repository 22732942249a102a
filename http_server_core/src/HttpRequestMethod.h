#pragma once

#include <QString>

/// The method of a request.
class HttpRequestMethod
{
public:
    enum Value { Get, Head, Post, Put, Delete, Connect, Options, Trace, Patch };

    HttpRequestMethod(Value value) // NOLINT(google-explicit-constructor): used like the enum
        : m_value(value)
    { }

    Value value() const { return m_value; }
    operator Value() const { return m_value; } // NOLINT(google-explicit-constructor)
    bool operator==(const HttpRequestMethod& other) const { return m_value == other.m_value; }
    bool operator!=(const HttpRequestMethod& other) const { return m_value != other.m_value; }

    /// Case-insensitive; leaves *out untouched when the name is unknown.
    static bool fromName(const QString& name, HttpRequestMethod* out);
    /// The upper-case name as it stands in a request line.
    QString name() const;

private:
    Value m_value;
};
