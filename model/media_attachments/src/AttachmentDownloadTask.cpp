/*
 * Builds and prints the record that links an attachment id to a local path and a download state.
 * It has no setters, so a new state means a new task.
 */
#include "model/media_attachments/src/AttachmentDownloadTask.h"

#include "foundation/prime/src/ToStringHelper.h"

// The null task also reports Active; test isNull() before acting on state().
AttachmentDownloadTask::AttachmentDownloadTask()
    : m_isNull(true)
    , m_attachmentId(0)
    , m_state(AttachmentDownloadTaskState::Active)
{ }

// Gives a non-null task whatever the arguments, even for id 0.
AttachmentDownloadTask::AttachmentDownloadTask(
    qint64 attachmentId, const QString& filePathName, AttachmentDownloadTaskState state)
    : m_isNull(false)
    , m_attachmentId(attachmentId)
    , m_filePathName(filePathName)
    , m_state(state)
{ }

QString AttachmentDownloadTask::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), m_isNull);
    helper.append(QStringLiteral("m_attachmentId"), m_attachmentId);
    helper.append(QStringLiteral("m_filePathName"), m_filePathName);
    helper.append(QStringLiteral("m_state.name()"), m_state.name());
    return helper.toString();
}
