/*
 * Builds the event for a created upload task together with an attachment, and nests the log texts
 * of both in its own.
 */
#include "engine/src/AttachmentUploadTaskCreatedEngineEvent.h"

#include "foundation/prime/src/ToStringHelper.h"

AttachmentUploadTaskCreatedEngineEvent::AttachmentUploadTaskCreatedEngineEvent(
    const AttachmentUploadTask& attachmentUploadTask, const Attachment& attachment)
    : EngineEvent(EngineEventType::AttachmentUploadTaskCreated)
    , m_attachmentUploadTask(attachmentUploadTask)
    , m_attachment(attachment)
{ }

QString AttachmentUploadTaskCreatedEngineEvent::toString() const
{
    // The class name comes from Q_FUNC_INFO, not from the event type, so EngineEventType::name()
    // plays no part here.
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(
        QStringLiteral("m_attachmentUploadTask.toString()"), m_attachmentUploadTask.toString());
    helper.append(QStringLiteral("m_attachment.toString()"), m_attachment.toString());
    return helper.toString();
}
