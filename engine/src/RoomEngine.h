#pragma once

#include <QObject>
#include <QtGlobal>

class Room;
class RoomSet;
class RoomType;
class TimeRange;
class UserToRoomRelationSet;
template <typename T> class FlatSet;

/// The rooms: creation with their first memberships, update, deletion and clearing of the
/// chat history with their cascades, and look-ups.
/// Main thread only; a failed check logs one critical line and changes nothing.
class RoomEngine : public QObject
{
public:
    explicit RoomEngine(QObject* parent);

    virtual qint64 nextRoomId() = 0;
    virtual void createRoom(const Room& room, const UserToRoomRelationSet& userToRoomRelations) = 0;
    virtual void createPrivateRoom(qint64 userId, qint64 otherUserId) = 0;
    virtual void updateRoom(const Room& room) = 0;
    virtual void deleteRoomByRoomId(qint64 roomId) = 0;
    virtual void clearChatHistory(qint64 roomId, const TimeRange& timeRange) = 0;
    virtual Room findRoomByRoomId(qint64 roomId) const = 0;
    virtual Room findPrivateRoomByUserIds(qint64 userId, qint64 otherUserId) const = 0;
    virtual RoomSet roomsByRoomIds(const FlatSet<qint64>& roomIds) const = 0;
    virtual RoomSet roomsByUserId(qint64 userId) const = 0;
    virtual RoomSet roomsByUserIdAndRoomType(qint64 userId, const RoomType& roomType) const = 0;
    virtual FlatSet<qint64> roomIdsByUserIdAndRoomType(
        qint64 userId, const RoomType& roomType) const = 0;
    virtual RoomSet allRooms() const = 0;
    virtual bool isUserInRoom(qint64 userId, qint64 roomId) const = 0;
};
