/*
 * Declares the upload of one OrlimoVideoFrame and its acknowledgement. Unlike
 * TransmitSvcVideoFrameResponse, the acknowledgement brings no server time.
 */
#pragma once

#include "client_server_protocol/src/core/Request.h"
#include "client_server_protocol/src/core/Response.h"
#include "model/media_attachments/src/video_frame/OrlimoVideoFrame.h"

namespace client_server_protocol {

/// One camera video frame from a streaming client.
class TransmitVideoFrameRequest : public Request
{
public:
    TransmitVideoFrameRequest();
    TransmitVideoFrameRequest(int requestId, const OrlimoVideoFrame& videoFrame);

    ArgList toArgs() const override;
    static TransmitVideoFrameRequest fromArgs(const ArgList& args);
    QString toString() const override;

    // Refers to the frame inside the request and ends with it.
    const OrlimoVideoFrame& videoFrame() const { return m_videoFrame; }

private:
    OrlimoVideoFrame m_videoFrame;
};

/// The request id alone: no error on the wire.
class TransmitVideoFrameResponse : public Response
{
public:
    TransmitVideoFrameResponse();
    // Marked explicit so that a plain integer does not turn into a response by itself.
    explicit TransmitVideoFrameResponse(int requestId);

    ArgList toArgs() const override;
    static TransmitVideoFrameResponse fromArgs(const ArgList& args);
    QString toString() const override;
};

} // namespace client_server_protocol
