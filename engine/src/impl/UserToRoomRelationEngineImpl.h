/*
 * Declares a Qt object that answers membership questions in both directions, from a user to rooms
 * and from a room to users, and changes memberships singly or for a whole user or room. Callers
 * reach it through the interface it overrides, and it reports to listeners by signal.
 */
#pragma once

#include "engine/src/UserToRoomRelationEngine.h"

class Engine;
class EngineEvent;
class Storage;

namespace engine_impl {

/// Memberships over the storage's membership table. Main thread only.
class UserToRoomRelationEngineImpl : public UserToRoomRelationEngine
{
    Q_OBJECT

public:
    UserToRoomRelationEngineImpl(Storage* storage, Engine* engine);

    void createUserToRoomRelation(const UserToRoomRelation& relation) override;
    void updateUserToRoomRelation(const UserToRoomRelation& relation) override;
    void deleteUserToRoomRelationsByUserId(qint64 userId) override;
    void deleteUserToRoomRelationsByRoomId(qint64 roomId) override;
    void deleteUserToRoomRelationByUserIdAndRoomId(qint64 userId, qint64 roomId) override;
    FlatSet<qint64> roomIdsByUserId(qint64 userId) const override;
    FlatSet<qint64> userIdsByRoomId(qint64 roomId) const override;
    FlatSet<qint64> userIdsByMutualRooms(qint64 userId) const override;
    UserToRoomRelation findUserToRoomRelationByUserIdAndRoomId(
        qint64 userId, qint64 roomId) const override;
    UserToRoomRelationSet userToRoomRelationsByRoomIds(
        const FlatSet<qint64>& roomIds) const override;
    UserToRoomRelationSet userToRoomRelationsByUserId(qint64 userId) const override;
    UserToRoomRelationSet userToRoomRelationsByRoomId(qint64 roomId) const override;
    FlatSet<qint64> moderatorUserIdsByRoomId(qint64 roomId) const override;
    UserToRoomRelationSet allUserToRoomRelations() const override;

signals:
    // Passed by reference, so a directly connected slot sees the sender's own event object; a
    // queued connection would need a copy and a registered type.
    void engineEvent(const EngineEvent& event);

private:
    // Plain pointers, so destroying this object does not by itself delete what they point to.
    Storage* m_storage;
    Engine* m_engine;
};

} // namespace engine_impl
