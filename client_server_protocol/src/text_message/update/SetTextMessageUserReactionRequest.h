#pragma once

#include "client_server_protocol/src/core/Request.h"
#include "client_server_protocol/src/core/Response.h"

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
    const QString& reactionUnicodeText() const { return m_reactionUnicodeText; }

    ArgList toArgs() const override;
    QString toString() const override;

    static SetTextMessageUserReactionRequest fromArgs(const ArgList& args);

private:
    qint64 m_textMessageId;
    QString m_reactionUnicodeText;
};

class SetTextMessageUserReactionResponse : public Response
{
public:
    SetTextMessageUserReactionResponse();
    SetTextMessageUserReactionResponse(int requestId, const ResponseError& error);
    ~SetTextMessageUserReactionResponse() override;

    ArgList toArgs() const override;
    QString toString() const override;

    static SetTextMessageUserReactionResponse fromArgs(const ArgList& args);
};

} // namespace client_server_protocol
