/*
 * Builds, serializes, parses and prints the event that tells how many bytes of an attachment's
 * upload are done. toArgs writes two numbers and fromArgs fetches them by index, so the two
 * methods must change together. A list that cannot be read gives the null event.
 */
#include "client_server_protocol/src/attachment/upload/AttachmentUploadProgressEvent.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"

#include <QDebug>

namespace client_server_protocol {

// The base class gets true here, so isNull() can tell this event from a real one whose numbers
// happen to be 0.
AttachmentUploadProgressEvent::AttachmentUploadProgressEvent()
    : NetworkMessage(NetworkMessageType::AttachmentUploadProgressEvent, true)
    , m_attachmentId(0)
    , m_numberOfBytesDone(0)
{ }

AttachmentUploadProgressEvent::AttachmentUploadProgressEvent(
    qint64 attachmentId, qint64 numberOfBytesDone)
    : NetworkMessage(NetworkMessageType::AttachmentUploadProgressEvent, false)
    , m_attachmentId(attachmentId)
    , m_numberOfBytesDone(numberOfBytesDone)
{ }

AttachmentUploadProgressEvent::~AttachmentUploadProgressEvent() = default;

ArgList AttachmentUploadProgressEvent::toArgs() const
{
    ArgList args;
    args.appendInt64(m_attachmentId);
    args.appendInt64(m_numberOfBytesDone);
    return args;
}

QString AttachmentUploadProgressEvent::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("m_attachmentId"), m_attachmentId);
    helper.append(QStringLiteral("m_numberOfBytesDone"), m_numberOfBytesDone);
    return helper.toString();
}

AttachmentUploadProgressEvent AttachmentUploadProgressEvent::fromArgs(const ArgList& args)
{
    qint64 attachmentId = 0;
    qint64 numberOfBytesDone = 0;
    // Index 0 is the attachment id and index 1 the byte count. The || skips the second read when
    // the first fails, and entries after index 1 are not looked at.
    if (!args.getInt64(0, &attachmentId) || !args.getInt64(1, &numberOfBytesDone)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return AttachmentUploadProgressEvent();
    }
    return AttachmentUploadProgressEvent(attachmentId, numberOfBytesDone);
}

} // namespace client_server_protocol
