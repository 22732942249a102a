/*
 * Moves a request for the pages of one room's attachments between its fields and an ArgList. It
 * holds the room and how many attachments make up a page, while the base keeps the request id.
 * Both directions go through EntitySyncArgs, and a failed read is logged and gives the null
 * request.
 */
#include "client_server_protocol/src/attachment/AttachmentPagesRequest.h"

#include "client_server_protocol/src/impl/EntitySyncArgs.h"
#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"

#include <QDebug>

namespace client_server_protocol {

// Zeros are just starting values: isNull(), not a room id of 0, marks a request that could not be
// read.
AttachmentPagesRequest::AttachmentPagesRequest()
    : Request(NetworkMessageType::AttachmentPagesRequest)
    , m_roomId(0)
    , m_attachmentsPerPage(0)
{ }

AttachmentPagesRequest::AttachmentPagesRequest(
    int requestId, qint64 roomId, qint32 attachmentsPerPage)
    : Request(NetworkMessageType::AttachmentPagesRequest, requestId)
    , m_roomId(roomId)
    , m_attachmentsPerPage(attachmentsPerPage)
{ }

AttachmentPagesRequest::~AttachmentPagesRequest() = default;

ArgList AttachmentPagesRequest::toArgs() const
{
    // The values go out in the order in which readPagesRequest() hands them back: request id, room
    // id, page size.
    return client_server_protocol_impl::EntitySyncArgs::pagesRequest(
        requestId(), m_roomId, m_attachmentsPerPage);
}

QString AttachmentPagesRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("requestId()"), requestId());
    helper.append(QStringLiteral("m_roomId"), m_roomId);
    helper.append(QStringLiteral("m_attachmentsPerPage"), m_attachmentsPerPage);
    return helper.toString();
}

AttachmentPagesRequest AttachmentPagesRequest::fromArgs(const ArgList& args)
{
    qint32 requestId = 0;
    qint64 roomId = 0;
    qint32 attachmentsPerPage = 0;
    // Nothing is built from the locals unless the reader accepts the args as a whole.
    if (!client_server_protocol_impl::EntitySyncArgs::readPagesRequest(
            args, &requestId, &roomId, &attachmentsPerPage)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return AttachmentPagesRequest();
    }
    return AttachmentPagesRequest(requestId, roomId, attachmentsPerPage);
}

} // namespace client_server_protocol
