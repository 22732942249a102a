#include "client_server_protocol/src/text_message/sync/TextMessageSummaryChecksumsRequest.h"

#include "foundation/prime/src/StringUtil.h"
#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"

#include <QDebug>

namespace client_server_protocol {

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
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt32(m_textMessagesPerPage);
    return args;
}

QString TextMessageSummaryChecksumsRequest::toString() const
{
    ToStringHelper helper(
        StringUtil::shortClassNameFromFullMethodName(QString::fromUtf8(Q_FUNC_INFO)), QString());
    helper.append(QStringLiteral("isNull()"), isNull());
    helper.append(QStringLiteral("requestId()"), requestId());
    helper.append(QStringLiteral("m_textMessagesPerPage"), m_textMessagesPerPage);
    return helper.toString();
}

TextMessageSummaryChecksumsRequest TextMessageSummaryChecksumsRequest::fromArgs(const ArgList& args)
{
    qint32 requestId = 0;
    if (!args.getInt32(0, &requestId)) {
        qCritical() << "Wrong args:" << args.toString();
        return TextMessageSummaryChecksumsRequest();
    }
    // The per-page count is read only from a list of exactly the written length.
    qint32 textMessagesPerPage = 10;
    if (args.size() == 2 && !args.getInt32(1, &textMessagesPerPage)) {
        qCritical() << "Wrong args:" << args.toString();
        return TextMessageSummaryChecksumsRequest();
    }
    return TextMessageSummaryChecksumsRequest(requestId, textMessagesPerPage);
}

} // namespace client_server_protocol
