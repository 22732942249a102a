#pragma once

#include "client_server_protocol/src/core/NetworkMessage.h"

namespace client_server_protocol {

/// Tells a nudged user's clients who nudged them and in which room.
class NudgeEvent : public NetworkMessage
{
public:
    NudgeEvent();
    NudgeEvent(qint64 roomId, qint64 senderUserId);

    ArgList toArgs() const override;
    static NudgeEvent fromArgs(const ArgList& args);
    QString toString() const override;

    qint64 roomId() const { return m_roomId; }
    qint64 senderUserId() const { return m_senderUserId; }

private:
    qint64 m_roomId;
    qint64 m_senderUserId;
};

} // namespace client_server_protocol
