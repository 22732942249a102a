/*
 * Composes and caches the name under which a viewer sees a room: a public room's own name if it is
 * not blank, otherwise the members' display names, otherwise the room id. roomDisplayName() fills
 * the cache on demand. Engine events then recompose only names already cached, and
 * roomDisplayNameChanged() goes out for those that differ, so a viewer whose name was never
 * requested gets no signal.
 */
#include "permissions/src/RoomsDisplayNamesWatcher.h"

#include "engine/src/Engine.h"
#include "engine/src/EngineError.h"
#include "engine/src/EngineEvent.h"
#include "engine/src/RoomDeletedEngineEvent.h"
#include "engine/src/RoomEngine.h"
#include "engine/src/RoomUpdatedEngineEvent.h"
#include "engine/src/UserEngine.h"
#include "engine/src/UserToRoomRelationEngine.h"
#include "engine/src/UserUpdatedEngineEvent.h"
#include "model/users_rooms/src/Room.h"
#include "model/users_rooms/src/RoomType.h"
#include "model/users_rooms/src/User.h"
#include "serialization/src/FlatSet.h"

#include <QList>

namespace {

const QString& watcherObjectName()
{
    static const QString name = QStringLiteral("RoomsDisplayNamesWatcher");
    return name;
}

} // namespace

RoomsDisplayNamesWatcher* RoomsDisplayNamesWatcher::instance(Engine* engine)
{
    // The engine's direct children serve as the registry, so each engine has its own shared
    // watcher and no global list is needed.
    RoomsDisplayNamesWatcher* watcher = engine->findChild<RoomsDisplayNamesWatcher*>(
        watcherObjectName(), Qt::FindDirectChildrenOnly);
    if (watcher)
        return watcher;
    watcher = new RoomsDisplayNamesWatcher(engine);
    // Without this name the next instance() call would not find the watcher and would create a
    // second one.
    watcher->setObjectName(watcherObjectName());
    return watcher;
}

RoomsDisplayNamesWatcher::RoomsDisplayNamesWatcher(Engine* engine)
    : QObject(engine)
    , m_engine(engine)
{
    connect(engine, &Engine::engineEvent, this, &RoomsDisplayNamesWatcher::onEngineEvent);
}

QString RoomsDisplayNamesWatcher::roomDisplayName(qint64 roomId, qint64 userId)
{
    QString name = m_roomDisplayNameHash.value(roomId, userId);
    // Tests for null, not for empty, because only a missing pair reads as null.
    if (!name.isNull())
        return name;
    name = composeRoomDisplayName(roomId, userId, m_engine);
    m_roomDisplayNameHash.insert(roomId, userId, name);
    return name;
}

QString RoomsDisplayNamesWatcher::composeRoomDisplayName(
    qint64 roomId, qint64 userId, Engine* engine)
{
    const Room room = engine->roomEngine()->findRoomByRoomId(roomId);
    if (room.isNull()) {
        qCritical() << EngineError::msgRoomNotFoundByRoomId(roomId);
        // Room 42 gives "42". roomDisplayName() caches this fallback like any other name.
        return QString::number(roomId);
    }
    const bool isPublic = room.roomType() == RoomType(RoomType::Public);
    // Trimming serves the test only; a name with outer spaces is returned unchanged.
    if (isPublic && !room.roomName().trimmed().isEmpty())
        return room.roomName();
    // The members one by one, in ascending id: a name must not cost a read of every user,
    // since a user update recomposes the names of all the rooms that user is in.
    UserEngine* users = engine->userEngine();
    QString text;
    for (const qint64 memberId : users->userIdsByRoomId(roomId)) {
        // With members 3, 5 and 8 shown as A, B and C, viewer 5 sees "A, C" in a private room,
        // while a public room without a name reads "A, B, C" for everyone.
        if (!isPublic && memberId == userId)
            continue;
        const User user = users->findUserByUserId(memberId);
        if (user.isNull())
            continue;
        // Looks at the text so far and not at the position, so a skipped first member leaves no
        // leading comma.
        if (!text.isEmpty())
            text += QStringLiteral(", ");
        text += user.displayName();
    }
    if (!text.isEmpty())
        return text;
    // Reached, for example, when the viewer is the only member of a private room.
    return QString::number(roomId);
}

void RoomsDisplayNamesWatcher::onEngineEvent(const EngineEvent& event)
{
    switch (event.type().value()) {
    case EngineEventType::RoomUpdated:
        checkRoomDisplayNameChanged(static_cast<const RoomUpdatedEngineEvent&>(event).m_roomId);
        break;
    // Drops the names of all viewers of the room at once and emits no signal.
    case EngineEventType::RoomDeleted:
        m_roomDisplayNameHash.removeByRoomId(
            static_cast<const RoomDeletedEngineEvent&>(event).m_roomId);
        break;
    case EngineEventType::UserUpdated: {
        const qint64 userId = static_cast<const UserUpdatedEngineEvent&>(event).m_user.userId();
        // A changed display name can appear in any room the user belongs to, so each of them is
        // checked.
        const FlatSet<qint64> roomIds
            = m_engine->userToRoomRelationEngine()->roomIdsByUserId(userId);
        for (const qint64 roomId : roomIds.list())
            checkRoomDisplayNameChanged(roomId);
        break;
    }
    default:
        break;
    }
}

void RoomsDisplayNamesWatcher::checkRoomDisplayNameChanged(qint64 roomId)
{
    const FlatSet<qint64> memberIds = m_engine->userToRoomRelationEngine()->userIdsByRoomId(roomId);
    QList<qint64> changedUserIds;
    for (const qint64 memberId : memberIds.list()) {
        const QString cachedName = m_roomDisplayNameHash.value(roomId, memberId);
        // Never requested, so there is nothing to correct; roomDisplayName() will compose it when
        // asked.
        if (cachedName.isNull())
            continue;
        const QString name = composeRoomDisplayName(roomId, memberId, m_engine);
        if (name != cachedName) {
            m_roomDisplayNameHash.insert(roomId, memberId, name);
            changedUserIds.prepend(memberId);
        }
    }
    // Signals wait until the whole cache is updated, so a slot that asks for another member's name
    // gets the new one. Because of the prepend they run against the member order: changes for 3
    // and then 5 are announced as 5, 3.
    for (const qint64 userId : changedUserIds)
        emit roomDisplayNameChanged(roomId, userId);
}
