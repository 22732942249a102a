/*
 * Turns the byte counts reported after stored chunks into progress events for a room.
 * onAttachmentChunkAppended looks up the attachment for its file size, refuses a count above that
 * size and asks the throttle with the current time. A report that passes goes on to
 * sendAttachmentUploadProgressEvent, which finds the room through the attachment's text message. A
 * failed lookup is logged and ends the report without an event.
 */
#include "attachment_file_storage/src/impl/AttachmentUploadProgressEventSender.h"

#include "attachment_file_storage/src/impl/AttachmentFileStorageImpl.h"
#include "client_server_protocol/src/attachment/upload/AttachmentUploadProgressEvent.h"
#include "engine/src/AttachmentEngine.h"
#include "engine/src/Engine.h"
#include "engine/src/TextMessageEngine.h"
#include "model/media_attachments/src/Attachment.h"
#include "model/text_messages/src/TextMessage.h"

#include <QDateTime>
#include <QDebug>

namespace attachment_file_storage_impl {

bool UploadProgressThrottle::onReport(
    qint64 attachmentId, qint64 numberOfUploadedBytes, qint64 fileSize, qint64 nowUtcMillis)
{
    // Completion bypasses the window and drops the entry, so a later report under the same id
    // starts afresh. An empty file completes with its first report, as 0 equals 0.
    if (numberOfUploadedBytes == fileSize) {
        m_lastSentUtcMillis.remove(attachmentId);
        return true;
    }
    bool isToBeSent = false;
    // A suppressed report leaves the stored time as it is, so a steady stream of chunks cannot
    // keep prolonging the window.
    if (!m_lastSentUtcMillis.contains(attachmentId)) {
        m_lastSentUtcMillis.insert(attachmentId, nowUtcMillis);
        isToBeSent = true;
    }
    m_lastSentUtcMillis.removeIf([nowUtcMillis](const QHash<qint64, qint64>::iterator it) {
        return it.value() + kWindowMillis < nowUtcMillis;
    });
    return isToBeSent;
}

AttachmentUploadProgressEventSender::AttachmentUploadProgressEventSender(
    AttachmentFileStorageImpl* storage)
    : QObject(storage)
    , m_storage(storage)
{ }

void AttachmentUploadProgressEventSender::onAttachmentChunkAppended(
    qint64 attachmentId, qint64 numberOfUploadedBytes)
{
    const Attachment attachment
        = m_storage->engine()->attachmentEngine()->findAttachmentByAttachmentId(attachmentId);
    if (attachment.isNull()) {
        qCritical() << "Attachment not found by attachmentId=" << attachmentId;
        return;
    }
    // Keeps the throttle's precondition: it recognises completion by equality alone, so a count
    // beyond the size would pass for an ordinary report.
    if (numberOfUploadedBytes > attachment.fileSize()) {
        qCritical() << "attachment.fileSize() < numberOfUploadedBytes";
        return;
    }
    if (m_throttle.onReport(attachmentId, numberOfUploadedBytes, attachment.fileSize(),
            QDateTime::currentMSecsSinceEpoch())) {
        sendAttachmentUploadProgressEvent(attachmentId, numberOfUploadedBytes);
    }
}

// Works from the ids alone, so a direct call goes past both the throttle and the size check.
void AttachmentUploadProgressEventSender::sendAttachmentUploadProgressEvent(
    qint64 attachmentId, qint64 numberOfUploadedBytes)
{
    Engine* engine = m_storage->engine();
    const Attachment attachment
        = engine->attachmentEngine()->findAttachmentByAttachmentId(attachmentId);
    if (attachment.isNull()) {
        qCritical() << "Attachment not found by attachmentId=" << attachmentId;
        return;
    }
    const TextMessage textMessage
        = engine->textMessageEngine()->findTextMessageByTextMessageId(attachment.textMessageId());
    if (textMessage.isNull()) {
        qCritical() << "TextMessage not found by textMessageId=" << attachment.textMessageId();
        return;
    }
    m_storage->sendToRoom(textMessage.roomId(),
        client_server_protocol::AttachmentUploadProgressEvent(attachmentId, numberOfUploadedBytes));
}

} // namespace attachment_file_storage_impl
