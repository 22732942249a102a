/*
 * Declares the request to delete one message by id, and its response, which adds no fields to
 * those of the shared error-only template.
 */
#pragma once

#include "client_server_protocol/src/core/ErrorOnlyResponse.h"
#include "client_server_protocol/src/core/Request.h"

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

// The class passes itself to its base template, along with the message type that sets it apart
// from other error-only responses.
class DeleteTextMessageResponse : public ErrorOnlyResponse<DeleteTextMessageResponse,
                                      NetworkMessageType::DeleteTextMessageResponse>
{
public:
    using ErrorOnlyResponse::ErrorOnlyResponse;
    static DeleteTextMessageResponse fromArgs(const ArgList& args)
    {
        // The macros have to expand here: inside decode() they would give the template's location
        // instead of this function's.
        return decode(args, QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, QT_MESSAGELOG_FUNC);
    }
};

} // namespace client_server_protocol
