/*
 * Carries a room's attachment ids with their last-modified times, along with the range that was
 * asked for. EntitySyncArgs does the writing and reading, so a change to the element order belongs
 * there and affects both directions. Args that cannot be read are logged and give the null
 * response.
 */
#include "client_server_protocol/src/attachment/AttachmentIdToLastModifiedResponse.h"

#include "client_server_protocol/src/impl/EntitySyncArgs.h"
#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"

#include <QDebug>

namespace client_server_protocol {

// fromArgs() returns this for unreadable args; the range and the map are left default-constructed.
AttachmentIdToLastModifiedResponse::AttachmentIdToLastModifiedResponse()
    : Response(NetworkMessageType::AttachmentIdToLastModifiedResponse)
    , m_roomId(0)
{ }

// Makes a response that holds data. The base gets a default-constructed ResponseError, because
// this constructor has no parameter for an error.
AttachmentIdToLastModifiedResponse::AttachmentIdToLastModifiedResponse(int requestId, qint64 roomId,
    const EntityIdRange& requestedAttachmentIdRange,
    const EntityIdToLastModifiedMap& attachmentIdToLastModifiedMap)
    : Response(NetworkMessageType::AttachmentIdToLastModifiedResponse, requestId, ResponseError())
    , m_roomId(roomId)
    , m_requestedAttachmentIdRange(requestedAttachmentIdRange)
    , m_attachmentIdToLastModifiedMap(attachmentIdToLastModifiedMap)
{ }

AttachmentIdToLastModifiedResponse::~AttachmentIdToLastModifiedResponse() = default;

ArgList AttachmentIdToLastModifiedResponse::toArgs() const
{
    return client_server_protocol_impl::EntitySyncArgs::idToLastModifiedResponse(
        requestId(), m_roomId, m_requestedAttachmentIdRange, m_attachmentIdToLastModifiedMap);
}

QString AttachmentIdToLastModifiedResponse::toString() const
{
    // The text of Response goes in as the base part, which is why just the fields of this class
    // are appended below.
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), Response::toString());
    helper.append(QStringLiteral("m_roomId"), m_roomId);
    helper.append(QStringLiteral("m_requestedAttachmentIdRange.toString()"),
        m_requestedAttachmentIdRange.toString());
    helper.append(QStringLiteral("m_attachmentIdToLastModifiedMap.toString()"),
        m_attachmentIdToLastModifiedMap.toString());
    return helper.toString();
}

AttachmentIdToLastModifiedResponse AttachmentIdToLastModifiedResponse::fromArgs(const ArgList& args)
{
    qint32 requestId = 0;
    qint64 roomId = 0;
    EntityIdRange idRange;
    EntityIdToLastModifiedMap map;
    // One call fills all four locals, and they are used only when it returns true. The request id
    // is a qint32, which Qt defines as int, the type the constructor takes.
    if (!client_server_protocol_impl::EntitySyncArgs::readIdToLastModifiedResponse(
            args, &requestId, &roomId, &idRange, &map)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return AttachmentIdToLastModifiedResponse();
    }
    return AttachmentIdToLastModifiedResponse(requestId, roomId, idRange, map);
}

} // namespace client_server_protocol
