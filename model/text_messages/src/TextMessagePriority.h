#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

/// Priority of a text message; a smaller number is a higher priority.
class TextMessagePriority
{
public:
    enum Value : qint8 {
        Blocker = 0,
        Critical = 1,
        High = 2,
        Normal = 3,
        Low = 4,
        Trivial = 5,
    };

    TextMessagePriority() = default;
    TextMessagePriority(Value value)
        : m_value(value)
    { }

    Value value() const { return static_cast<Value>(m_value); }

    /// Numbers outside the table are logged and read as Normal.
    static TextMessagePriority fromInt(int value);
    /// Built once on the first call, kept until the process ends.
    static const QList<TextMessagePriority>& all();

    QString name() const;
    /// The text in the process-wide display language.
    QString displayName() const;
    QString toString() const;

    bool isEqualOrHigherThan(TextMessagePriority other) const { return m_value <= other.m_value; }

    bool operator==(const TextMessagePriority& other) const { return m_value == other.m_value; }
    bool operator!=(const TextMessagePriority& other) const { return m_value != other.m_value; }
    bool operator<(const TextMessagePriority& other) const { return m_value < other.m_value; }

private:
    qint8 m_value = Normal;
};
