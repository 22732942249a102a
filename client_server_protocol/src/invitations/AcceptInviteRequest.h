/*
 * Carries the acceptance of an invitation, which is identified by a room id and the sender's user
 * id, together with the reply to it. The reply adds no data of its own to ErrorOnlyResponse.
 */
#pragma once

#include "client_server_protocol/src/core/ErrorOnlyResponse.h"
#include "client_server_protocol/src/core/Request.h"

namespace client_server_protocol {

class AcceptInviteRequest : public Request
{
public:
    AcceptInviteRequest();
    AcceptInviteRequest(int requestId, qint64 roomId, qint64 senderUserId);
    ~AcceptInviteRequest() override;

    qint64 roomId() const { return m_roomId; }
    qint64 senderUserId() const { return m_senderUserId; }

    ArgList toArgs() const override;
    QString toString() const override;

    static AcceptInviteRequest fromArgs(const ArgList& args);

private:
    qint64 m_roomId;
    qint64 m_senderUserId;
};

class AcceptInviteResponse
    : public ErrorOnlyResponse<AcceptInviteResponse, NetworkMessageType::AcceptInviteResponse>
{
public:
    using ErrorOnlyResponse::ErrorOnlyResponse;
    static AcceptInviteResponse fromArgs(const ArgList& args)
    {
        // The macros expand here, so decode receives this function as the source location.
        return decode(args, QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, QT_MESSAGELOG_FUNC);
    }
};

} // namespace client_server_protocol
