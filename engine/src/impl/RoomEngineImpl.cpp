/*
 * Creates, changes, finds and deletes rooms, along with the data that hangs on them. Changes check
 * their arguments against the storage first, log and return if something is wrong, then write and
 * finally emit an event. The two large deletions remove dependent rows before the rows they refer
 * to, partly through sibling sub-engines and partly through the storage directly. Lookups by user
 * start from the membership table and then filter the full set of rooms, calling one another
 * through the engine's room interface.
 */
#include "engine/src/impl/RoomEngineImpl.h"

#include "engine/src/AttachmentDownloadTaskEngine.h"
#include "engine/src/AttachmentUploadTaskEngine.h"
#include "engine/src/ChatHistoryClearedEngineEvent.h"
#include "engine/src/Engine.h"
#include "engine/src/EngineError.h"
#include "engine/src/RoomCreatedEngineEvent.h"
#include "engine/src/RoomDeletedEngineEvent.h"
#include "engine/src/RoomPictureEngine.h"
#include "engine/src/RoomUpdatedEngineEvent.h"
#include "engine/src/TextMessageEngine.h"
#include "engine/src/UserToRoomRelationEngine.h"
#include "foundation/prime/src/TimeRange.h"
#include "model/media_attachments/src/AttachmentSet.h"
#include "model/text_messages/src/DiscussionChart.h"
#include "model/users_rooms/src/EntityIdRange.h"
#include "model/users_rooms/src/EntityIdToLastModifiedMap.h"
#include "model/users_rooms/src/Room.h"
#include "model/users_rooms/src/RoomSet.h"
#include "model/users_rooms/src/User.h"
#include "model/users_rooms/src/UserToRoomRelation.h"
#include "model/users_rooms/src/UserToRoomRelationSet.h"
#include "serialization/src/FlatSet.h"
#include "storage/src/AttachmentDao.h"
#include "storage/src/RoomDao.h"
#include "storage/src/Storage.h"
#include "storage/src/TextMessageDao.h"
#include "storage/src/UserDao.h"
#include "storage/src/UserToRoomRelationDao.h"

#include <QDateTime>
#include <QList>
#include <QtDebug>

namespace engine_impl {

RoomEngineImpl::RoomEngineImpl(Storage* storage, Engine* engine)
    : RoomEngine(engine)
    , m_storage(storage)
    , m_engine(engine)
{ }

qint64 RoomEngineImpl::nextRoomId() { return m_storage->roomDao()->nextRoomId(); }

// Every check comes before the first write, so a rejected call leaves the storage as it was and
// emits nothing. A room cannot be created without members.
void RoomEngineImpl::createRoom(const Room& room, const UserToRoomRelationSet& userToRoomRelations)
{
    if (room.isNull()) {
        qCritical() << "Wrong room argument:" << room.toString();
        return;
    }
    if (userToRoomRelations.isEmpty()) {
        qCritical() << "Wrong userToRoomRelations argument: is empty";
        return;
    }
    if (!m_storage->roomDao()->findRoomByRoomId(room.roomId()).isNull()) {
        qCritical() << "Room already exists with roomId=" << room.roomId();
        return;
    }
    // Each member must be a stored user and each relation must name this very room; a single bad
    // relation rejects the whole call.
    for (const UserToRoomRelation& relation : userToRoomRelations.relations()) {
        if (m_storage->userDao()->findUserByUserId(relation.userId()).isNull()) {
            qCritical() << "Wrong UserToRoomRelation: user not found by userId:"
                        << relation.userId();
            return;
        }
        if (relation.roomId() != room.roomId()) {
            qCritical() << "Wrong UserToRoomRelation: userToRoomRelation.roomId() != room.roomId()";
            return;
        }
    }
    // The room goes in before its memberships, which refer to it by id. The event comes last, so
    // that a listener finds both the room and its members in the storage.
    m_storage->roomDao()->insertOrReplaceRoom(room);
    for (const UserToRoomRelation& relation : userToRoomRelations.relations())
        m_storage->userToRoomRelationDao()->insertOrReplaceUserToRoomRelation(relation);
    const RoomCreatedEngineEvent event(room.roomId());
    emit engineEvent(event);
}

// Checks the other user and looks for an existing private room of the two, then leaves the rest to
// createRoom(), which also checks that userId is a stored user and emits the event.
void RoomEngineImpl::createPrivateRoom(qint64 userId, qint64 otherUserId)
{
    if (m_storage->userDao()->findUserByUserId(otherUserId).isNull()) {
        qCritical() << QStringLiteral("User not found by user-id=") + QString::number(otherUserId);
        return;
    }
    RoomEngine* rooms = m_engine->roomEngine();
    if (!rooms->findPrivateRoomByUserIds(userId, otherUserId).isNull()) {
        qCritical() << "Private room already exists";
        return;
    }
    // Read once, so that both time arguments of the new room are equal.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const Room room(rooms->nextRoomId(), RoomType::Private, QString(), RoomProperties(), now, now);
    // Both relations must carry the id just given to the room, or createRoom() turns them down.
    const UserToRoomRelationSet relations(
        QList<UserToRoomRelation> { UserToRoomRelation(userId, room.roomId(), {}),
            UserToRoomRelation(otherUserId, room.roomId(), {}) });
    rooms->createRoom(room, relations);
}

// Replaces the stored room as a whole, so the caller must pass a complete room and not just the
// changed fields. An unknown id is refused; otherwise the write would create a room without
// members.
void RoomEngineImpl::updateRoom(const Room& room)
{
    if (m_storage->roomDao()->findRoomByRoomId(room.roomId()).isNull()) {
        qCritical() << EngineError::msgRoomNotFoundByRoomId(room.roomId());
        return;
    }
    m_storage->roomDao()->insertOrReplaceRoom(room);
    const RoomUpdatedEngineEvent event(room.roomId());
    emit engineEvent(event);
}

// Removes the room with its picture, transfer tasks, attachments, messages and memberships. The
// ids needed for the final event are collected first, and the room's own row goes last.
void RoomEngineImpl::deleteRoomByRoomId(qint64 roomId)
{
    const Room room = m_storage->roomDao()->findRoomByRoomId(roomId);
    if (room.isNull()) {
        qCritical() << EngineError::msgRoomNotFoundByRoomId(roomId);
        return;
    }
    qDebug() << "Start deleting the room:" << room.toString();

    // Once the memberships and attachments are gone nothing names these any more.
    const FlatSet<qint64> usersToNotify
        = m_storage->userToRoomRelationDao()->selectUserToRoomRelationsByRoomId(roomId).userIds();
    // Serves twice: to find the transfer tasks that must go before the attachments, and to tell
    // the listeners of the event which attachments are gone.
    const FlatSet<qint64> deletedAttachmentIds
        = m_storage->attachmentDao()->attachmentIdToLastModifiedMap(roomId).entityIds();

    // In the order the foreign keys require: whatever references a row goes before it.
    m_engine->roomPictureEngine()->deleteRoomPictureByRoomId(roomId);
    m_engine->attachmentUploadTaskEngine()->deleteAttachmentUploadTasksByAttachmentIds(
        deletedAttachmentIds);
    m_engine->attachmentDownloadTaskEngine()->deleteAttachmentDownloadTasksByAttachmentIds(
        deletedAttachmentIds);
    m_storage->attachmentDao()->deleteAttachmentsByRoomId(roomId);
    m_storage->textMessageDao()->deleteTextMessagesByRoomId(roomId);
    m_engine->userToRoomRelationEngine()->deleteUserToRoomRelationsByRoomId(roomId);
    m_storage->roomDao()->deleteRoomByRoomId(roomId);

    // The room is looked up again, and the deletion is announced only if it is really gone. Events
    // from the sub-engines called above, such as that of the room picture, have already gone out
    // by then.
    if (!m_storage->roomDao()->findRoomByRoomId(roomId).isNull()) {
        qCritical() << "Cannot delete room:" << room.toString();
        return;
    }
    qDebug() << "Room deleted successfully:" << room.toString();
    const RoomDeletedEngineEvent event(roomId, deletedAttachmentIds, usersToNotify);
    emit engineEvent(event);
}

// Deletes the discussions whose top-level message falls in the time range, while the room, its
// picture and its members stay. The work goes in three steps: collect the message ids, collect
// their attachments, then delete tasks, attachments and messages in that order.
void RoomEngineImpl::clearChatHistory(qint64 roomId, const TimeRange& timeRange)
{
    const Room room = m_storage->roomDao()->findRoomByRoomId(roomId);
    if (room.isNull()) {
        qCritical() << EngineError::msgRoomNotFoundByRoomId(roomId);
        return;
    }
    qDebug() << "Start clearing chat history in:" << room.toString();

    // The time range is turned into a range of message ids, and from here on only ids are
    // compared.
    const EntityIdRange idRange
        = m_storage->textMessageDao()->topLevelTextMessageIdRangeByRoomIdAndCreatedTimeRange(
            roomId, timeRange);
    const DiscussionChart chart = m_engine->textMessageEngine()->discussionChartByRoomId(roomId);
    // A top-level message goes with its whole discussion, comments first, whenever the comments
    // were written.
    QList<qint64> textMessageIds;
    // Suppose the id range covers 5 to 12, message 10 has comments 15 and 40, and message 20 has
    // none. The list becomes 15, 40, 10: the comments go although their ids are outside the range,
    // and message 20 stays.
    for (const qint64 topLevelId : chart.topLevelTextMessageIds()) {
        if (!idRange.isInRange(topLevelId))
            continue;
        textMessageIds.append(chart.childrenTextMessageIds(topLevelId).list());
        textMessageIds.append(topLevelId);
    }
    // Nothing matched, so nothing is deleted and no event goes out.
    if (textMessageIds.isEmpty())
        return;

    AttachmentDao* attachmentDao = m_storage->attachmentDao();
    // Has to be filled before the loop that deletes, as the attachments are found through their
    // messages.
    FlatSet<qint64> deletedAttachmentIds;
    for (const qint64 textMessageId : textMessageIds)
        deletedAttachmentIds.unite(
            attachmentDao->selectAttachmentsByTextMessageId(textMessageId).attachmentIds());

    m_engine->attachmentUploadTaskEngine()->deleteAttachmentUploadTasksByAttachmentIds(
        deletedAttachmentIds);
    m_engine->attachmentDownloadTaskEngine()->deleteAttachmentDownloadTasksByAttachmentIds(
        deletedAttachmentIds);
    // Follows the order of the list, so comments go before the message they belong to, and within
    // each pass the attachments go before their message.
    for (const qint64 textMessageId : textMessageIds) {
        attachmentDao->deleteAttachmentsByTextMessageId(textMessageId);
        m_storage->textMessageDao()->deleteTextMessageByTextMessageId(textMessageId);
    }

    // Can be read after the deletions, unlike in deleteRoomByRoomId(), because the memberships are
    // not touched here.
    const FlatSet<qint64> usersToNotify
        = m_storage->userToRoomRelationDao()->selectUserToRoomRelationsByRoomId(roomId).userIds();
    const ChatHistoryClearedEngineEvent event(roomId, deletedAttachmentIds, usersToNotify);
    emit engineEvent(event);
}

Room RoomEngineImpl::findRoomByRoomId(qint64 roomId) const
{
    return m_storage->roomDao()->findRoomByRoomId(roomId);
}

// Intersects the room ids of both users and returns the first shared room of the private type, or
// a null room if there is none. Shared rooms of other types are passed over.
Room RoomEngineImpl::findPrivateRoomByUserIds(qint64 userId, qint64 otherUserId) const
{
    // With equal ids both sets below would be the same, and any private room of that user would
    // pass as a match.
    if (userId == otherUserId)
        return Room();
    UserToRoomRelationDao* relations = m_storage->userToRoomRelationDao();
    const FlatSet<qint64> roomIds = relations->selectUserToRoomRelationsByUserId(userId).roomIds();
    const FlatSet<qint64> otherRoomIds
        = relations->selectUserToRoomRelationsByUserId(otherUserId).roomIds();
    for (const qint64 roomId : roomIds) {
        if (!otherRoomIds.contains(roomId))
            continue;
        const Room room = m_storage->roomDao()->findRoomByRoomId(roomId);
        // A membership that names a missing room ends the whole search, even if later ids might
        // still match.
        if (room.isNull()) {
            qCritical() << "Foreign key violation. Must never happen.";
            return Room();
        }
        if (room.roomType() == RoomType::Private)
            return room;
    }
    return Room();
}

// Reads all rooms and filters them in memory, so the cost grows with the number of rooms and not
// with the number of ids asked for. The lookups by user below share this cost.
RoomSet RoomEngineImpl::roomsByRoomIds(const FlatSet<qint64>& roomIds) const
{
    return m_engine->roomEngine()->allRooms().roomsByRoomIds(roomIds);
}

RoomSet RoomEngineImpl::roomsByUserId(qint64 userId) const
{
    const FlatSet<qint64> roomIds
        = m_storage->userToRoomRelationDao()->selectUserToRoomRelationsByUserId(userId).roomIds();
    return m_engine->roomEngine()->allRooms().roomsByRoomIds(roomIds);
}

// Narrows roomsByUserId() by type; roomIdsByUserIdAndRoomType() in turn takes just the ids of this
// result.
RoomSet RoomEngineImpl::roomsByUserIdAndRoomType(qint64 userId, const RoomType& roomType) const
{
    return m_engine->roomEngine()->roomsByUserId(userId).roomsByRoomType(roomType);
}

FlatSet<qint64> RoomEngineImpl::roomIdsByUserIdAndRoomType(
    qint64 userId, const RoomType& roomType) const
{
    return m_engine->roomEngine()->roomsByUserIdAndRoomType(userId, roomType).roomIds();
}

RoomSet RoomEngineImpl::allRooms() const { return m_storage->roomDao()->selectAllRooms(); }

// Builds the user's whole set of rooms to answer for one, which counts when called in a loop. It
// needs both the membership and the room's own row to say true.
bool RoomEngineImpl::isUserInRoom(qint64 userId, qint64 roomId) const
{
    return !m_engine->roomEngine()->roomsByUserId(userId).findByRoomId(roomId).isNull();
}

} // namespace engine_impl
