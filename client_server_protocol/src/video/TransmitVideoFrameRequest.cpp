/*
 * Encodes and decodes the request that sends a camera frame, and the bare acknowledgement that
 * answers it. VideoFrameSerializer turns the OrlimoVideoFrame into one byte array, which follows
 * the request id. The response consists of the id alone, so a sender learns from it just which
 * request was answered. Bad arguments are logged and lead to a default-constructed message.
 */
#include "client_server_protocol/src/video/TransmitVideoFrameRequest.h"

#include "client_server_protocol/src/impl/VideoFrameSerializer.h"
#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

using client_server_protocol_impl::VideoFrameSerializer;

TransmitVideoFrameRequest::TransmitVideoFrameRequest()
    : Request(NetworkMessageType::TransmitVideoFrameRequest)
{ }

TransmitVideoFrameRequest::TransmitVideoFrameRequest(
    int requestId, const OrlimoVideoFrame& videoFrame)
    : Request(NetworkMessageType::TransmitVideoFrameRequest, requestId)
    , m_videoFrame(videoFrame)
{ }

// Serializes the frame on every call and caches nothing, so the cost grows with the number of
// calls.
ArgList TransmitVideoFrameRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendByteArray(VideoFrameSerializer::toByteArray(m_videoFrame));
    return args;
}

TransmitVideoFrameRequest TransmitVideoFrameRequest::fromArgs(const ArgList& args)
{
    qint32 requestId = 0;
    QByteArray serializedFrame;
    OrlimoVideoFrame videoFrame;
    // Evaluation runs left to right and stops at the first failure: id, bytes, then the frame made
    // from those bytes. The locals are used for a message just when the three steps succeed.
    if (!args.getInt32(0, &requestId) || !args.getByteArray(1, &serializedFrame)
        || !VideoFrameSerializer::fromByteArray(serializedFrame, &videoFrame)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return TransmitVideoFrameRequest();
    }
    return TransmitVideoFrameRequest(requestId, videoFrame);
}

QString TransmitVideoFrameRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("requestId()"), requestId());
    helper.append(QStringLiteral("m_videoFrame.toString()"), m_videoFrame.toString());
    return helper.toString();
}

TransmitVideoFrameResponse::TransmitVideoFrameResponse()
    : Response(NetworkMessageType::TransmitVideoFrameResponse)
{ }

TransmitVideoFrameResponse::TransmitVideoFrameResponse(int requestId)
    : Response(NetworkMessageType::TransmitVideoFrameResponse, requestId, ResponseError())
{ }

// Request id 12 becomes a list with the single entry 12. An error in the base class is left out,
// so it can't reach the receiver by this way.
ArgList TransmitVideoFrameResponse::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    return args;
}

TransmitVideoFrameResponse TransmitVideoFrameResponse::fromArgs(const ArgList& args)
{
    qint32 requestId = 0;
    // Entries after index 0 are not looked at, so a longer list is accepted as long as it starts
    // with a 32-bit integer.
    if (!args.getInt32(0, &requestId)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return TransmitVideoFrameResponse();
    }
    return TransmitVideoFrameResponse(requestId);
}

// The class has no fields of its own, so the text is the class name with what Response::toString()
// supplies.
QString TransmitVideoFrameResponse::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), Response::toString());
    return helper.toString();
}

} // namespace client_server_protocol
