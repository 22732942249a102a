/*
 * Couples a text message id with a TextMessagePriority in a request, and names the response that
 * answers it. The request converts itself with toArgs(), and the static fromArgs() is the reverse.
 */
#pragma once

#include "client_server_protocol/src/core/ErrorOnlyResponse.h"
#include "client_server_protocol/src/core/Request.h"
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
    // Valid as long as the request lives, since it refers to the member.
    const TextMessagePriority& textMessagePriority() const { return m_textMessagePriority; }

    ArgList toArgs() const override;
    QString toString() const override;

    static SetTextMessagePriorityRequest fromArgs(const ArgList& args);

private:
    qint64 m_textMessageId;
    TextMessagePriority m_textMessagePriority;
};

// Passes itself to the base as a template argument, which ties the base to this concrete response
// type, and inherits the base's constructors.
class SetTextMessagePriorityResponse : public ErrorOnlyResponse<SetTextMessagePriorityResponse,
                                           NetworkMessageType::SetTextMessagePriorityResponse>
{
public:
    using ErrorOnlyResponse::ErrorOnlyResponse;
    static SetTextMessagePriorityResponse fromArgs(const ArgList& args)
    {
        return decode(args, QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, QT_MESSAGELOG_FUNC);
    }
};

} // namespace client_server_protocol
