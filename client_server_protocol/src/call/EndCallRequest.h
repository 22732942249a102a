/*
 * Declares the request that ends a call for a given reason, and its response. Declining, canceling
 * and hanging up share this one request and differ only in the CallEndReason they carry. The
 * response holds just the request id and an error.
 */
#pragma once

#include "client_server_protocol/src/call/CallEndReason.h"
#include "client_server_protocol/src/core/ErrorOnlyResponse.h"
#include "client_server_protocol/src/core/Request.h"

namespace client_server_protocol {

/// Ends (or declines, or cancels) the call of a caller in a room.
class EndCallRequest : public Request
{
public:
    EndCallRequest();
    EndCallRequest(
        int requestId, long long roomId, long long callerUserId, CallEndReason callEndReason);

    ArgList toArgs() const override;
    static EndCallRequest fromArgs(const ArgList& args);
    QString toString() const override;

    long long roomId() const { return m_roomId; }
    long long callerUserId() const { return m_callerUserId; }
    CallEndReason callEndReason() const { return m_callEndReason; }

private:
    qint64 m_roomId;
    qint64 m_callerUserId;
    CallEndReason m_callEndReason;
};

class EndCallResponse
    : public ErrorOnlyResponse<EndCallResponse, NetworkMessageType::EndCallResponse>
{
public:
    using ErrorOnlyResponse::ErrorOnlyResponse;
    static EndCallResponse fromArgs(const ArgList& args)
    {
        // File, line and function are taken here, at the call, so the log entry for a bad body
        // points to EndCallResponse and not to the template all such responses share.
        return decode(args, QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, QT_MESSAGELOG_FUNC);
    }
};

} // namespace client_server_protocol
