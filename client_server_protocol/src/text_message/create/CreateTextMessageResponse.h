/*
 * Declares the reply that reports the id of a newly created message together with an error; the id
 * is set by the constructor and has no setter.
 */
#pragma once

#include "client_server_protocol/src/core/Response.h"

namespace client_server_protocol {

class CreateTextMessageResponse : public Response
{
public:
    CreateTextMessageResponse();
    CreateTextMessageResponse(
        int requestId, const ResponseError& error, qint64 createdTextMessageId);
    CreateTextMessageResponse(int requestId, const ResponseError& error);
    CreateTextMessageResponse(int requestId, qint64 createdTextMessageId);
    ~CreateTextMessageResponse() override;

    qint64 createdTextMessageId() const { return m_createdTextMessageId; }

    ArgList toArgs() const override;
    QString toString() const override;

    static CreateTextMessageResponse fromArgs(const ArgList& args);

private:
    // Holds -1 when no id was given, which includes the response that fromArgs() returns for
    // unreadable arguments.
    qint64 m_createdTextMessageId;
};

} // namespace client_server_protocol
