/*
 * Pairs the request that uploads a screen frame with its response. The request names no publisher,
 * whereas ScreenVideoFrameEvent, which carries a frame to the room's members, does.
 */
#pragma once

#include "client_server_protocol/src/core/ErrorOnlyResponse.h"
#include "client_server_protocol/src/core/Request.h"

#include <QByteArray>

namespace client_server_protocol {

/// One encoded frame of the screen that the sender shares in a room.
class SendScreenVideoFrameRequest : public Request
{
public:
    SendScreenVideoFrameRequest();
    SendScreenVideoFrameRequest(
        int requestId, long long roomId, const QByteArray& screenVideoFrameData);

    ArgList toArgs() const override;
    static SendScreenVideoFrameRequest fromArgs(const ArgList& args);
    /// Shows the frame only as its length.
    QString toString() const override;

    qint64 roomId() const { return m_roomId; }
    const QByteArray& screenVideoFrameData() const { return m_screenVideoFrameData; }

private:
    qint64 m_roomId;
    QByteArray m_screenVideoFrameData;
};

// Adds no field of its own: the base template takes this class and its message type as parameters
// and supplies the constructors.
class SendScreenVideoFrameResponse : public ErrorOnlyResponse<SendScreenVideoFrameResponse,
                                         NetworkMessageType::SendScreenVideoFrameResponse>
{
public:
    using ErrorOnlyResponse::ErrorOnlyResponse;
    static SendScreenVideoFrameResponse fromArgs(const ArgList& args)
    {
        // The Qt macros expand at this spot, so decode() is given this function's place in the
        // source instead of its own.
        return decode(args, QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, QT_MESSAGELOG_FUNC);
    }
};

} // namespace client_server_protocol
