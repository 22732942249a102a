/*
 * Builds the event for a deleted upload task and prints that task in its log form.
 */
#include "engine/src/AttachmentUploadTaskDeletedEngineEvent.h"

#include "foundation/prime/src/ToStringHelper.h"

AttachmentUploadTaskDeletedEngineEvent::AttachmentUploadTaskDeletedEngineEvent(
    const AttachmentUploadTask& deletedAttachmentUploadTask)
    : EngineEvent(EngineEventType::AttachmentUploadTaskDeleted)
    , m_deletedAttachmentUploadTask(deletedAttachmentUploadTask)
{ }

QString AttachmentUploadTaskDeletedEngineEvent::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    // Reads the event's own copy, so it works whether or not the task is still stored.
    helper.append(QStringLiteral("m_deletedAttachmentUploadTask.toString()"),
        m_deletedAttachmentUploadTask.toString());
    return helper.toString();
}
