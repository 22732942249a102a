/*
 * Moves a user's reaction to a text message between object and argument list. The reaction is sent
 * as a string after the request id and the message id, and fromArgs() reads the three in that
 * order. Nothing is toggled or removed here: the text is handed on as it is, and acting on it is
 * left to whoever handles the request.
 */
#include "client_server_protocol/src/text_message/update/SetTextMessageUserReactionRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

// Leaves the reaction text empty, as QString's own default constructor does.
SetTextMessageUserReactionRequest::SetTextMessageUserReactionRequest()
    : Request(NetworkMessageType::SetTextMessageUserReactionRequest)
    , m_textMessageId(-1)
{ }

SetTextMessageUserReactionRequest::SetTextMessageUserReactionRequest(
    int requestId, qint64 textMessageId, const QString& reactionUnicodeText)
    : Request(NetworkMessageType::SetTextMessageUserReactionRequest, requestId)
    , m_textMessageId(textMessageId)
    , m_reactionUnicodeText(reactionUnicodeText)
{ }

SetTextMessageUserReactionRequest::~SetTextMessageUserReactionRequest() = default;

ArgList SetTextMessageUserReactionRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt64(m_textMessageId);
    args.appendString(m_reactionUnicodeText);
    return args;
}

QString SetTextMessageUserReactionRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_requestId"), requestId());
    helper.append(QStringLiteral("m_textMessageId"), m_textMessageId);
    helper.append(QStringLiteral("m_reactionUnicodeText"), m_reactionUnicodeText);
    return helper.toString();
}

SetTextMessageUserReactionRequest SetTextMessageUserReactionRequest::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const qint64 textMessageId = reader.nextInt64();
    const QString reactionUnicodeText = reader.nextString();
    // Tests the reader's state and not the text, so an empty reaction, which asks for removal, is
    // not turned down by this code.
    if (reader.hasError()) {
        qCritical() << reader.errorText();
        return SetTextMessageUserReactionRequest();
    }
    return SetTextMessageUserReactionRequest(requestId, textMessageId, reactionUnicodeText);
}

} // namespace client_server_protocol
