#pragma once

#include <QByteArray>
#include <QtGlobal>

template <typename T> class FlatSet;
class RoomPicture;

/// The ROOM_PICTURE table: at most one picture per stored room. Main thread only; database
/// failures raise DataLayerException.
class RoomPictureDao
{
public:
    virtual ~RoomPictureDao() { }

    virtual void insertOrReplaceRoomPicture(const RoomPicture& roomPicture) = 0;
    virtual void deleteRoomPictureByRoomId(qint64 roomId) = 0;
    /// The null picture when the room has none.
    virtual RoomPicture findRoomPictureByRoomId(qint64 roomId) = 0;
    /// The raw 20-byte SHA-1 over (room id, last-modified time) of the listed rooms' pictures,
    /// 8 bytes little-endian each, in ascending id; ids without a picture add nothing.
    virtual QByteArray roomPicturesChecksumByRoomIds(const FlatSet<qint64>& roomIds) = 0;
    /// -1 when the room has no picture.
    virtual qint64 roomPictureLastModifiedUtcMillisByRoomId(qint64 roomId) = 0;
    virtual qint64 roomPictureCount() = 0;
};
