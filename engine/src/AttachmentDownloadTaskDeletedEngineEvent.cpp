/*
 * Builds the event for a deleted download task; toString() prints the copy taken by the
 * constructor.
 */
#include "engine/src/AttachmentDownloadTaskDeletedEngineEvent.h"

#include "foundation/prime/src/ToStringHelper.h"

AttachmentDownloadTaskDeletedEngineEvent::AttachmentDownloadTaskDeletedEngineEvent(
    const AttachmentDownloadTask& deletedAttachmentDownloadTask)
    : EngineEvent(EngineEventType::AttachmentDownloadTaskDeleted)
    , m_deletedAttachmentDownloadTask(deletedAttachmentDownloadTask)
{ }

QString AttachmentDownloadTaskDeletedEngineEvent::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    // The label repeats the whole expression, showing that the value is the task's own log text.
    helper.append(QStringLiteral("m_deletedAttachmentDownloadTask.toString()"),
        m_deletedAttachmentDownloadTask.toString());
    return helper.toString();
}
