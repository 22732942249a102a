/*
 * Carries a page size without a room id, unlike TextMessagePagesRequest, so it is not tied to one
 * room. EntitySyncArgs writes and reads the two wire elements, the request id and the page size.
 * When reading fails, the arguments are logged and a default-constructed request is returned.
 */
#include "client_server_protocol/src/text_message/sync/TextMessageSummaryChecksumsRequest.h"

#include "client_server_protocol/src/impl/EntitySyncArgs.h"
#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"

#include <QDebug>

namespace client_server_protocol {

// Uses the base constructor that takes no request id; fromArgs returns this form when it cannot
// read its input, so callers have to tell it from a real request.
TextMessageSummaryChecksumsRequest::TextMessageSummaryChecksumsRequest()
    : Request(NetworkMessageType::TextMessageSummaryChecksumsRequest)
    , m_textMessagesPerPage(0)
{ }

TextMessageSummaryChecksumsRequest::TextMessageSummaryChecksumsRequest(
    int requestId, qint32 textMessagesPerPage)
    : Request(NetworkMessageType::TextMessageSummaryChecksumsRequest, requestId)
    , m_textMessagesPerPage(textMessagesPerPage)
{ }

TextMessageSummaryChecksumsRequest::~TextMessageSummaryChecksumsRequest() = default;

ArgList TextMessageSummaryChecksumsRequest::toArgs() const
{
    return client_server_protocol_impl::EntitySyncArgs::summaryChecksumsRequest(
        requestId(), m_textMessagesPerPage);
}

QString TextMessageSummaryChecksumsRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    // Tells a default-constructed request apart in the log, where a page size of 0 alone could
    // also have been passed in.
    helper.append(QStringLiteral("isNull()"), isNull());
    helper.append(QStringLiteral("requestId()"), requestId());
    helper.append(QStringLiteral("m_textMessagesPerPage"), m_textMessagesPerPage);
    return helper.toString();
}

TextMessageSummaryChecksumsRequest TextMessageSummaryChecksumsRequest::fromArgs(const ArgList& args)
{
    // Given start values because the helper writes through pointers and may return before it has
    // set both.
    qint32 requestId = 0;
    qint32 textMessagesPerPage = 0;
    if (!client_server_protocol_impl::EntitySyncArgs::readSummaryChecksumsRequest(
            args, &requestId, &textMessagesPerPage)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return TextMessageSummaryChecksumsRequest();
    }
    return TextMessageSummaryChecksumsRequest(requestId, textMessagesPerPage);
}

} // namespace client_server_protocol
