#pragma once

#include <QList>
#include <QString>

/// The severity of a log event; lower is more severe. A configured severity lets through
/// every event whose value is less than or equal to it.
class LogSeverity
{
public:
    enum Value : qint32 {
        Fatal = 0,
        Critical = 1,
        Warning = 2,
        Info = 3,
        Debug = 4,
    };

    LogSeverity(Value value)
        : m_value(value)
    { }

    /// 0 to 4 give that severity; anything else logs "Unexpected value:" and gives Debug.
    static LogSeverity fromInt(int value);
    static const QList<LogSeverity>& all();

    Value value() const { return m_value; }
    QString name() const;

    bool operator==(const LogSeverity& other) const { return m_value == other.m_value; }
    bool operator!=(const LogSeverity& other) const { return m_value != other.m_value; }

private:
    Value m_value;
};
