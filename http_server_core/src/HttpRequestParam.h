/*
 * Carries a name and a value with a null flag, so that a failed look-up can be told from a
 * parameter whose value is empty.
 */
#pragma once

#include <QString>

/// One query or form parameter.
class HttpRequestParam
{
public:
    HttpRequestParam() = default;
    HttpRequestParam(const QString& name, const QString& value);

    bool isNull() const { return m_isNull; }
    const QString& name() const { return m_name; }
    const QString& value() const { return m_value; }

private:
    bool m_isNull = true;
    QString m_name;
    QString m_value;
};
