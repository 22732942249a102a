/*
 * Holds both halves of the exchange in which a client sends a scalable-video frame and the server
 * replies with its time. The request travels as an id and the serialized frame, the response as an
 * id and a 64-bit timestamp. The request id comes first in both lists and ties a reply to its
 * request. Each fromArgs() logs arguments it can't use and returns a default-constructed message.
 */
#include "client_server_protocol/src/video/TransmitSvcVideoFrameRequest.h"

#include "client_server_protocol/src/impl/SvcVideoFrameSerializer.h"
#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

using client_server_protocol_impl::SvcVideoFrameSerializer;

// Gives the type but no request id; fromArgs() returns such an object when decoding fails.
TransmitSvcVideoFrameRequest::TransmitSvcVideoFrameRequest()
    : Request(NetworkMessageType::TransmitSvcVideoFrameRequest)
{ }

TransmitSvcVideoFrameRequest::TransmitSvcVideoFrameRequest(
    int requestId, const SvcVideoFrame& svcVideoFrame)
    : Request(NetworkMessageType::TransmitSvcVideoFrameRequest, requestId)
    , m_svcVideoFrame(svcVideoFrame)
{ }

ArgList TransmitSvcVideoFrameRequest::toArgs() const
{
    ArgList args;
    // The id is a 32-bit integer here, unlike the 64-bit event id that leads an
    // SvcVideoFrameEvent, so fromArgs() has to read it with getInt32().
    args.appendInt32(requestId());
    args.appendByteArray(SvcVideoFrameSerializer::toByteArray(m_svcVideoFrame));
    return args;
}

TransmitSvcVideoFrameRequest TransmitSvcVideoFrameRequest::fromArgs(const ArgList& args)
{
    qint32 requestId = 0;
    QByteArray serializedFrame;
    SvcVideoFrame svcVideoFrame;
    // Decoding comes last because it needs the bytes that getByteArray() stores in
    // serializedFrame. A readable id with a broken frame still loses the id, as the default
    // message is returned.
    if (!args.getInt32(0, &requestId) || !args.getByteArray(1, &serializedFrame)
        || !SvcVideoFrameSerializer::fromByteArray(serializedFrame, &svcVideoFrame)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return TransmitSvcVideoFrameRequest();
    }
    return TransmitSvcVideoFrameRequest(requestId, svcVideoFrame);
}

QString TransmitSvcVideoFrameRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    // The null flag and the id are added by hand, since no base-class text is passed to the
    // helper; the response below passes Response::toString() instead.
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("requestId()"), requestId());
    helper.append(QStringLiteral("m_svcVideoFrame.toString()"), m_svcVideoFrame.toString());
    return helper.toString();
}

TransmitSvcVideoFrameResponse::TransmitSvcVideoFrameResponse()
    : Response(NetworkMessageType::TransmitSvcVideoFrameResponse)
    , m_serverUtcTimestampInMillis(0)
{ }

// Passes a default ResponseError, so this class offers no constructor that reports a failure.
TransmitSvcVideoFrameResponse::TransmitSvcVideoFrameResponse(
    int requestId, long long serverUtcTimestampInMillis)
    : Response(NetworkMessageType::TransmitSvcVideoFrameResponse, requestId, ResponseError())
    , m_serverUtcTimestampInMillis(serverUtcTimestampInMillis)
{ }

// The error held by the base class is not written. The receiver's fromArgs() therefore builds a
// response with a default ResponseError whatever the sender's object held.
ArgList TransmitSvcVideoFrameResponse::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt64(m_serverUtcTimestampInMillis);
    return args;
}

TransmitSvcVideoFrameResponse TransmitSvcVideoFrameResponse::fromArgs(const ArgList& args)
{
    qint32 requestId = 0;
    qint64 serverUtcTimestampInMillis = 0;
    // Both values must be readable; a reply with an id but no timestamp is rejected as a whole and
    // not accepted with time 0.
    if (!args.getInt32(0, &requestId) || !args.getInt64(1, &serverUtcTimestampInMillis)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return TransmitSvcVideoFrameResponse();
    }
    return TransmitSvcVideoFrameResponse(requestId, serverUtcTimestampInMillis);
}

QString TransmitSvcVideoFrameResponse::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), Response::toString());
    helper.append(QStringLiteral("m_serverUtcTimestampInMillis"), m_serverUtcTimestampInMillis);
    return helper.toString();
}

} // namespace client_server_protocol
