#pragma once

#include <QtGlobal>

template <typename T> class FlatSet;
class UserToRoomRelation;
class UserToRoomRelationSet;

/// The USER_TO_ROOM_RELATION table: one row per membership of a user in a room, keyed by the
/// pair. Main thread only; database failures raise DataLayerException.
class UserToRoomRelationDao
{
public:
    virtual ~UserToRoomRelationDao() { }

    /// Replaces the row of the same pair.
    virtual void insertOrReplaceUserToRoomRelation(const UserToRoomRelation& relation) = 0;
    virtual void deleteUserToRoomRelationByUserIdAndRoomId(qint64 userId, qint64 roomId) = 0;
    virtual UserToRoomRelationSet selectUserToRoomRelationsByUserId(qint64 userId) = 0;
    virtual UserToRoomRelationSet selectUserToRoomRelationsByRoomId(qint64 roomId) = 0;
    virtual UserToRoomRelationSet selectUserToRoomRelationsByRoomIds(const FlatSet<qint64>& roomIds)
        = 0;
    virtual UserToRoomRelationSet selectAllUserToRoomRelations() = 0;
    /// The null relation when the user is no member of the room.
    virtual UserToRoomRelation findUserToRoomRelationByUserIdAndRoomId(qint64 userId, qint64 roomId)
        = 0;
    /// The users who share at least one room with the user; always holds the user itself.
    virtual FlatSet<qint64> userIdsByMutualRooms(qint64 userId) = 0;
};
