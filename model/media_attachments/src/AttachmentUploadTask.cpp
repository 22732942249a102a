/*
 * Builds and prints the record that links an attachment id to the local path of its source file
 * and an upload state. It has no setters, so pausing means making a new task.
 */
#include "model/media_attachments/src/AttachmentUploadTask.h"

#include "foundation/prime/src/ToStringHelper.h"

// Active is only a filler here; isNull() marks the task as empty.
AttachmentUploadTask::AttachmentUploadTask()
    : m_isNull(true)
    , m_attachmentId(0)
    , m_state(AttachmentUploadTaskState::Active)
{ }

AttachmentUploadTask::AttachmentUploadTask(
    qint64 attachmentId, const QString& filePathName, AttachmentUploadTaskState state)
    : m_isNull(false)
    , m_attachmentId(attachmentId)
    , m_filePathName(filePathName)
    , m_state(state)
{ }

QString AttachmentUploadTask::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), m_isNull);
    helper.append(QStringLiteral("m_attachmentId"), m_attachmentId);
    helper.append(QStringLiteral("m_filePathName"), m_filePathName);
    helper.append(QStringLiteral("m_state.name()"), m_state.name());
    return helper.toString();
}
