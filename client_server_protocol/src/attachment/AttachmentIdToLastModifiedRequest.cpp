/*
 * Moves a request for the last-modified times of a room's attachments, limited to a range of ids,
 * between its fields and an ArgList. The element order is not set here: toArgs() and fromArgs()
 * hand over to a writer and a reader in EntitySyncArgs, which have to agree with each other. A
 * failed read is logged and gives the null request.
 */
#include "client_server_protocol/src/attachment/AttachmentIdToLastModifiedRequest.h"

#include "client_server_protocol/src/impl/EntitySyncArgs.h"
#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"

#include <QDebug>

namespace client_server_protocol {

AttachmentIdToLastModifiedRequest::AttachmentIdToLastModifiedRequest()
    : Request(NetworkMessageType::AttachmentIdToLastModifiedRequest)
    , m_roomId(0)
{ }

// The request id goes to the base class and is read back through requestId(); just the room and
// the range are kept here.
AttachmentIdToLastModifiedRequest::AttachmentIdToLastModifiedRequest(
    int requestId, qint64 roomId, const EntityIdRange& attachmentIdRange)
    : Request(NetworkMessageType::AttachmentIdToLastModifiedRequest, requestId)
    , m_roomId(roomId)
    , m_attachmentIdRange(attachmentIdRange)
{ }

AttachmentIdToLastModifiedRequest::~AttachmentIdToLastModifiedRequest() = default;

ArgList AttachmentIdToLastModifiedRequest::toArgs() const
{
    return client_server_protocol_impl::EntitySyncArgs::idToLastModifiedRequest(
        requestId(), m_roomId, m_attachmentIdRange);
}

QString AttachmentIdToLastModifiedRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    // The null flag and the request id belong to the base but are appended by hand, since the
    // helper gets an empty base text.
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("requestId()"), requestId());
    helper.append(QStringLiteral("m_roomId"), m_roomId);
    helper.append(QStringLiteral("m_attachmentIdRange.toString()"), m_attachmentIdRange.toString());
    return helper.toString();
}

AttachmentIdToLastModifiedRequest AttachmentIdToLastModifiedRequest::fromArgs(const ArgList& args)
{
    qint32 requestId = 0;
    qint64 roomId = 0;
    EntityIdRange idRange;
    // The reader fills locals, so values from a read that fails part way are dropped with them.
    if (!client_server_protocol_impl::EntitySyncArgs::readIdToLastModifiedRequest(
            args, &requestId, &roomId, &idRange)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return AttachmentIdToLastModifiedRequest();
    }
    return AttachmentIdToLastModifiedRequest(requestId, roomId, idRange);
}

} // namespace client_server_protocol
