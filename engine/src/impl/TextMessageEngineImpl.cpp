/*
 * Creates, updates and deletes text messages in the storage and reports the changes as engine
 * events. Before a write come the checks of author and room, and of the parent where it is new,
 * then the storage call and last the event, so listeners find the change already stored. A change
 * of author, room or parent is carried out as a deletion and a new creation. Deletions all end in
 * deleteStoredTextMessage, which takes the comments first and sends attachments through their own
 * engine. A refused message is logged and skipped.
 */
#include "engine/src/impl/TextMessageEngineImpl.h"

#include "engine/src/AttachmentEngine.h"
#include "engine/src/Engine.h"
#include "engine/src/EngineError.h"
#include "engine/src/TextMessageDeletedEngineEvent.h"
#include "engine/src/TextMessagesCreatedEngineEvent.h"
#include "engine/src/TextMessagesUpdatedEngineEvent.h"
#include "model/media_attachments/src/Attachment.h"
#include "model/media_attachments/src/AttachmentSet.h"
#include "model/text_messages/src/TextMessage.h"
#include "model/text_messages/src/TextMessageSet.h"
#include "model/users_rooms/src/EntityIdRange.h"
#include "model/users_rooms/src/EntityIdToLastModifiedMap.h"
#include "model/users_rooms/src/Room.h"
#include "model/users_rooms/src/User.h"
#include "serialization/src/FlatSet.h"
#include "storage/src/AttachmentDao.h"
#include "storage/src/RoomDao.h"
#include "storage/src/Storage.h"
#include "storage/src/TextMessageDao.h"
#include "storage/src/UserDao.h"

#include <QDateTime>
#include <QMap>
#include <QSet>
#include <QtDebug>

namespace engine_impl {

TextMessageEngineImpl::TextMessageEngineImpl(Storage* storage, Engine* engine)
    : TextMessageEngine(engine)
    , m_storage(storage)
    , m_engine(engine)
{ }

TextMessageDao* TextMessageEngineImpl::textMessageDao() const
{
    return m_storage->textMessageDao();
}

qint64 TextMessageEngineImpl::nextTextMessageId() { return textMessageDao()->nextTextMessageId(); }

qint64 TextMessageEngineImpl::createTextMessage(qint64 userId, qint64 roomId,
    qint64 parentTextMessageId, const TextMessageType& textMessageType,
    const TextMarkupType& textMarkupType, const QString& text,
    const TextMessageProperties& properties, bool* isStored)
{
    // One clock reading serves the edit time, the author's read timestamp and both time arguments
    // at the end, so they agree to the millisecond.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    TextMessageProperties stampedProperties = properties;
    stampedProperties.setLastEditedUtcMillis(now);
    // Read timestamps that came in with the properties are dropped, so the author starts as the
    // only reader.
    stampedProperties.textMessageReadTimestamps().clear();
    stampedProperties.textMessageReadTimestamps().insert(userId, now);
    const qint64 textMessageId = nextTextMessageId();
    const bool stored = createAndAnnounce(TextMessage(textMessageId, userId, roomId,
        parentTextMessageId, textMessageType, textMarkupType, text, stampedProperties, now, now));
    // The id is returned even for a refused message, so only isStored tells the caller whether it
    // was stored; the pointer may be null.
    if (isStored)
        *isStored = stored;
    return textMessageId;
}

void TextMessageEngineImpl::createTextMessage(const TextMessage& textMessage)
{
    createAndAnnounce(textMessage);
}

bool TextMessageEngineImpl::createAndAnnounce(const TextMessage& textMessage)
{
    if (!doCreateTextMessage(textMessage)) {
        qDebug() << "doCreateTextMessage failed";
        return false;
    }
    const TextMessagesCreatedEngineEvent event(TextMessageSet(textMessage), true);
    emit engineEvent(event);
    return true;
}

// Only reads and logs, so replaceTextMessage and doUpdateTextMessage can run it before they delete
// anything. The first failed check ends it.
bool TextMessageEngineImpl::checkUserRoomAndParent(const TextMessage& textMessage) const
{
    if (m_storage->userDao()->findUserByUserId(textMessage.userId()).isNull()) {
        qCritical() << EngineError::msgUserNotFoundByUserId(textMessage.userId());
        return false;
    }
    if (m_storage->roomDao()->findRoomByRoomId(textMessage.roomId()).isNull()) {
        qCritical() << EngineError::msgRoomNotFoundByRoomId(textMessage.roomId());
        return false;
    }
    if (!textMessage.isComment()) {
        return true;
    }
    // A comment hangs below a top-level message of its own room, so that every discussion is one
    // level deep and the deletion of a message finds all of its comments in its room.
    const qint64 parentTextMessageId = textMessage.parentTextMessageId();
    // Needed for updates, where the message is still stored: if top-level message 7 were given
    // parent 7, the lookup below would find 7 itself in the same room and let it pass, and the
    // deletion would then remove the parent.
    if (parentTextMessageId == textMessage.textMessageId()) {
        qCritical() << "TextMessage cannot be its own parent:" << parentTextMessageId;
        return false;
    }
    const TextMessage parent
        = textMessageDao()->findTextMessageByTextMessageId(parentTextMessageId);
    if (parent.isNull()) {
        qCritical() << EngineError::msgTextMessageNotFoundByTextMessageId(parentTextMessageId);
        return false;
    }
    if (parent.roomId() != textMessage.roomId()) {
        qCritical() << "Parent TextMessage is in another room:" << parentTextMessageId;
        return false;
    }
    // Also keeps a message from moving below its own comment: with 8 below 7, giving 7 the parent
    // 8 is refused, since deleting 7 would take 8 with it.
    if (parent.isComment()) {
        qCritical() << EngineError::msgTopLevelTextMessageExpectedByTextMessageId(
            parentTextMessageId);
        return false;
    }
    return true;
}

bool TextMessageEngineImpl::doCreateTextMessage(const TextMessage& textMessage)
{
    if (!textMessageDao()->findTextMessageByTextMessageId(textMessage.textMessageId()).isNull()) {
        qCritical() << EngineError::msgTextMessageAlreadyExistsWithTextMessageId(
            textMessage.textMessageId());
        return false;
    }
    // Runs again after a replacement, because the deletion in between emits events and their
    // listeners may have changed the storage.
    if (!checkUserRoomAndParent(textMessage)) {
        return false;
    }
    textMessageDao()->insertTextMessage(textMessage);
    return true;
}

bool TextMessageEngineImpl::replaceTextMessage(const TextMessage& textMessage)
{
    if (!checkUserRoomAndParent(textMessage)) {
        return false;
    }
    deleteTextMessageByTextMessageId(textMessage.textMessageId());
    return doCreateTextMessage(textMessage);
}

bool TextMessageEngineImpl::doUpdateTextMessage(
    const TextMessage& textMessage, TextMessage* oldTextMessage)
{
    const TextMessage stored
        = textMessageDao()->findTextMessageByTextMessageId(textMessage.textMessageId());
    if (stored.isNull()) {
        qCritical() << EngineError::msgTextMessageNotFoundByTextMessageId(
            textMessage.textMessageId());
        return false;
    }
    // With keys and parent unchanged the row is updated in place, and comments and attachments
    // stay. The parent is the one already stored, so only author and room are looked up.
    if (TextMessage::isEqualByDatabaseKeysAndParent(textMessage, stored)) {
        if (m_storage->userDao()->findUserByUserId(textMessage.userId()).isNull()) {
            qCritical() << EngineError::msgUserNotFoundByUserId(textMessage.userId());
            return false;
        }
        if (m_storage->roomDao()->findRoomByRoomId(textMessage.roomId()).isNull()) {
            qCritical() << EngineError::msgRoomNotFoundByRoomId(textMessage.roomId());
            return false;
        }
        textMessageDao()->updateTextMessage(textMessage);
        *oldTextMessage = stored;
        return true;
    }
    // Checked before the deletion: a new author, room or parent that is refused must not cost
    // the stored message, its comments and its attachments.
    if (!checkUserRoomAndParent(textMessage)) {
        return false;
    }
    qWarning() << "TextMessage database keys or parent changed";
    // Moving message 7 with comments 8 and 9 from room 1 to room 2 deletes 8, 9 and 7, and then
    // stores only 7 in room 2.
    deleteTextMessageByTextMessageId(textMessage.textMessageId());
    if (!doCreateTextMessage(textMessage)) {
        return false;
    }
    *oldTextMessage = stored;
    return true;
}

void TextMessageEngineImpl::updateTextMessage(const TextMessage& textMessage)
{
    TextMessage oldTextMessage;
    if (!doUpdateTextMessage(textMessage, &oldTextMessage)) {
        return;
    }
    // After a change of keys the listeners have already had the deletion events and still get an
    // updated event here, whereas createOrUpdateTextMessages reports such a message as created.
    const TextMessagesUpdatedEngineEvent event(
        TextMessageSet { textMessage }, TextMessageSet { oldTextMessage });
    emit engineEvent(event);
}

void TextMessageEngineImpl::createOrUpdateTextMessages(const TextMessageSet& textMessages)
{
    if (textMessages.isEmpty()) {
        return;
    }
    // Keyed by id: newTextMessages and oldTextMessages gain the same keys together, so their
    // values() lists match pair by pair; ids 9 and 4 come out as 4, 9 in both.
    QMap<qint64, TextMessage> createdTextMessages;
    QMap<qint64, TextMessage> newTextMessages;
    QMap<qint64, TextMessage> oldTextMessages;
    // The order of the set counts: a new comment is refused unless its parent is stored by then,
    // so the parent has to come first.
    for (const TextMessage& textMessage : textMessages) {
        const qint64 textMessageId = textMessage.textMessageId();
        // Looked up afresh each time, because an earlier replacement in this loop may have deleted
        // the message: if 7 changes room and takes its comment 8 along, a later 8 is no longer
        // found and is treated as new.
        TextMessage found = findTextMessageByTextMessageId(textMessageId);
        if (found.isNull()) {
            if (doCreateTextMessage(textMessage)) {
                createdTextMessages.insert(textMessageId, textMessage);
            }
        } else if (TextMessage::isEqualByDatabaseKeysAndParent(textMessage, found)) {
            if (doUpdateTextMessage(textMessage, &found)) {
                newTextMessages.insert(textMessageId, textMessage);
                oldTextMessages.insert(textMessageId, found);
            }
        } else if (replaceTextMessage(textMessage)) {
            createdTextMessages.insert(textMessageId, textMessage);
        }
    }
    // Sent after the loop, one event for each kind, so listeners find the writes of the whole
    // batch done. Deletion events of replaced messages went out during the loop.
    if (!createdTextMessages.isEmpty()) {
        const TextMessagesCreatedEngineEvent event(
            TextMessageSet(createdTextMessages.values()), false);
        emit engineEvent(event);
    }
    if (!newTextMessages.isEmpty()) {
        const TextMessagesUpdatedEngineEvent event(
            TextMessageSet(newTextMessages.values()), TextMessageSet(oldTextMessages.values()));
        emit engineEvent(event);
    }
}

void TextMessageEngineImpl::deleteTextMessageByTextMessageId(qint64 textMessageId)
{
    const TextMessage textMessage = textMessageDao()->findTextMessageByTextMessageId(textMessageId);
    if (textMessage.isNull()) {
        qCritical() << EngineError::msgTextMessageNotFoundByTextMessageId(textMessageId);
        return;
    }
    deleteStoredTextMessage(textMessage);
}

void TextMessageEngineImpl::deleteStoredTextMessage(const TextMessage& textMessage)
{
    for (const qint64 commentId : commentIdsInDeletionOrder(textMessage)) {
        const TextMessage comment = textMessageDao()->findTextMessageByTextMessageId(commentId);
        // A listener of an earlier deletion may have removed it already.
        if (comment.isNull()) {
            qCritical() << EngineError::msgTextMessageNotFoundByTextMessageId(commentId);
            continue;
        }
        deleteTextMessageWithItsAttachments(comment);
    }
    deleteTextMessageWithItsAttachments(textMessage);
}

QList<qint64> TextMessageEngineImpl::commentIdsInDeletionOrder(const TextMessage& textMessage) const
{
    // Each message's comments come from the storage's parent index, all read before the first
    // deletion: the cost is the discussion's, not the room's history.
    const qint64 roomId = textMessage.roomId();
    const auto childrenOf = [this, roomId](qint64 parentTextMessageId) {
        return textMessageDao()->selectTextMessageIdsByRoomIdAndParentTextMessageId(
            roomId, parentTextMessageId);
    };
    const qint64 rootId = textMessage.textMessageId();
    const FlatSet<qint64> rootChildrenIds = childrenOf(rootId);
    if (rootChildrenIds.isEmpty()) {
        return {};
    }
    // One level of the walk; nextChildIndex is the first child not yet entered, so the level
    // resumes there once the child's frame is removed.
    struct Frame
    {
        qint64 textMessageId;
        FlatSet<qint64> childrenIds;
        qsizetype nextChildIndex;
    };
    QList<qint64> order;
    // A loop of parents, or a message that is its own parent, meets the visited set and ends.
    QSet<qint64> visited { rootId };
    QList<Frame> stack { Frame { rootId, rootChildrenIds, 0 } };
    while (!stack.isEmpty()) {
        Frame& top = stack.last();
        if (top.nextChildIndex < top.childrenIds.size()) {
            const qint64 childId = top.childrenIds.list().at(top.nextChildIndex++);
            if (visited.contains(childId)) {
                continue;
            }
            visited.insert(childId);
            // The append may move the frames and leave top dangling, so the index was advanced
            // before it and the loop fetches top anew.
            stack.append(Frame { childId, childrenOf(childId), 0 });
            continue;
        }
        // Reached once all children are done, which puts a message after its comments: root 1 with
        // children 2 and 5, and 3 below 2, gives 3, 2, 5. The root is left out because
        // deleteStoredTextMessage deletes it itself.
        if (top.textMessageId != rootId) {
            order.append(top.textMessageId);
        }
        stack.removeLast();
    }
    return order;
}

void TextMessageEngineImpl::deleteTextMessageWithItsAttachments(const TextMessage& textMessage)
{
    const AttachmentSet attachments
        = m_storage->attachmentDao()->selectAttachmentsByTextMessageId(textMessage.textMessageId());
    for (const Attachment& attachment : attachments.attachments()) {
        m_engine->attachmentEngine()->deleteAttachmentByAttachmentId(attachment.attachmentId());
    }
    textMessageDao()->deleteTextMessageByTextMessageId(textMessage.textMessageId());
    // The row is gone by now, so the event carries the message as it was read before the deletion.
    const TextMessageDeletedEngineEvent event(textMessage);
    emit engineEvent(event);
}

void TextMessageEngineImpl::deleteTextMessagesByTextMessageIds(const QList<qint64>& textMessageIds)
{
    for (const qint64 textMessageId : textMessageIds) {
        const TextMessage textMessage
            = textMessageDao()->findTextMessageByTextMessageId(textMessageId);
        // Take ids 1 and 2, where 2 is a comment below 1: deleting 1 removes 2 as well, so 2 comes
        // back null here.
        if (!textMessage.isNull()) {
            deleteStoredTextMessage(textMessage);
        }
    }
}

void TextMessageEngineImpl::deleteTextMessagesByUserId(qint64 userId)
{
    // Comments by other users below this user's messages go too.
    deleteTextMessagesByTextMessageIds(
        textMessageDao()->selectTextMessageIdsByUserId(userId).list());
}

void TextMessageEngineImpl::deleteTextMessagesByRoomId(qint64 roomId)
{
    deleteTextMessagesByTextMessageIds(
        textMessageDao()->textMessageIdToLastModifiedMap(roomId).keys());
}

void TextMessageEngineImpl::deleteTextMessagesByRoomIdAndTextMessageIdRange(
    qint64 roomId, const EntityIdRange& textMessageIdRange)
{
    // The range only picks the starting messages: with a range of 1 to 5, message 4 takes its
    // comment 9 along.
    deleteTextMessagesByTextMessageIds(
        textMessageDao()->textMessageIdToLastModifiedMap(roomId, textMessageIdRange).keys());
}

} // namespace engine_impl
