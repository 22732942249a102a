#pragma once

#include <QString>

template <typename T> class FlatSet;

/// The kind of a room: private (for a pair of users) or public.
class RoomType
{
public:
    enum Value : qint8 {
        Private = 0,
        Public = 1,
    };

    RoomType(Value value);

    Value value() const { return static_cast<Value>(m_value); }
    static RoomType fromInt(int value);
    QString name() const;
    static const FlatSet<RoomType>& all();

    bool operator==(const RoomType& other) const { return m_value == other.m_value; }
    bool operator!=(const RoomType& other) const { return m_value != other.m_value; }
    bool operator<(const RoomType& other) const { return m_value < other.m_value; }

private:
    qint8 m_value;
};
