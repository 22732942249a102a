/*
 * Builds the event for a changed upload task and prints the task's new and old states.
 */
#include "engine/src/AttachmentUploadTaskUpdatedEngineEvent.h"

#include "foundation/prime/src/ToStringHelper.h"

// The new state comes before the old one; the compiler cannot catch a swap, as the types are
// equal.
AttachmentUploadTaskUpdatedEngineEvent::AttachmentUploadTaskUpdatedEngineEvent(
    const AttachmentUploadTask& attachmentUploadTask,
    const AttachmentUploadTask& oldAttachmentUploadTask)
    : EngineEvent(EngineEventType::AttachmentUploadTaskUpdated)
    , m_attachmentUploadTask(attachmentUploadTask)
    , m_oldAttachmentUploadTask(oldAttachmentUploadTask)
{ }

QString AttachmentUploadTaskUpdatedEngineEvent::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(
        QStringLiteral("m_attachmentUploadTask.toString()"), m_attachmentUploadTask.toString());
    // Printing both states lets one log line show what changed.
    helper.append(QStringLiteral("m_oldAttachmentUploadTask.toString()"),
        m_oldAttachmentUploadTask.toString());
    return helper.toString();
}
