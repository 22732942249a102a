/*
 * Defines the abstract interface through which relations between users and rooms are written and
 * queried. One relation is addressed by a user id together with a room id, while the bulk calls
 * take one of the two. Results come back by value, so callers hold no reference into the
 * implementation.
 */
#pragma once

#include <QObject>
#include <QtGlobal>

// Forward declarations are enough to declare the methods below; code that calls them needs the
// full types, since results are returned by value.
class UserToRoomRelation;
class UserToRoomRelationSet;
template <typename T> class FlatSet;

/// The memberships of users in rooms.
/// Main thread only; a failed check logs one critical line and changes nothing.
class UserToRoomRelationEngine : public QObject
{
public:
    explicit UserToRoomRelationEngine(QObject* parent);

    virtual void createUserToRoomRelation(const UserToRoomRelation& relation) = 0;
    virtual void updateUserToRoomRelation(const UserToRoomRelation& relation) = 0;
    virtual void deleteUserToRoomRelationsByUserId(qint64 userId) = 0;
    virtual void deleteUserToRoomRelationsByRoomId(qint64 roomId) = 0;
    virtual void deleteUserToRoomRelationByUserIdAndRoomId(qint64 userId, qint64 roomId) = 0;
    virtual FlatSet<qint64> roomIdsByUserId(qint64 userId) const = 0;
    virtual FlatSet<qint64> userIdsByRoomId(qint64 roomId) const = 0;
    virtual FlatSet<qint64> userIdsByMutualRooms(qint64 userId) const = 0;
    virtual UserToRoomRelation findUserToRoomRelationByUserIdAndRoomId(
        qint64 userId, qint64 roomId) const = 0;
    virtual UserToRoomRelationSet userToRoomRelationsByRoomIds(
        const FlatSet<qint64>& roomIds) const = 0;
    virtual UserToRoomRelationSet userToRoomRelationsByUserId(qint64 userId) const = 0;
    virtual UserToRoomRelationSet userToRoomRelationsByRoomId(qint64 roomId) const = 0;
    virtual FlatSet<qint64> moderatorUserIdsByRoomId(qint64 roomId) const = 0;
    virtual UserToRoomRelationSet allUserToRoomRelations() const = 0;
};
