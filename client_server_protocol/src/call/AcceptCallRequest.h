/*
 * Declares the request with which a callee accepts a call, and the response to it. The request
 * names the call by room and caller; the response adds no data to the request id and error that
 * its base already carries.
 */
#pragma once

#include "client_server_protocol/src/core/ErrorOnlyResponse.h"
#include "client_server_protocol/src/core/Request.h"

namespace client_server_protocol {

/// A callee accepts the call of a caller in a room.
class AcceptCallRequest : public Request
{
public:
    AcceptCallRequest();
    AcceptCallRequest(int requestId, long long roomId, long long callerUserId);

    ArgList toArgs() const override;
    static AcceptCallRequest fromArgs(const ArgList& args);
    QString toString() const override;

    long long roomId() const { return m_roomId; }
    long long callerUserId() const { return m_callerUserId; }

private:
    qint64 m_roomId;
    qint64 m_callerUserId;
};

class AcceptCallResponse
    : public ErrorOnlyResponse<AcceptCallResponse, NetworkMessageType::AcceptCallResponse>
{
public:
    using ErrorOnlyResponse::ErrorOnlyResponse;
    static AcceptCallResponse fromArgs(const ArgList& args)
    {
        // The macros expand in this function, so a decoding failure is logged under this class's
        // fromArgs and not under the shared decode().
        return decode(args, QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, QT_MESSAGELOG_FUNC);
    }
};

} // namespace client_server_protocol
