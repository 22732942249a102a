/*
 * Builds the event for a changed download task and prints the task's new and old states.
 */
#include "engine/src/AttachmentDownloadTaskUpdatedEngineEvent.h"

#include "foundation/prime/src/ToStringHelper.h"

// Both parameters have the same type, so swapped arguments compile; the new state comes first.
AttachmentDownloadTaskUpdatedEngineEvent::AttachmentDownloadTaskUpdatedEngineEvent(
    const AttachmentDownloadTask& attachmentDownloadTask,
    const AttachmentDownloadTask& oldAttachmentDownloadTask)
    : EngineEvent(EngineEventType::AttachmentDownloadTaskUpdated)
    , m_attachmentDownloadTask(attachmentDownloadTask)
    , m_oldAttachmentDownloadTask(oldAttachmentDownloadTask)
{ }

QString AttachmentDownloadTaskUpdatedEngineEvent::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(
        QStringLiteral("m_attachmentDownloadTask.toString()"), m_attachmentDownloadTask.toString());
    // The old state follows the new one, in the constructor's order.
    helper.append(QStringLiteral("m_oldAttachmentDownloadTask.toString()"),
        m_oldAttachmentDownloadTask.toString());
    return helper.toString();
}
