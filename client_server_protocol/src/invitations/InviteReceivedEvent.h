/*
 * Carries a room id and a sender user id, with conversions to and from an argument list and a text
 * form.
 */
#pragma once

#include "client_server_protocol/src/core/NetworkMessage.h"

namespace client_server_protocol {

class InviteReceivedEvent : public NetworkMessage
{
public:
    InviteReceivedEvent();
    InviteReceivedEvent(qint64 roomId, qint64 senderUserId);
    ~InviteReceivedEvent() override;

    qint64 roomId() const { return m_roomId; }
    qint64 senderUserId() const { return m_senderUserId; }

    ArgList toArgs() const override;
    QString toString() const override;

    static InviteReceivedEvent fromArgs(const ArgList& args);

private:
    // Neither id has an in-class initialiser, so a new constructor must set both.
    qint64 m_roomId;
    qint64 m_senderUserId;
};

} // namespace client_server_protocol
