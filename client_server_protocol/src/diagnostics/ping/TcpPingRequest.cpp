/*
 * Carries a probe as [Int32 request id, Int64 client timestamp, Int16 previous round trip]. The
 * writer sends all three arguments, while the reader also accepts a list that ends after the
 * timestamp. Values are passed on as given, without a check of their range.
 */
#include "client_server_protocol/src/diagnostics/ping/TcpPingRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

TcpPingRequest::TcpPingRequest()
    : Request(NetworkMessageType::TcpPingRequest)
    , m_clientTimestampUtcInMillis(0)
    , m_previousRoundTripTimeInMillis(0)
{ }

// The round trip is 16 bits wide, so at most 32767 ms fit. A caller with a longer time must limit
// it before the call, since nothing is clamped here.
TcpPingRequest::TcpPingRequest(
    int requestId, qint64 clientTimestampUtcInMillis, short previousRoundTripTimeInMillis)
    : Request(NetworkMessageType::TcpPingRequest, requestId)
    , m_clientTimestampUtcInMillis(clientTimestampUtcInMillis)
    , m_previousRoundTripTimeInMillis(previousRoundTripTimeInMillis)
{ }

ArgList TcpPingRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt64(m_clientTimestampUtcInMillis);
    args.appendInt16(m_previousRoundTripTimeInMillis);
    return args;
}

TcpPingRequest TcpPingRequest::fromArgs(const ArgList& args)
{
    qint32 requestId = 0;
    qint64 clientTimestampUtcInMillis = 0;
    qint16 previousRoundTripTimeInMillis = 0;
    bool ok = args.getInt32(0, &requestId) && args.getInt64(1, &clientTimestampUtcInMillis);
    // The size test tells an absent argument from a malformed one. [7, 1000] gives a previous
    // round trip of 0, but a third argument that is not an Int16 fails the whole message and gives
    // a null request.
    if (ok && args.size() >= 3)
        ok = args.getInt16(2, &previousRoundTripTimeInMillis);
    if (!ok) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return TcpPingRequest();
    }
    return TcpPingRequest(requestId, clientTimestampUtcInMillis, previousRoundTripTimeInMillis);
}

QString TcpPingRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("requestId()"), requestId());
    helper.append(QStringLiteral("m_clientTimestampUtcInMillis"), m_clientTimestampUtcInMillis);
    helper.append(
        QStringLiteral("m_previousRoundTripTimeInMillis"), m_previousRoundTripTimeInMillis);
    return helper.toString();
}

} // namespace client_server_protocol
