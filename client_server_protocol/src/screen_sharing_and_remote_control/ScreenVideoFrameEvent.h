#pragma once

#include "client_server_protocol/src/core/NetworkMessage.h"

#include <QByteArray>

namespace client_server_protocol {

/// A shared screen's frame relayed to the members of the room.
class ScreenVideoFrameEvent : public NetworkMessage
{
public:
    ScreenVideoFrameEvent();
    ScreenVideoFrameEvent(
        long long roomId, long long screenPublisherUserId, const QByteArray& screenVideoFrameData);

    ArgList toArgs() const override;
    static ScreenVideoFrameEvent fromArgs(const ArgList& args);
    /// Shows the frame only as its length.
    QString toString() const override;

    qint64 roomId() const { return m_roomId; }
    qint64 screenPublisherUserId() const { return m_screenPublisherUserId; }
    const QByteArray& screenVideoFrameData() const { return m_screenVideoFrameData; }

private:
    qint64 m_roomId;
    qint64 m_screenPublisherUserId;
    QByteArray m_screenVideoFrameData;
};

} // namespace client_server_protocol
