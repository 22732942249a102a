/*
 * Carries the id of the message to delete to and from a two-element argument list. Index 0 is the
 * Int32 request id and index 1 the Int64 message id. toArgs() sets these positions by the order of
 * its append calls while fromArgs() names them by number, so the two must be changed together.
 */
#include "client_server_protocol/src/text_message/delete/DeleteTextMessageRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

DeleteTextMessageRequest::DeleteTextMessageRequest()
    : Request(NetworkMessageType::DeleteTextMessageRequest)
    , m_textMessageId(0)
{ }

DeleteTextMessageRequest::DeleteTextMessageRequest(int requestId, qint64 textMessageId)
    : Request(NetworkMessageType::DeleteTextMessageRequest, requestId)
    , m_textMessageId(textMessageId)
{ }

DeleteTextMessageRequest::~DeleteTextMessageRequest() = default;

ArgList DeleteTextMessageRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt64(m_textMessageId);
    return args;
}

QString DeleteTextMessageRequest::toString() const
{
    // The text leaves out the request id and shows only the null state and the message id.
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("m_textMessageId"), m_textMessageId);
    return helper.toString();
}

DeleteTextMessageRequest DeleteTextMessageRequest::fromArgs(const ArgList& args)
{
    qint32 requestId = 0;
    qint64 textMessageId = 0;
    // Evaluation stops at the first failed read, and the result is then a default request with
    // message id 0.
    if (!args.getInt32(0, &requestId) || !args.getInt64(1, &textMessageId)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return DeleteTextMessageRequest();
    }
    return DeleteTextMessageRequest(requestId, textMessageId);
}

} // namespace client_server_protocol
