/*
 * Abstract interface to the pictures of rooms, each addressed by its room id.
 */
#pragma once

#include <QByteArray>
#include <QObject>
#include <QtGlobal>

// Forward declarations are enough here, even for RoomPicture returned by value; code that calls or
// implements such a method needs the full definition.
class RoomPicture;
class RoomPictureProperties;
template <typename T> class FlatSet;

/// The rooms' pictures.
/// Main thread only; a failed check logs one critical line and changes nothing.
class RoomPictureEngine : public QObject
{
public:
    explicit RoomPictureEngine(QObject* parent);

    virtual void createOrUpdateRoomPicture(
        qint64 roomId, const QByteArray& imageData, const RoomPictureProperties& properties)
        = 0;
    // Takes the picture as one object, where the overload above takes room id, image bytes and
    // properties apart.
    virtual void createOrUpdateRoomPicture(const RoomPicture& roomPicture) = 0;
    virtual void deleteRoomPictureByRoomId(qint64 roomId) = 0;
    virtual RoomPicture findRoomPictureByRoomId(qint64 roomId) const = 0;
    virtual QByteArray roomPicturesChecksumByRoomIds(const FlatSet<qint64>& roomIds) const = 0;
    virtual qint64 roomPictureLastModifiedUtcMillisByRoomId(qint64 roomId) const = 0;
    virtual qint64 roomPictureCount() const = 0;
};
