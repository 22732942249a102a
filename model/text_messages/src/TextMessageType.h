#pragma once

#include <QString>
#include <QtGlobal>

template <typename T> class FlatSet;

/// Kind of a text message: a regular message, an issue or a meeting agenda. The numbers are the
/// wire and database form.
class TextMessageType
{
public:
    enum Value : qint16 {
        Regular = 0,
        Issue = 256,
        Meeting = 512,
    };

    TextMessageType() = default;
    TextMessageType(Value value)
        : m_value(value)
    { }

    Value value() const { return static_cast<Value>(m_value); }

    /// Numbers outside the table are logged and read as Regular.
    static TextMessageType fromInt(int value);
    /// Built once on the first call, kept until the process ends.
    static const FlatSet<TextMessageType>& all();

    QString name() const;
    /// The text in the process-wide display language.
    QString displayName() const;

    bool operator==(const TextMessageType& other) const { return m_value == other.m_value; }
    bool operator!=(const TextMessageType& other) const { return m_value != other.m_value; }
    bool operator<(const TextMessageType& other) const { return m_value < other.m_value; }

private:
    qint16 m_value = Regular;
};
