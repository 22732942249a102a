#pragma once

#include <QList>
#include <QString>

/// The kinds of entities that have ids of their own; the storage keys its id counters by the
/// number, so the numbers (with the hole at 4) are fixed.
class EntityType
{
public:
    enum Value : qint8 {
        Unknown = 0,
        User = 1,
        Room = 2,
        TextMessage = 3,
        Attachment = 5,
        LocalDataItem = 6,
    };

    EntityType(Value value);

    Value value() const { return static_cast<Value>(m_value); }
    static EntityType fromInt(int value);
    /// Leaves `out` unchanged and returns false for a number that is no entity type.
    static bool fromInt(int value, EntityType* out);
    QString name() const;
    /// The name cut into words ("Text Message"); not translated.
    QString displayName() const;
    static const QList<EntityType>& all();

    bool operator==(const EntityType& other) const { return m_value == other.m_value; }
    bool operator!=(const EntityType& other) const { return m_value != other.m_value; }
    bool operator<(const EntityType& other) const { return m_value < other.m_value; }

private:
    qint8 m_value;
};
