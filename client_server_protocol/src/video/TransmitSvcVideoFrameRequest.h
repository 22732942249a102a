/*
 * Declares the request that uploads a scalable-video frame and the response that acknowledges it
 * with the server's time. Both classes pair toArgs() with a static fromArgs(), whose layouts must
 * change together.
 */
#pragma once

#include "client_server_protocol/src/core/Request.h"
#include "client_server_protocol/src/core/Response.h"
#include "model/media_attachments/src/video_frame/SvcVideoFrame.h"

namespace client_server_protocol {

/// One scalable-video camera frame from a streaming client.
class TransmitSvcVideoFrameRequest : public Request
{
public:
    TransmitSvcVideoFrameRequest();
    TransmitSvcVideoFrameRequest(int requestId, const SvcVideoFrame& svcVideoFrame);

    ArgList toArgs() const override;
    static TransmitSvcVideoFrameRequest fromArgs(const ArgList& args);
    QString toString() const override;

    // The reference is into the request, so a handler that works on after the request is gone
    // needs its own copy.
    const SvcVideoFrame& svcVideoFrame() const { return m_svcVideoFrame; }

private:
    SvcVideoFrame m_svcVideoFrame;
};

/// Carries the server's time and no error on the wire.
class TransmitSvcVideoFrameResponse : public Response
{
public:
    TransmitSvcVideoFrameResponse();
    TransmitSvcVideoFrameResponse(int requestId, long long serverUtcTimestampInMillis);

    ArgList toArgs() const override;
    static TransmitSvcVideoFrameResponse fromArgs(const ArgList& args);
    QString toString() const override;

    long long serverUtcTimestampInMillis() const { return m_serverUtcTimestampInMillis; }

private:
    // UTC in milliseconds by the server's clock, 0 in a default-constructed response.
    qint64 m_serverUtcTimestampInMillis;
};

} // namespace client_server_protocol
