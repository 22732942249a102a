/*
 * Pairs a request naming a room and a recipient with a response whose constructors and decoding
 * come from the shared error-only base.
 */
#pragma once

#include "client_server_protocol/src/core/ErrorOnlyResponse.h"
#include "client_server_protocol/src/core/Request.h"

namespace client_server_protocol {

class SendInviteRequest : public Request
{
public:
    SendInviteRequest();
    SendInviteRequest(int requestId, qint64 roomId, qint64 recipientUserId);
    ~SendInviteRequest() override;

    qint64 roomId() const { return m_roomId; }
    qint64 recipientUserId() const { return m_recipientUserId; }

    ArgList toArgs() const override;
    QString toString() const override;

    static SendInviteRequest fromArgs(const ArgList& args);

private:
    qint64 m_roomId;
    qint64 m_recipientUserId;
};

// Passes itself as the template argument, so the shared base can decode into this very type.
class SendInviteResponse
    : public ErrorOnlyResponse<SendInviteResponse, NetworkMessageType::SendInviteResponse>
{
public:
    using ErrorOnlyResponse::ErrorOnlyResponse;
    static SendInviteResponse fromArgs(const ArgList& args)
    {
        // The macros expand here, so decode is given this function's location instead of one
        // inside the base.
        return decode(args, QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, QT_MESSAGELOG_FUNC);
    }
};

} // namespace client_server_protocol
