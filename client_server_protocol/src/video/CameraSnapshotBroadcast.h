#pragma once

#include "client_server_protocol/src/core/NetworkMessage.h"

#include <QByteArray>

namespace client_server_protocol {

/// A camera snapshot that a client shares with the users it meets in rooms.
class CameraSnapshotBroadcast : public NetworkMessage
{
public:
    CameraSnapshotBroadcast();
    CameraSnapshotBroadcast(long long userId, const QByteArray& cameraSnapshotImageData);

    ArgList toArgs() const override;
    static CameraSnapshotBroadcast fromArgs(const ArgList& args);
    QString toString() const override;

    long long userId() const { return m_userId; }
    const QByteArray& cameraSnapshotImageData() const { return m_cameraSnapshotImageData; }

private:
    qint64 m_userId;
    QByteArray m_cameraSnapshotImageData;
};

} // namespace client_server_protocol
