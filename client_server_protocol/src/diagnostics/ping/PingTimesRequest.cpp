/*
 * Encodes and decodes a request made of [Int32 request id, Int32 maximum count]. Both arguments
 * are required. The count is passed on as given: neither the constructor nor the decoding limits
 * it, so the receiver must be ready for zero, negative and very large values.
 */
#include "client_server_protocol/src/diagnostics/ping/PingTimesRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

// The count needs this explicit 0: a plain integer member left out of the list would hold an
// indeterminate value.
PingTimesRequest::PingTimesRequest()
    : Request(NetworkMessageType::PingTimesRequest)
    , m_maxPingTimesCount(0)
{ }

PingTimesRequest::PingTimesRequest(int requestId, int maxPingTimesCount)
    : Request(NetworkMessageType::PingTimesRequest, requestId)
    , m_maxPingTimesCount(maxPingTimesCount)
{ }

ArgList PingTimesRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt32(m_maxPingTimesCount);
    return args;
}

PingTimesRequest PingTimesRequest::fromArgs(const ArgList& args)
{
    qint32 requestId = 0;
    qint32 maxPingTimesCount = 0;
    // Either failure drops the whole message: [7] without a count gives a null request with id 0,
    // not one with id 7.
    if (!args.getInt32(0, &requestId) || !args.getInt32(1, &maxPingTimesCount)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return PingTimesRequest();
    }
    return PingTimesRequest(requestId, maxPingTimesCount);
}

QString PingTimesRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("requestId()"), requestId());
    helper.append(QStringLiteral("m_maxPingTimesCount"), m_maxPingTimesCount);
    return helper.toString();
}

} // namespace client_server_protocol
