/*
 * Declares the response to a text message update, holding the id of the updated message next to
 * what Response keeps.
 */
#pragma once

#include "client_server_protocol/src/core/Response.h"

namespace client_server_protocol {

class UpdateTextMessageResponse : public Response
{
public:
    UpdateTextMessageResponse();
    UpdateTextMessageResponse(
        int requestId, const ResponseError& error, qint64 updatedTextMessageId);
    // Overload for the error case; updatedTextMessageId() then returns -1.
    UpdateTextMessageResponse(int requestId, const ResponseError& error);
    // Pairs the id with a default-constructed ResponseError.
    UpdateTextMessageResponse(int requestId, qint64 updatedTextMessageId);
    ~UpdateTextMessageResponse() override;

    qint64 updatedTextMessageId() const { return m_updatedTextMessageId; }

    ArgList toArgs() const override;
    QString toString() const override;

    static UpdateTextMessageResponse fromArgs(const ArgList& args);

private:
    qint64 m_updatedTextMessageId;
};

} // namespace client_server_protocol
