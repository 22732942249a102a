/*
 * Carries a room id and a page size for text messages, encoded and decoded by a matching pair of
 * EntitySyncArgs helpers. This class does not check the page size itself: the constructor stores
 * what it gets. Input that the helper rejects is logged and becomes a default-constructed request.
 */
#include "client_server_protocol/src/text_message/sync/TextMessagePagesRequest.h"

#include "client_server_protocol/src/impl/EntitySyncArgs.h"
#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"

#include <QDebug>

namespace client_server_protocol {

// Both integers need a value here, since a built-in type left out of the list would be
// indeterminate; 0 also marks the page size as not given.
TextMessagePagesRequest::TextMessagePagesRequest()
    : Request(NetworkMessageType::TextMessagePagesRequest)
    , m_roomId(0)
    , m_textMessagesPerPage(0)
{ }

TextMessagePagesRequest::TextMessagePagesRequest(
    int requestId, qint64 roomId, qint32 textMessagesPerPage)
    : Request(NetworkMessageType::TextMessagePagesRequest, requestId)
    , m_roomId(roomId)
    , m_textMessagesPerPage(textMessagesPerPage)
{ }

TextMessagePagesRequest::~TextMessagePagesRequest() = default;

ArgList TextMessagePagesRequest::toArgs() const
{
    // Room id and page size are both integers, so a swapped pair would compile with at most a
    // narrowing warning; keep this order in step with readPagesRequest.
    return client_server_protocol_impl::EntitySyncArgs::pagesRequest(
        requestId(), m_roomId, m_textMessagesPerPage);
}

QString TextMessagePagesRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("isNull()"), isNull());
    helper.append(QStringLiteral("requestId()"), requestId());
    helper.append(QStringLiteral("m_roomId"), m_roomId);
    helper.append(QStringLiteral("m_textMessagesPerPage"), m_textMessagesPerPage);
    return helper.toString();
}

TextMessagePagesRequest TextMessagePagesRequest::fromArgs(const ArgList& args)
{
    qint32 requestId = 0;
    qint64 roomId = 0;
    qint32 textMessagesPerPage = 0;
    if (!client_server_protocol_impl::EntitySyncArgs::readPagesRequest(
            args, &requestId, &roomId, &textMessagesPerPage)) {
        // toStringBounded is used for the log line in place of the full argument text, as the
        // input comes from outside this class.
        qCritical() << "Wrong args:" << args.toStringBounded();
        return TextMessagePagesRequest();
    }
    return TextMessagePagesRequest(requestId, roomId, textMessagesPerPage);
}

} // namespace client_server_protocol
