/*
 * Encodes and decodes the request with which a client uploads one screen frame to a room. The
 * request id leads the list, followed by the room id and the frame bytes, and fromArgs() must read
 * with the same types in the same order. Decoding either yields a complete request or logs the
 * list and yields the null one.
 */
#include "client_server_protocol/src/screen_sharing_and_remote_control/SendScreenVideoFrameRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

// Without a request id the base class constructor makes the null request; the room id is -1 and
// the frame stays empty.
SendScreenVideoFrameRequest::SendScreenVideoFrameRequest()
    : Request(NetworkMessageType::SendScreenVideoFrameRequest)
    , m_roomId(-1)
{ }

SendScreenVideoFrameRequest::SendScreenVideoFrameRequest(
    int requestId, long long roomId, const QByteArray& screenVideoFrameData)
    : Request(NetworkMessageType::SendScreenVideoFrameRequest, requestId)
    , m_roomId(roomId)
    , m_screenVideoFrameData(screenVideoFrameData)
{ }

ArgList SendScreenVideoFrameRequest::toArgs() const
{
    ArgList args;
    // The id goes first and as 32 bits, unlike the 64-bit room id, to match nextInt32() in
    // fromArgs().
    args.appendInt32(requestId());
    args.appendInt64(m_roomId);
    args.appendByteArray(m_screenVideoFrameData);
    return args;
}

SendScreenVideoFrameRequest SendScreenVideoFrameRequest::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const qint64 roomId = reader.nextInt64();
    const QByteArray screenVideoFrameData = reader.nextByteArray();
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return SendScreenVideoFrameRequest();
    }
    return SendScreenVideoFrameRequest(requestId, roomId, screenVideoFrameData);
}

QString SendScreenVideoFrameRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("requestId()"), requestId());
    helper.append(QStringLiteral("m_roomId"), m_roomId);
    helper.append(
        QStringLiteral("m_screenVideoFrameData.length()"), qint64(m_screenVideoFrameData.length()));
    return helper.toString();
}

} // namespace client_server_protocol
