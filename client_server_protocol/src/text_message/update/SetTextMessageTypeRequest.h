/*
 * Declares a request that assigns a TextMessageType to the text message with a given id, along
 * with its response. fromArgs() of either class builds the object from an argument list.
 */
#pragma once

#include "client_server_protocol/src/core/ErrorOnlyResponse.h"
#include "client_server_protocol/src/core/Request.h"
#include "model/text_messages/src/TextMessageType.h"

namespace client_server_protocol {

class SetTextMessageTypeRequest : public Request
{
public:
    // Sets message id -1 and type Regular; fromArgs() hands out this same state when it cannot
    // read the args.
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

class SetTextMessageTypeResponse : public ErrorOnlyResponse<SetTextMessageTypeResponse,
                                       NetworkMessageType::SetTextMessageTypeResponse>
{
public:
    using ErrorOnlyResponse::ErrorOnlyResponse;
    static SetTextMessageTypeResponse fromArgs(const ArgList& args)
    {
        // Hands over this function's location, because decode() cannot obtain it itself.
        return decode(args, QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, QT_MESSAGELOG_FUNC);
    }
};

} // namespace client_server_protocol
