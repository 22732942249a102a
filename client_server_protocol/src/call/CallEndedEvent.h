#pragma once

#include "client_server_protocol/src/call/CallEndReason.h"
#include "client_server_protocol/src/core/NetworkMessage.h"

namespace client_server_protocol {

/// Tells the members of a room, or the caller alone, that a call ended and why.
class CallEndedEvent : public NetworkMessage
{
public:
    CallEndedEvent();
    CallEndedEvent(long long roomId, long long callEnderUserId, CallEndReason callEndReason,
        long long callerUserId);

    ArgList toArgs() const override;
    /// A reason outside the table is no failure: it reads as Unknown.
    static CallEndedEvent fromArgs(const ArgList& args);
    QString toString() const override;

    long long roomId() const { return m_roomId; }
    long long callEnderUserId() const { return m_callEnderUserId; }
    CallEndReason callEndReason() const { return m_callEndReason; }
    long long callerUserId() const { return m_callerUserId; }

private:
    qint64 m_roomId;
    qint64 m_callEnderUserId;
    CallEndReason m_callEndReason;
    qint64 m_callerUserId;
};

} // namespace client_server_protocol
