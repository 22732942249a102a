/*
 * Declares the nudge request, which keeps its target users as a set, and the matching response,
 * which takes its constructors and decoding from the error-only base.
 */
#pragma once

#include "client_server_protocol/src/core/ErrorOnlyResponse.h"
#include "client_server_protocol/src/core/Request.h"
#include "serialization/src/FlatSet.h"

namespace client_server_protocol {

/// Nudges some members of a room.
class SendNudgeRequest : public Request
{
public:
    SendNudgeRequest();
    SendNudgeRequest(int requestId, qint64 roomId, const FlatSet<long long>& userIds);

    ArgList toArgs() const override;
    static SendNudgeRequest fromArgs(const ArgList& args);
    QString toString() const override;

    qint64 roomId() const { return m_roomId; }
    // Returns a reference into the message, so it must not outlive the message.
    const FlatSet<long long>& userIds() const { return m_userIds; }

private:
    // Has no in-class initialiser, unlike a class-type field such as m_userIds, so each
    // constructor has to set it.
    qint64 m_roomId;
    FlatSet<long long> m_userIds;
};

class SendNudgeResponse
    : public ErrorOnlyResponse<SendNudgeResponse, NetworkMessageType::SendNudgeResponse>
{
public:
    using ErrorOnlyResponse::ErrorOnlyResponse;
    static SendNudgeResponse fromArgs(const ArgList& args)
    {
        return decode(args, QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, QT_MESSAGELOG_FUNC);
    }
};

} // namespace client_server_protocol
