/*
 * Declares the ringing event, which identifies a call by its room and caller. These are the same
 * two ids that AcceptCallRequest and EndCallRequest take, so a client can answer with them.
 */
#pragma once

#include "client_server_protocol/src/core/NetworkMessage.h"

namespace client_server_protocol {

/// Rings one session of a callee.
class IncomingCallEvent : public NetworkMessage
{
public:
    IncomingCallEvent();
    IncomingCallEvent(long long roomId, long long callerUserId);

    ArgList toArgs() const override;
    static IncomingCallEvent fromArgs(const ArgList& args);
    QString toString() const override;

    long long roomId() const { return m_roomId; }
    long long callerUserId() const { return m_callerUserId; }

private:
    qint64 m_roomId;
    qint64 m_callerUserId;
};

} // namespace client_server_protocol
