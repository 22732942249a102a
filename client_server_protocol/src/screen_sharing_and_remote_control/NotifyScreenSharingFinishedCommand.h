/*
 * Command that carries one room id, fixed at construction, and no request id.
 */
#pragma once

#include "client_server_protocol/src/core/NetworkMessage.h"

namespace client_server_protocol {

/// The screen publisher ends sharing in a room.
class NotifyScreenSharingFinishedCommand : public NetworkMessage
{
public:
    NotifyScreenSharingFinishedCommand();
    explicit NotifyScreenSharingFinishedCommand(long long roomId);

    ArgList toArgs() const override;
    // Gives a null command when args cannot be read, so test isNull() before acting on roomId().
    static NotifyScreenSharingFinishedCommand fromArgs(const ArgList& args);
    QString toString() const override;

    qint64 roomId() const { return m_roomId; }

private:
    qint64 m_roomId;
};

} // namespace client_server_protocol
