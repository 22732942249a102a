#pragma once

#include "client_server_protocol/src/core/NetworkMessage.h"

namespace client_server_protocol {

/// Tells the caller, and the callee's other connections, that a callee accepted the call.
class CallAcceptedEvent : public NetworkMessage
{
public:
    CallAcceptedEvent();
    CallAcceptedEvent(long long roomId, long long calleeUserId, long long callerUserId);

    ArgList toArgs() const override;
    static CallAcceptedEvent fromArgs(const ArgList& args);
    QString toString() const override;

    long long roomId() const { return m_roomId; }
    long long calleeUserId() const { return m_calleeUserId; }
    long long callerUserId() const { return m_callerUserId; }

private:
    qint64 m_roomId;
    qint64 m_calleeUserId;
    qint64 m_callerUserId;
};

} // namespace client_server_protocol
