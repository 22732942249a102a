/*
 * Constructs, compares and prints rooms. The default constructor makes the null room and the other
 * one a real room; comparison and text output both cover the null flag along with the data.
 */
#include "model/users_rooms/src/Room.h"

#include "foundation/prime/src/ToStringHelper.h"

// The type needs some value even in a null room, so Private is a mere filler here. Test isNull()
// before relying on roomType().
Room::Room()
    : m_isNull(true)
    , m_roomId(0)
    , m_roomType(RoomType::Private)
    , m_createdUtcMillis(0)
    , m_lastModifiedUtcMillis(0)
{ }

Room::Room(qint64 roomId, const RoomType& roomType, const QString& roomName,
    const RoomProperties& properties, qint64 createdUtcMillis, qint64 lastModifiedUtcMillis)
    : m_isNull(false)
    , m_roomId(roomId)
    , m_roomType(roomType)
    , m_roomName(roomName)
    , m_properties(properties)
    , m_createdUtcMillis(createdUtcMillis)
    , m_lastModifiedUtcMillis(lastModifiedUtcMillis)
{ }

bool Room::operator==(const Room& other) const
{
    // Compares the full content, not just the identity: two copies of room 5 with different
    // modification times are unequal. The null flag counts too, so a null room differs from a real
    // one with the same field values.
    return m_isNull == other.m_isNull && m_roomId == other.m_roomId
        && m_roomType == other.m_roomType && m_roomName == other.m_roomName
        && m_properties == other.m_properties && m_createdUtcMillis == other.m_createdUtcMillis
        && m_lastModifiedUtcMillis == other.m_lastModifiedUtcMillis;
}

QString Room::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), m_isNull);
    helper.append(QStringLiteral("m_roomId"), QString::number(m_roomId));
    helper.append(QStringLiteral("m_roomType.name()"), m_roomType.name());
    helper.append(QStringLiteral("m_roomName"), m_roomName);
    helper.append(QStringLiteral("m_properties.toString()"), m_properties.toString());
    helper.append(QStringLiteral("m_createdUtcMillis"), QString::number(m_createdUtcMillis));
    helper.append(
        QStringLiteral("m_lastModifiedUtcMillis"), QString::number(m_lastModifiedUtcMillis));
    return helper.toString();
}
