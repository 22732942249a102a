/*
 * Creates, changes, moves and deletes attachments in the storage and announces each change through
 * the engineEvent signal. Writes first read the stored row, because it decides whether the call is
 * allowed and supplies the old values for the event; the event is emitted after the DAO call. The
 * rule kept throughout is that an attachment belongs to a stored text message and carries that
 * message's room. Batch calls are loops over the single ones, so one refused entry does not stop
 * the rest. The queries hand their arguments on to the DAO.
 */
#include "engine/src/impl/AttachmentEngineImpl.h"

#include "engine/src/AttachmentCreatedEngineEvent.h"
#include "engine/src/AttachmentDeletedEngineEvent.h"
#include "engine/src/AttachmentUpdatedEngineEvent.h"
#include "engine/src/Engine.h"
#include "engine/src/EngineError.h"
#include "model/media_attachments/src/Attachment.h"
#include "model/media_attachments/src/AttachmentSet.h"
#include "model/text_messages/src/TextMessage.h"
#include "model/users_rooms/src/EntityIdRange.h"
#include "model/users_rooms/src/EntityIdToLastModifiedMap.h"
#include "model/users_rooms/src/EntityPage.h"
#include "serialization/src/FlatSet.h"
#include "storage/src/AttachmentDao.h"
#include "storage/src/AttachmentDownloadTaskDao.h"
#include "storage/src/AttachmentUploadTaskDao.h"
#include "storage/src/Storage.h"
#include "storage/src/TextMessageDao.h"

#include <QDateTime>
#include <QtDebug>

namespace engine_impl {

AttachmentEngineImpl::AttachmentEngineImpl(Storage* storage, Engine* engine)
    : AttachmentEngine(engine)
    , m_storage(storage)
    , m_engine(engine)
{ }

AttachmentDao* AttachmentEngineImpl::attachmentDao() const { return m_storage->attachmentDao(); }

// Makes an attachment that has no id yet. The room is not a parameter but is taken from the text
// message, so the two cannot disagree and checkTextMessageAndRoom is not needed. An unknown
// message yields a null attachment, which the caller has to test for.
Attachment AttachmentEngineImpl::createAttachment(
    qint64 textMessageId, const QString& fileName, qint64 fileSize)
{
    const TextMessage textMessage
        = m_storage->textMessageDao()->findTextMessageByTextMessageId(textMessageId);
    if (textMessage.isNull()) {
        qCritical() << "TextMessage not found by textMessageId=" << textMessageId;
        return Attachment();
    }
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // Creation and modification time share one clock reading, so a new attachment has them exactly
    // equal. The checksum starts out empty.
    const Attachment attachment(attachmentDao()->nextAttachmentId(), textMessageId,
        textMessage.roomId(), AttachmentState::Initial, fileName, fileSize, QByteArray(),
        AttachmentProperties(), now, now);
    attachmentDao()->insertAttachment(attachment);
    const AttachmentCreatedEngineEvent event(attachment, true);
    emit engineEvent(event);
    return attachment;
}

// Guards rows whose message and room ids both come from the caller. If message 10 is in room 1, an
// attachment naming message 10 and room 2 is refused, as it would otherwise be listed under a room
// its message is not in.
bool AttachmentEngineImpl::checkTextMessageAndRoom(const Attachment& attachment) const
{
    const TextMessage textMessage
        = m_storage->textMessageDao()->findTextMessageByTextMessageId(attachment.textMessageId());
    if (textMessage.isNull()) {
        qCritical() << EngineError::msgTextMessageNotFoundByTextMessageId(
            attachment.textMessageId());
        return false;
    }
    if (attachment.roomId() != textMessage.roomId()) {
        qCritical() << "attachment.roomId() != textMessage.roomId()";
        return false;
    }
    return true;
}

// Stores an attachment that already has its id, keeping its timestamps as given. A taken id is
// refused rather than overwritten; createOrUpdateAttachments relies on choosing between this
// method and updateAttachment beforehand.
void AttachmentEngineImpl::createAttachment(const Attachment& attachment, bool isNewlyCreated)
{
    if (!attachmentDao()->findAttachmentByAttachmentId(attachment.attachmentId()).isNull()) {
        qCritical() << "Attachment already exists with attachmentId=" << attachment.attachmentId();
        return;
    }
    if (!checkTextMessageAndRoom(attachment)) {
        return;
    }
    attachmentDao()->insertAttachment(attachment);
    const AttachmentCreatedEngineEvent event(attachment, isNewlyCreated);
    emit engineEvent(event);
}

void AttachmentEngineImpl::updateAttachment(const Attachment& attachment)
{
    const Attachment stored
        = attachmentDao()->findAttachmentByAttachmentId(attachment.attachmentId());
    if (stored.isNull()) {
        qCritical() << "Attachment not found by attachmentId=" << attachment.attachmentId();
        return;
    }
    // With unchanged keys the row is updated in place, its tasks are left alone and one updated
    // event goes out. Modification times are not compared here, so the last call wins.
    if (Attachment::isEqualByDatabaseKeys(attachment, stored)) {
        attachmentDao()->updateAttachment(attachment);
        const AttachmentUpdatedEngineEvent event(attachment, stored);
        emit engineEvent(event);
        return;
    }
    // Checked before the deletion: a move to a message that is not stored, or into a room other
    // than that message's, must not cost the attachment (and, through its deletion event, its
    // file).
    if (!checkTextMessageAndRoom(attachment)) {
        return;
    }
    // The deletion must come first, since createAttachment refuses an id that is still stored.
    // Receivers see two events: moving attachment 5 from message 10 to 20 gives a deletion naming
    // message 10, then a creation naming message 20. The upload and download tasks are removed and
    // not recreated.
    deleteAttachmentByAttachmentId(attachment.attachmentId());
    createAttachment(attachment, true);
}

void AttachmentEngineImpl::updateAttachmentState(
    qint64 attachmentId, const AttachmentState& attachmentState)
{
    const Attachment stored = findAttachmentByAttachmentId(attachmentId);
    if (stored.isNull()) {
        qCritical() << "Attachment not found by attachmentId=" << attachmentId;
        return;
    }
    // Setting the state it already has writes nothing, emits nothing and leaves the modification
    // time as it was.
    if (stored.attachmentState() == attachmentState) {
        qDebug() << "Nothing to do";
        return;
    }
    // Copies the stored values except for the state and the modification time. The ids and the
    // room stay the same, so the change is passed on as an update of the same attachment.
    updateAttachment(Attachment(stored.attachmentId(), stored.textMessageId(), stored.roomId(),
        attachmentState, stored.fileName(), stored.fileSize(), stored.fileChecksum(),
        stored.properties(), stored.createdUtcMillis(), QDateTime::currentMSecsSinceEpoch()));
}

void AttachmentEngineImpl::createOrUpdateAttachments(const AttachmentSet& attachments)
{
    // Each entry is looked up right before it is handled, so if an id came twice, the first would
    // create the row and the second update it. Creations are flagged as not newly created.
    for (const Attachment& attachment : attachments.attachments()) {
        if (findAttachmentByAttachmentId(attachment.attachmentId()).isNull()) {
            createAttachment(attachment, false);
        } else {
            updateAttachment(attachment);
        }
    }
}

void AttachmentEngineImpl::deleteAttachmentByAttachmentId(qint64 attachmentId)
{
    // Read before the deletion because the event needs the text message id, which is gone with the
    // row.
    const Attachment stored = attachmentDao()->findAttachmentByAttachmentId(attachmentId);
    if (stored.isNull()) {
        qCritical() << "Attachment not found by attachmentId=" << attachmentId;
        return;
    }
    // The tasks reference the attachment row, so they go first.
    m_storage->attachmentUploadTaskDao()->deleteAttachmentUploadTaskByAttachmentId(attachmentId);
    m_storage->attachmentDownloadTaskDao()->deleteAttachmentDownloadTaskByAttachmentId(
        attachmentId);
    attachmentDao()->deleteAttachmentByAttachmentId(attachmentId);
    // Emitted once all three deletions are done, so a receiver that queries the storage finds
    // neither the attachment nor its tasks.
    const AttachmentDeletedEngineEvent event(attachmentId, stored.textMessageId());
    emit engineEvent(event);
}

void AttachmentEngineImpl::deleteAttachmentsByRoomIdAndAttachmentIdRange(
    qint64 roomId, const EntityIdRange& attachmentIdRange)
{
    // The ids are copied out before the first deletion, so the loop does not depend on rows that
    // are disappearing. An empty range result deletes nothing.
    const QList<qint64> attachmentIds
        = attachmentDao()->attachmentIdToLastModifiedMap(roomId, attachmentIdRange).keys();
    for (const qint64 attachmentId : attachmentIds) {
        deleteAttachmentByAttachmentId(attachmentId);
    }
}

void AttachmentEngineImpl::moveAttachmentToAnotherTextMessage(
    qint64 attachmentId, qint64 textMessageId)
{
    const Attachment stored = attachmentDao()->findAttachmentByAttachmentId(attachmentId);
    if (stored.isNull()) {
        qCritical() << EngineError::msgAttachmentNotFoundByAttachmentId(attachmentId);
        return;
    }
    const TextMessage target
        = m_storage->textMessageDao()->findTextMessageByTextMessageId(textMessageId);
    if (target.isNull()) {
        qCritical() << EngineError::msgTextMessageNotFoundByTextMessageId(textMessageId);
        return;
    }
    // The room comes from the target message, which keeps message and room in agreement:
    // attachment 5 moved to message 20 of room 2 is stored with 20 and 2.
    const Attachment moved(stored.attachmentId(), target.textMessageId(), target.roomId(),
        stored.attachmentState(), stored.fileName(), stored.fileSize(), stored.fileChecksum(),
        stored.properties(), stored.createdUtcMillis(), QDateTime::currentMSecsSinceEpoch());
    // Updates the row in place, unlike updateAttachment with changed keys: the tasks are not
    // deleted here, and receivers get one updated event instead of a deletion and a creation.
    attachmentDao()->updateAttachment(moved);
    const AttachmentUpdatedEngineEvent event(moved, stored);
    emit engineEvent(event);
}

Attachment AttachmentEngineImpl::findAttachmentByAttachmentId(qint64 attachmentId) const
{
    return attachmentDao()->findAttachmentByAttachmentId(attachmentId);
}

AttachmentSet AttachmentEngineImpl::attachmentsByTextMessageId(qint64 textMessageId) const
{
    return attachmentDao()->selectAttachmentsByTextMessageId(textMessageId);
}

AttachmentSet AttachmentEngineImpl::attachmentsByAttachmentIds(
    const FlatSet<qint64>& attachmentIds) const
{
    return attachmentDao()->selectAttachmentsByAttachmentIds(attachmentIds);
}

QList<EntityPage> AttachmentEngineImpl::paginateAttachmentsByRoomId(
    qint64 roomId, int pageSize) const
{
    // Builds the map for the whole room before splitting it, so the cost follows the room's size
    // and not the page size.
    return attachmentDao()->attachmentIdToLastModifiedMap(roomId).paginate(pageSize);
}

QByteArray AttachmentEngineImpl::attachmentsSummaryChecksum(qint64 roomId, int pageSize) const
{
    return attachmentDao()->attachmentSummaryChecksum(roomId, pageSize);
}

void AttachmentEngineImpl::attachmentsSummaryChecksums(const QList<qint64>& roomIds, int pageSize,
    QObject* context, std::function<void(const QHash<qint64, QByteArray>&)> ready,
    std::function<void()> failed) const
{
    // The callbacks are moved on to the DAO and are empty afterwards, so nothing may call them
    // after this statement.
    attachmentDao()->attachmentSummaryChecksums(
        roomIds, pageSize, context, std::move(ready), std::move(failed));
}

void AttachmentEngineImpl::attachmentPages(qint64 roomId, int pageSize, QObject* context,
    std::function<void(const EntityPageList&, qint64)> ready, std::function<void()> failed) const
{
    attachmentDao()->attachmentPages(
        roomId, pageSize, context, std::move(ready), std::move(failed));
}

EntityIdToLastModifiedMap AttachmentEngineImpl::attachmentIdToLastModifiedMap(qint64 roomId) const
{
    return attachmentDao()->attachmentIdToLastModifiedMap(roomId);
}

EntityIdToLastModifiedMap AttachmentEngineImpl::attachmentIdToLastModifiedMap(
    qint64 roomId, const EntityIdRange& attachmentIdRange) const
{
    return attachmentDao()->attachmentIdToLastModifiedMap(roomId, attachmentIdRange);
}

EntityIdToLastModifiedMap AttachmentEngineImpl::attachmentIdToLastModifiedMapFirst(
    qint64 roomId, const EntityIdRange& attachmentIdRange, qint64 limit) const
{
    return attachmentDao()->attachmentIdToLastModifiedMapFirst(roomId, attachmentIdRange, limit);
}

void AttachmentEngineImpl::attachmentIdToLastModifiedMapInSteps(qint64 roomId,
    const EntityIdRange& attachmentIdRange, qint64 limit, QObject* context,
    std::function<void(EntityIdToLastModifiedMap)> ready, std::function<void()> failed) const
{
    attachmentDao()->attachmentIdToLastModifiedMapInSteps(
        roomId, attachmentIdRange, limit, context, std::move(ready), std::move(failed));
}

qint64 AttachmentEngineImpl::attachmentCount() const { return attachmentDao()->attachmentCount(); }

} // namespace engine_impl
