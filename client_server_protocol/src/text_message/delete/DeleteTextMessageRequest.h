#pragma once

#include "client_server_protocol/src/core/Request.h"
#include "client_server_protocol/src/core/Response.h"

namespace client_server_protocol {

class DeleteTextMessageRequest : public Request
{
public:
    DeleteTextMessageRequest();
    DeleteTextMessageRequest(int requestId, qint64 textMessageId);
    ~DeleteTextMessageRequest() override;

    qint64 textMessageId() const { return m_textMessageId; }

    ArgList toArgs() const override;
    QString toString() const override;

    static DeleteTextMessageRequest fromArgs(const ArgList& args);

private:
    qint64 m_textMessageId;
};

class DeleteTextMessageResponse : public Response
{
public:
    DeleteTextMessageResponse();
    DeleteTextMessageResponse(int requestId, const ResponseError& error);
    ~DeleteTextMessageResponse() override;

    ArgList toArgs() const override;
    QString toString() const override;

    static DeleteTextMessageResponse fromArgs(const ArgList& args);
};

} // namespace client_server_protocol
