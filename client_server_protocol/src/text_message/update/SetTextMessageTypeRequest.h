#pragma once

#include "client_server_protocol/src/core/Request.h"
#include "client_server_protocol/src/core/Response.h"
#include "model/text_messages/src/TextMessageType.h"

namespace client_server_protocol {

class SetTextMessageTypeRequest : public Request
{
public:
    SetTextMessageTypeRequest();
    SetTextMessageTypeRequest(
        int requestId, qint64 textMessageId, const TextMessageType& textMessageType);
    ~SetTextMessageTypeRequest() override;

    qint64 textMessageId() const { return m_textMessageId; }
    const TextMessageType& textMessageType() const { return m_textMessageType; }

    ArgList toArgs() const override;
    QString toString() const override;

    static SetTextMessageTypeRequest fromArgs(const ArgList& args);

private:
    qint64 m_textMessageId;
    TextMessageType m_textMessageType;
};

class SetTextMessageTypeResponse : public Response
{
public:
    SetTextMessageTypeResponse();
    SetTextMessageTypeResponse(int requestId, const ResponseError& error);
    ~SetTextMessageTypeResponse() override;

    ArgList toArgs() const override;
    QString toString() const override;

    static SetTextMessageTypeResponse fromArgs(const ArgList& args);
};

} // namespace client_server_protocol
