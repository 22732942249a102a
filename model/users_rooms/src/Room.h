/*
 * Holds the data of one room as a value whose fields are set at construction and then read through
 * const accessors. There are no setters, so a change means building a new Room and assigning it.
 */
#pragma once

#include "model/users_rooms/src/RoomProperties.h"
#include "model/users_rooms/src/RoomType.h"

#include <QString>

/// A place where users talk: a private room of two users or a public room.
class Room
{
public:
    Room();
    // Takes the values as given; even a roomId of 0 makes a room that is not null.
    Room(qint64 roomId, const RoomType& roomType, const QString& roomName,
        const RoomProperties& properties, qint64 createdUtcMillis, qint64 lastModifiedUtcMillis);

    bool isNull() const { return m_isNull; }
    qint64 roomId() const { return m_roomId; }
    // Returned by reference to the member, so copy it if it must outlive this room.
    const RoomType& roomType() const { return m_roomType; }
    const QString& roomName() const { return m_roomName; }
    const RoomProperties& properties() const { return m_properties; }
    qint64 createdUtcMillis() const { return m_createdUtcMillis; }
    qint64 lastModifiedUtcMillis() const { return m_lastModifiedUtcMillis; }

    bool operator==(const Room& other) const;
    bool operator!=(const Room& other) const { return !(*this == other); }
    QString toString() const;

private:
    bool m_isNull;
    qint64 m_roomId;
    RoomType m_roomType;
    QString m_roomName;
    RoomProperties m_properties;
    qint64 m_createdUtcMillis;
    qint64 m_lastModifiedUtcMillis;
};
