/*
 * Collects the users, rooms and memberships one user has to know about and sums them up in a chart
 * of ids and last-modified times. build() picks the rooms, lets users() pick the users, and then
 * fetches the memberships of exactly the picked rooms. The two choices are independent: an
 * administrator's master chart holds all users but just his own rooms.
 */
#include "permissions/src/UsersToRoomsChartBuilder.h"

#include "engine/src/Engine.h"
#include "engine/src/EngineError.h"
#include "engine/src/RoomEngine.h"
#include "engine/src/TextMessageEngine.h"
#include "engine/src/UserEngine.h"
#include "engine/src/UserToRoomRelationEngine.h"
#include "model/users_rooms/src/EntityIdToLastModifiedMap.h"
#include "model/users_rooms/src/Room.h"
#include "model/users_rooms/src/RoomSet.h"
#include "model/users_rooms/src/User.h"
#include "model/users_rooms/src/UserToRoomRelationSet.h"
#include "serialization/src/FlatSet.h"

#include <QList>

// The engine is borrowed, not owned, and has to outlive the builder.
UsersToRoomsChartBuilder::UsersToRoomsChartBuilder(qint64 targetUserId, Engine* engine)
    : m_targetUserId(targetUserId)
    , m_engine(engine)
{ }

UserSet UsersToRoomsChartBuilder::users(bool master) const
{
    UserEngine* userEngine = m_engine->userEngine();
    const User targetUser = userEngine->findUserByUserId(m_targetUserId);
    UserSet result;
    // An unknown target is no administrator either, so he takes this branch and, having no rooms,
    // gets an empty result.
    if (master && !targetUser.isAdmin()) {
        // Authors count as well: a former member's messages still show his name in the room.
        UserToRoomRelationEngine* relationEngine = m_engine->userToRoomRelationEngine();
        const FlatSet<qint64> roomIds = relationEngine->roomIdsByUserId(m_targetUserId);
        QList<qint64> userIds;
        for (const qint64 roomId : roomIds.list())
            userIds.append(relationEngine->userIdsByRoomId(roomId).list());
        for (const qint64 roomId : roomIds.list()) {
            userIds.append(
                m_engine->textMessageEngine()->userIdsWhoCreatedTextMessagesInRoom(roomId).list());
        }
        // The list can repeat an id, once per shared room and again for an author who is still a
        // member.
        result = userEngine->usersByUserIds(FlatSet<qint64>(userIds));
    } else {
        result = userEngine->allUsers();
    }
    const User user = userEngine->findUserByUserId(m_targetUserId);
    // A missing target is logged but does not stop the build: the slave chart still lists all
    // users.
    if (user.isNull()) {
        qCritical() << EngineError::msgUserNotFoundByUserId(m_targetUserId);
        return result;
    }
    // Adds the target himself, who would otherwise be absent from the master chart when he is in
    // no room.
    result.insert(user);
    return result;
}

UsersToRoomsChart UsersToRoomsChartBuilder::build(bool master) const
{
    const RoomSet rooms = master ? m_engine->roomEngine()->roomsByUserId(m_targetUserId)
                                 : m_engine->roomEngine()->allRooms();
    const UserSet chartUsers = users(master);

    EntityIdToLastModifiedMap userMap;
    for (const User& user : chartUsers.users())
        userMap.insert(user.userId(), user.lastModifiedUtcMillis());
    EntityIdToLastModifiedMap roomMap;
    QList<qint64> roomIds;
    for (const Room& room : rooms.rooms()) {
        roomMap.insert(room.roomId(), room.lastModifiedUtcMillis());
        roomIds.append(room.roomId());
    }
    // Fetched by room, not by target, so the chart also holds the memberships of the other people
    // in these rooms.
    const UserToRoomRelationSet relations
        = m_engine->userToRoomRelationEngine()->userToRoomRelationsByRoomIds(
            FlatSet<qint64>(roomIds));
    return UsersToRoomsChart(m_targetUserId, userMap, roomMap, relations);
}
