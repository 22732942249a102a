/*
 * Carries the pages of one room's attachments between an EntityPageList and an ArgList.
 * EntitySyncArgs writes and reads the elements, and the response adds its room id and the request
 * id kept by the base. Args that cannot be read are logged and give the null response.
 */
#include "client_server_protocol/src/attachment/AttachmentPagesResponse.h"

#include "client_server_protocol/src/impl/EntitySyncArgs.h"
#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"

#include <QDebug>

namespace client_server_protocol {

// The room id is -1 here but 0 in the null AttachmentPagesRequest, so code must not compare room
// ids to find out whether a message is null.
AttachmentPagesResponse::AttachmentPagesResponse()
    : Response(NetworkMessageType::AttachmentPagesResponse)
    , m_roomId(-1)
{ }

// A response made from pages gets a default-constructed ResponseError; an error cannot be passed
// in here.
AttachmentPagesResponse::AttachmentPagesResponse(
    int requestId, qint64 roomId, const EntityPageList& attachmentPages)
    : Response(NetworkMessageType::AttachmentPagesResponse, requestId, ResponseError())
    , m_roomId(roomId)
    , m_attachmentPages(attachmentPages)
{ }

AttachmentPagesResponse::~AttachmentPagesResponse() = default;

ArgList AttachmentPagesResponse::toArgs() const
{
    return client_server_protocol_impl::EntitySyncArgs::pagesResponse(
        requestId(), m_roomId, m_attachmentPages);
}

QString AttachmentPagesResponse::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), Response::toString());
    helper.append(QStringLiteral("m_roomId"), m_roomId);
    helper.append(QStringLiteral("m_attachmentPages.toString()"), m_attachmentPages.toString());
    return helper.toString();
}

AttachmentPagesResponse AttachmentPagesResponse::fromArgs(const ArgList& args)
{
    qint32 requestId = 0;
    qint64 roomId = 0;
    EntityPageList attachmentPages;
    // The starting values above do not reach the caller: on failure the default constructor
    // supplies its own, so the room id is then -1, not 0.
    if (!client_server_protocol_impl::EntitySyncArgs::readPagesResponse(
            args, &requestId, &roomId, &attachmentPages)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return AttachmentPagesResponse();
    }
    return AttachmentPagesResponse(requestId, roomId, attachmentPages);
}

} // namespace client_server_protocol
