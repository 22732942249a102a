#pragma once

#include <QString>
#include <QtGlobal>

template <typename T> class FlatSet;

/// What the data of a local data item holds and how it is encoded.
class LocalDataItemDataType
{
public:
    enum Value : qint8 {
        Undefined = 0,
        TextMessagesReadTimestamps = 1,
        StorageCache = 2,
    };

    LocalDataItemDataType() = default;
    LocalDataItemDataType(Value value)
        : m_value(value)
    { }

    Value value() const { return static_cast<Value>(m_value); }

    /// Numbers outside the table are logged and read as Undefined.
    static LocalDataItemDataType fromInt(int value);
    /// False, with a log message and `out` unchanged, for a number outside the table.
    static bool fromInt(int value, LocalDataItemDataType* out);
    /// Built once on the first call, kept until the process ends.
    static const FlatSet<LocalDataItemDataType>& all();

    QString name() const;
    /// The name split into words; not translated.
    QString displayName() const;

    bool operator==(const LocalDataItemDataType& other) const { return m_value == other.m_value; }
    bool operator!=(const LocalDataItemDataType& other) const { return m_value != other.m_value; }
    bool operator<(const LocalDataItemDataType& other) const { return m_value < other.m_value; }

private:
    qint8 m_value = Undefined;
};
