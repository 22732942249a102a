/*
 * Reports how far the checksum calculation for an attachment's file has come. The list has two
 * elements, attachment id and byte count, and no request id, so the attachment id is what a
 * receiver matches it by. fromArgs() reads the elements by index, in the order toArgs() appends
 * them, and returns a null message if either cannot be fetched.
 */
#include "client_server_protocol/src/attachment/upload/AttachmentChecksumCalculationProgressBroadcast.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"

#include <QDebug>

namespace client_server_protocol {

AttachmentChecksumCalculationProgressBroadcast::AttachmentChecksumCalculationProgressBroadcast()
    : NetworkMessage(NetworkMessageType::AttachmentChecksumCalculationProgressBroadcast, true)
    , m_attachmentId(0)
    , m_numberOfBytesDone(0)
{ }

AttachmentChecksumCalculationProgressBroadcast::AttachmentChecksumCalculationProgressBroadcast(
    qint64 attachmentId, qint64 numberOfBytesDone)
    : NetworkMessage(NetworkMessageType::AttachmentChecksumCalculationProgressBroadcast, false)
    , m_attachmentId(attachmentId)
    , m_numberOfBytesDone(numberOfBytesDone)
{ }

AttachmentChecksumCalculationProgressBroadcast::~AttachmentChecksumCalculationProgressBroadcast()
    = default;

ArgList AttachmentChecksumCalculationProgressBroadcast::toArgs() const
{
    ArgList args;
    args.appendInt64(m_attachmentId);
    // This is a count, not a share: 250 of 1000 bytes goes out as 250, and a receiver needs the
    // file size to show 25%.
    args.appendInt64(m_numberOfBytesDone);
    return args;
}

QString AttachmentChecksumCalculationProgressBroadcast::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("m_attachmentId"), m_attachmentId);
    helper.append(QStringLiteral("m_numberOfBytesDone"), m_numberOfBytesDone);
    return helper.toString();
}

AttachmentChecksumCalculationProgressBroadcast
AttachmentChecksumCalculationProgressBroadcast::fromArgs(const ArgList& args)
{
    qint64 attachmentId = 0;
    qint64 numberOfBytesDone = 0;
    if (!args.getInt64(0, &attachmentId) || !args.getInt64(1, &numberOfBytesDone)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        // Both numbers are 0 in this object, and 0 bytes done can also be real progress, so
        // callers should test isNull().
        return AttachmentChecksumCalculationProgressBroadcast();
    }
    return AttachmentChecksumCalculationProgressBroadcast(attachmentId, numberOfBytesDone);
}

} // namespace client_server_protocol
