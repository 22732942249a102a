/*
 * Holds a room's image bytes with their property record and two UTC millisecond times as one
 * value. The accessors only read, so a change means assigning another object over this one.
 */
#pragma once

#include "model/users_rooms/src/RoomPictureProperties.h"

#include <QByteArray>
#include <QString>

/// The image of one room, keyed by the room id.
class RoomPicture
{
public:
    RoomPicture();
    RoomPicture(qint64 roomId, const QByteArray& imageData, const RoomPictureProperties& properties,
        qint64 createdUtcMillis, qint64 lastModifiedUtcMillis);

    bool isNull() const { return m_isNull; }
    qint64 roomId() const { return m_roomId; }
    const QByteArray& imageData() const { return m_imageData; }
    const RoomPictureProperties& properties() const { return m_properties; }
    qint64 createdUtcMillis() const { return m_createdUtcMillis; }
    qint64 lastModifiedUtcMillis() const { return m_lastModifiedUtcMillis; }

    /// The image shows only as its size.
    QString toString() const;

private:
    // The plain fields have no initialisers here, so both constructors must set this flag, the id
    // and the two times.
    bool m_isNull;
    qint64 m_roomId;
    QByteArray m_imageData;
    RoomPictureProperties m_properties;
    qint64 m_createdUtcMillis;
    qint64 m_lastModifiedUtcMillis;
};
