/*
 * Builds the event for a created download task together with an attachment, and prints both in its
 * log form.
 */
#include "engine/src/AttachmentDownloadTaskCreatedEngineEvent.h"

#include "foundation/prime/src/ToStringHelper.h"

AttachmentDownloadTaskCreatedEngineEvent::AttachmentDownloadTaskCreatedEngineEvent(
    const AttachmentDownloadTask& attachmentDownloadTask, const Attachment& attachment)
    : EngineEvent(EngineEventType::AttachmentDownloadTaskCreated)
    , m_attachmentDownloadTask(attachmentDownloadTask)
    , m_attachment(attachment)
{ }

QString AttachmentDownloadTaskCreatedEngineEvent::toString() const
{
    // Q_FUNC_INFO describes the enclosing function, so this line has to stay directly inside the
    // method of the class it names.
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(
        QStringLiteral("m_attachmentDownloadTask.toString()"), m_attachmentDownloadTask.toString());
    helper.append(QStringLiteral("m_attachment.toString()"), m_attachment.toString());
    return helper.toString();
}
