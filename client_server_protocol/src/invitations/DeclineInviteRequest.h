/*
 * Holds the refusal of an invitation, given by room id and sender's user id, and the reply type
 * for it. Both ids are set at construction and have no setters.
 */
#pragma once

#include "client_server_protocol/src/core/ErrorOnlyResponse.h"
#include "client_server_protocol/src/core/Request.h"

namespace client_server_protocol {

class DeclineInviteRequest : public Request
{
public:
    DeclineInviteRequest();
    DeclineInviteRequest(int requestId, qint64 roomId, qint64 senderUserId);
    ~DeclineInviteRequest() override;

    qint64 roomId() const { return m_roomId; }
    qint64 senderUserId() const { return m_senderUserId; }

    ArgList toArgs() const override;
    QString toString() const override;

    static DeclineInviteRequest fromArgs(const ArgList& args);

private:
    qint64 m_roomId;
    qint64 m_senderUserId;
};

// The base gets this class as a template argument, so the shared decode can produce this very
// type.
class DeclineInviteResponse
    : public ErrorOnlyResponse<DeclineInviteResponse, NetworkMessageType::DeclineInviteResponse>
{
public:
    using ErrorOnlyResponse::ErrorOnlyResponse;
    static DeclineInviteResponse fromArgs(const ArgList& args)
    {
        return decode(args, QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, QT_MESSAGELOG_FUNC);
    }
};

} // namespace client_server_protocol
