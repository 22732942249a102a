/*
 * Carries the list of text message pages of one room. The page list is encoded and decoded by
 * EntitySyncArgs, and this class keeps the result with the room id it belongs to. Bad input is
 * logged and gives a default-constructed response, with room id 0 and a default page list.
 */
#include "client_server_protocol/src/text_message/sync/TextMessagePagesResponse.h"

#include "client_server_protocol/src/impl/EntitySyncArgs.h"
#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"

#include <QDebug>

namespace client_server_protocol {

TextMessagePagesResponse::TextMessagePagesResponse()
    : Response(NetworkMessageType::TextMessagePagesResponse)
    , m_roomId(0)
{ }

// Passes a default ResponseError to the base, so the object stands for an answer with content and
// not for a reported error.
TextMessagePagesResponse::TextMessagePagesResponse(
    int requestId, qint64 roomId, const EntityPageList& textMessagePages)
    : Response(NetworkMessageType::TextMessagePagesResponse, requestId, ResponseError())
    , m_roomId(roomId)
    , m_textMessagePages(textMessagePages)
{ }

TextMessagePagesResponse::~TextMessagePagesResponse() = default;

ArgList TextMessagePagesResponse::toArgs() const
{
    return client_server_protocol_impl::EntitySyncArgs::pagesResponse(
        requestId(), m_roomId, m_textMessagePages);
}

QString TextMessagePagesResponse::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), Response::toString());
    helper.append(QStringLiteral("m_roomId"), m_roomId);
    // The page list renders itself, so the length of this text depends on EntityPageList and not
    // on a limit set here.
    helper.append(QStringLiteral("m_textMessagePages.toString()"), m_textMessagePages.toString());
    return helper.toString();
}

TextMessagePagesResponse TextMessagePagesResponse::fromArgs(const ArgList& args)
{
    qint32 requestId = 0;
    qint64 roomId = 0;
    EntityPageList textMessagePages;
    // One false result covers the whole message: a good room id is dropped too when the helper
    // reports a failure.
    if (!client_server_protocol_impl::EntitySyncArgs::readPagesResponse(
            args, &requestId, &roomId, &textMessagePages)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return TextMessagePagesResponse();
    }
    return TextMessagePagesResponse(requestId, roomId, textMessagePages);
}

} // namespace client_server_protocol
