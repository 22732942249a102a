#pragma once

#include "client_server_protocol/src/core/NetworkMessage.h"

namespace client_server_protocol {

/// Relayed to the other connections of the room, written again from its fields. Older clients
/// send neither trailing id; both then read as -1.
class TypingStateBroadcast : public NetworkMessage
{
public:
    TypingStateBroadcast();
    TypingStateBroadcast(
        qint64 userId, qint64 roomId, bool isTyping, qint64 editingTextMessageId, qint64 extraId);
    ~TypingStateBroadcast() override;

    qint64 userId() const { return m_userId; }
    qint64 roomId() const { return m_roomId; }
    bool isTyping() const { return m_isTyping; }
    qint64 editingTextMessageId() const { return m_editingTextMessageId; }
    qint64 extraId() const { return m_extraId; }

    ArgList toArgs() const override;
    QString toString() const override;

    static TypingStateBroadcast fromArgs(const ArgList& args);

private:
    qint64 m_userId;
    qint64 m_roomId;
    bool m_isTyping;
    qint64 m_editingTextMessageId;
    qint64 m_extraId;
};

} // namespace client_server_protocol
