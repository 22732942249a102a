/*
 * Asks for part of an attachment file, given as an offset and a length. The length is the one
 * optional argument, so fromArgs reads by position and looks at the list size. toArgs always
 * writes all four arguments. The length is stored and sent as given; only answerDataSize limits
 * it.
 */
#include "client_server_protocol/src/attachment/download/AttachmentChunkRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/DataFrame.h"

#include <QDebug>

#include <algorithm>

namespace client_server_protocol {

AttachmentChunkRequest::AttachmentChunkRequest()
    : Request(NetworkMessageType::AttachmentChunkRequest)
    , m_attachmentId(0)
    , m_dataChunkOffset(0)
    , m_dataChunkLength(0)
{ }

AttachmentChunkRequest::AttachmentChunkRequest(
    int requestId, qint64 attachmentId, qint64 dataChunkOffset, qint32 dataChunkLength)
    : Request(NetworkMessageType::AttachmentChunkRequest, requestId)
    , m_attachmentId(attachmentId)
    , m_dataChunkOffset(dataChunkOffset)
    , m_dataChunkLength(dataChunkLength)
{ }

AttachmentChunkRequest::~AttachmentChunkRequest() = default;

// Bounds the requested length from both sides: -5 gives 0, 1000 gives 1000 if the frame limit is
// at least that, and a length above DataFrame::MaxDataSize gives MaxDataSize. The explicit qint64
// brings the three values to one type, which std::clamp needs.
qint64 AttachmentChunkRequest::answerDataSize() const
{
    return std::clamp<qint64>(m_dataChunkLength, 0, DataFrame::MaxDataSize);
}

ArgList AttachmentChunkRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt64(m_attachmentId);
    args.appendInt64(m_dataChunkOffset);
    args.appendInt32(m_dataChunkLength);
    return args;
}

QString AttachmentChunkRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("requestId()"), requestId());
    helper.append(QStringLiteral("m_attachmentId"), m_attachmentId);
    helper.append(QStringLiteral("m_dataChunkOffset"), m_dataChunkOffset);
    helper.append(QStringLiteral("m_dataChunkLength"), m_dataChunkLength);
    return helper.toString();
}

AttachmentChunkRequest AttachmentChunkRequest::fromArgs(const ArgList& args)
{
    qint32 requestId = 0;
    qint64 attachmentId = 0;
    qint64 dataChunkOffset = 0;
    // The first three arguments are required, and the first one that cannot be read ends the check
    // and refuses the list.
    if (!args.getInt32(0, &requestId) || !args.getInt64(1, &attachmentId)
        || !args.getInt64(2, &dataChunkOffset)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return AttachmentChunkRequest();
    }
    // Clients that send no length get the server's usual chunk size.
    qint32 dataChunkLength = 1024000;
    // Three arguments keep the default set above. With a fourth present it must be readable, or
    // the list is refused and the default is not used; arguments after the fourth are ignored.
    if (args.size() > 3 && !args.getInt32(3, &dataChunkLength)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return AttachmentChunkRequest();
    }
    return AttachmentChunkRequest(requestId, attachmentId, dataChunkOffset, dataChunkLength);
}

} // namespace client_server_protocol
