#include "permissions/src/RoomDisplayNameHash.h"

QString RoomDisplayNameHash::value(qint64 roomId, qint64 userId) const
{
    const auto room = m_names.constFind(roomId);
    if (room == m_names.cend())
        return QString();
    return room->value(userId);
}

void RoomDisplayNameHash::insert(qint64 roomId, qint64 userId, const QString& name)
{
    // An empty composed name must still read as cached, so it is never stored as null.
    m_names[roomId].insert(userId, name.isNull() ? QStringLiteral("") : name);
}

void RoomDisplayNameHash::removeByRoomId(qint64 roomId) { m_names.remove(roomId); }
