#pragma once

#include "client_server_protocol/src/core/NetworkMessage.h"

#include <QByteArray>

namespace client_server_protocol {

/// The input of a controlling user (master) for the screen of a controlled user (slave),
/// forwarded unchanged; the server never reads the event data.
class RemoteUserInputEvent : public NetworkMessage
{
public:
    RemoteUserInputEvent();
    RemoteUserInputEvent(long long roomId, long long masterUserId, long long slaveUserId,
        const QByteArray& eventData);

    ArgList toArgs() const override;
    static RemoteUserInputEvent fromArgs(const ArgList& args);
    /// Shows the event data only as its size.
    QString toString() const override;

    qint64 roomId() const { return m_roomId; }
    qint64 masterUserId() const { return m_masterUserId; }
    qint64 slaveUserId() const { return m_slaveUserId; }
    const QByteArray& eventData() const { return m_eventData; }

private:
    qint64 m_roomId;
    qint64 m_masterUserId;
    qint64 m_slaveUserId;
    QByteArray m_eventData;
};

} // namespace client_server_protocol
