/*
 * Declares the request that carries a reaction text for one text message, and the response to it,
 * which consists of what its error-only base provides.
 */
#pragma once

#include "client_server_protocol/src/core/ErrorOnlyResponse.h"
#include "client_server_protocol/src/core/Request.h"

#include <QString>

namespace client_server_protocol {

/// Toggles the requester's reaction; an empty text removes it. A failed decode logs the
/// reader's error text.
class SetTextMessageUserReactionRequest : public Request
{
public:
    SetTextMessageUserReactionRequest();
    SetTextMessageUserReactionRequest(
        int requestId, qint64 textMessageId, const QString& reactionUnicodeText);
    ~SetTextMessageUserReactionRequest() override;

    qint64 textMessageId() const { return m_textMessageId; }
    // An empty result is meaningful, so don't treat it as a missing value. A default-constructed
    // request also returns empty text, but with message id -1.
    const QString& reactionUnicodeText() const { return m_reactionUnicodeText; }

    ArgList toArgs() const override;
    QString toString() const override;

    static SetTextMessageUserReactionRequest fromArgs(const ArgList& args);

private:
    qint64 m_textMessageId;
    QString m_reactionUnicodeText;
};

class SetTextMessageUserReactionResponse
    : public ErrorOnlyResponse<SetTextMessageUserReactionResponse,
          NetworkMessageType::SetTextMessageUserReactionResponse>
{
public:
    using ErrorOnlyResponse::ErrorOnlyResponse;
    static SetTextMessageUserReactionResponse fromArgs(const ArgList& args)
    {
        // Expanded here, the macros describe this function and not decode().
        return decode(args, QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, QT_MESSAGELOG_FUNC);
    }
};

} // namespace client_server_protocol
