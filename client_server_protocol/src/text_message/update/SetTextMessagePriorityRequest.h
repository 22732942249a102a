#pragma once

#include "client_server_protocol/src/core/Request.h"
#include "client_server_protocol/src/core/Response.h"
#include "model/text_messages/src/TextMessagePriority.h"

namespace client_server_protocol {

class SetTextMessagePriorityRequest : public Request
{
public:
    SetTextMessagePriorityRequest();
    SetTextMessagePriorityRequest(
        int requestId, qint64 textMessageId, const TextMessagePriority& textMessagePriority);
    ~SetTextMessagePriorityRequest() override;

    qint64 textMessageId() const { return m_textMessageId; }
    const TextMessagePriority& textMessagePriority() const { return m_textMessagePriority; }

    ArgList toArgs() const override;
    QString toString() const override;

    static SetTextMessagePriorityRequest fromArgs(const ArgList& args);

private:
    qint64 m_textMessageId;
    TextMessagePriority m_textMessagePriority;
};

class SetTextMessagePriorityResponse : public Response
{
public:
    SetTextMessagePriorityResponse();
    SetTextMessagePriorityResponse(int requestId, const ResponseError& error);
    ~SetTextMessagePriorityResponse() override;

    ArgList toArgs() const override;
    QString toString() const override;

    static SetTextMessagePriorityResponse fromArgs(const ArgList& args);
};

} // namespace client_server_protocol
