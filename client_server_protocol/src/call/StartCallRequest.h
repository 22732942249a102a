/*
 * Declares the request that starts a call in a room and the response to it. The request carries
 * the users to ring, while the response reports only the outcome under the same kind of request id
 * and error pair as the other call responses.
 */
#pragma once

#include "client_server_protocol/src/core/ErrorOnlyResponse.h"
#include "client_server_protocol/src/core/Request.h"
#include "serialization/src/FlatSet.h"

namespace client_server_protocol {

/// Rings the listed members of a room.
class StartCallRequest : public Request
{
public:
    StartCallRequest();
    StartCallRequest(int requestId, long long roomId, const FlatSet<long long>& calleeUserIds);

    ArgList toArgs() const override;
    static StartCallRequest fromArgs(const ArgList& args);
    QString toString() const override;

    long long roomId() const { return m_roomId; }
    // Returns a reference into the request, so it must not outlive it; copy the set when the
    // request is a temporary.
    const FlatSet<long long>& calleeUserIds() const { return m_calleeUserIds; }

private:
    qint64 m_roomId;
    FlatSet<long long> m_calleeUserIds;
};

class StartCallResponse
    : public ErrorOnlyResponse<StartCallResponse, NetworkMessageType::StartCallResponse>
{
public:
    using ErrorOnlyResponse::ErrorOnlyResponse;
    static StartCallResponse fromArgs(const ArgList& args)
    {
        return decode(args, QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, QT_MESSAGELOG_FUNC);
    }
};

} // namespace client_server_protocol
