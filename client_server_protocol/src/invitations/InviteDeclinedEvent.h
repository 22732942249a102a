/*
 * Carries a room id and a recipient user id, set at construction and read through getters, with
 * fromArgs as the inverse of toArgs.
 */
#pragma once

#include "client_server_protocol/src/core/NetworkMessage.h"

namespace client_server_protocol {

class InviteDeclinedEvent : public NetworkMessage
{
public:
    InviteDeclinedEvent();
    InviteDeclinedEvent(qint64 roomId, qint64 recipientUserId);
    ~InviteDeclinedEvent() override;

    qint64 roomId() const { return m_roomId; }
    qint64 recipientUserId() const { return m_recipientUserId; }

    ArgList toArgs() const override;
    QString toString() const override;

    static InviteDeclinedEvent fromArgs(const ArgList& args);

private:
    // Neither id has an in-class initialiser, so a new constructor must set both.
    qint64 m_roomId;
    qint64 m_recipientUserId;
};

} // namespace client_server_protocol
