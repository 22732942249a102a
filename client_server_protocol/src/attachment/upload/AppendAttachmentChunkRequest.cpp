/*
 * Packs one piece of an attachment's data, with its offset, into a four-element argument list and
 * unpacks it on the other side. fromArgs() fetches elements by index and not with a running
 * reader, so the numbers 0 to 3 there must follow the append order in toArgs(). Neither method
 * checks the offset or limits the size of the data; both pass on what they are given.
 */
#include "client_server_protocol/src/attachment/upload/AppendAttachmentChunkRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"

#include <QDebug>

namespace client_server_protocol {

AppendAttachmentChunkRequest::AppendAttachmentChunkRequest()
    : Request(NetworkMessageType::AppendAttachmentChunkRequest)
    , m_attachmentId(0)
    , m_chunkOffset(0)
{ }

AppendAttachmentChunkRequest::AppendAttachmentChunkRequest(
    int requestId, qint64 attachmentId, qint64 chunkOffset, const QByteArray& chunkData)
    : Request(NetworkMessageType::AppendAttachmentChunkRequest, requestId)
    , m_attachmentId(attachmentId)
    , m_chunkOffset(chunkOffset)
    , m_chunkData(chunkData)
{ }

AppendAttachmentChunkRequest::~AppendAttachmentChunkRequest() = default;

ArgList AppendAttachmentChunkRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt64(m_attachmentId);
    args.appendInt64(m_chunkOffset);
    args.appendByteArray(m_chunkData);
    return args;
}

QString AppendAttachmentChunkRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("requestId()"), requestId());
    helper.append(QStringLiteral("m_attachmentId"), m_attachmentId);
    helper.append(QStringLiteral("m_chunkOffset"), m_chunkOffset);
    // The size stands in for the data, which keeps file content out of the text.
    helper.append(QStringLiteral("m_chunkData.size()"), m_chunkData.size());
    return helper.toString();
}

AppendAttachmentChunkRequest AppendAttachmentChunkRequest::fromArgs(const ArgList& args)
{
    qint32 requestId = 0;
    qint64 attachmentId = 0;
    qint64 chunkOffset = 0;
    QByteArray chunkData;
    // The chain stops at the first element that cannot be fetched. Later variables then keep their
    // initial values, which is harmless because this path drops them all.
    if (!args.getInt32(0, &requestId) || !args.getInt64(1, &attachmentId)
        || !args.getInt64(2, &chunkOffset) || !args.getByteArray(3, &chunkData)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return AppendAttachmentChunkRequest();
    }
    return AppendAttachmentChunkRequest(requestId, attachmentId, chunkOffset, chunkData);
}

} // namespace client_server_protocol
