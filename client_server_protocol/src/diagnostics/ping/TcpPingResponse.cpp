/*
 * Answers a probe with [Int32 request id, Int64 client timestamp, Int64 server timestamp]. The
 * reader also accepts a list that ends after the client timestamp. An error set through the
 * constructor belongs to the object and shows in toString(), but it is not among the arguments, so
 * a decoded response holds a default ResponseError.
 */
#include "client_server_protocol/src/diagnostics/ping/TcpPingResponse.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

TcpPingResponse::TcpPingResponse()
    : Response(NetworkMessageType::TcpPingResponse)
    , m_clientTimestampUtcInMillis(0)
    , m_serverTimestampUtcInMillis(0)
{ }

TcpPingResponse::TcpPingResponse(
    int requestId, qint64 clientTimestampUtcInMillis, qint64 serverTimestampUtcInMillis)
    : Response(NetworkMessageType::TcpPingResponse, requestId, ResponseError())
    , m_clientTimestampUtcInMillis(clientTimestampUtcInMillis)
    , m_serverTimestampUtcInMillis(serverTimestampUtcInMillis)
{ }

// Both timestamps are 0 here, so callers should look at error() before they use them.
TcpPingResponse::TcpPingResponse(int requestId, const ResponseError& error)
    : Response(NetworkMessageType::TcpPingResponse, requestId, error)
    , m_clientTimestampUtcInMillis(0)
    , m_serverTimestampUtcInMillis(0)
{ }

ArgList TcpPingResponse::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt64(m_clientTimestampUtcInMillis);
    args.appendInt64(m_serverTimestampUtcInMillis);
    return args;
}

TcpPingResponse TcpPingResponse::fromArgs(const ArgList& args)
{
    qint32 requestId = 0;
    qint64 clientTimestampUtcInMillis = 0;
    qint64 serverTimestampUtcInMillis = 0;
    bool ok = args.getInt32(0, &requestId) && args.getInt64(1, &clientTimestampUtcInMillis);
    // An absent server timestamp is accepted and stays 0: [7, 1000] gives a non-null response with
    // id 7. If a third argument is present, it must be an Int64.
    if (ok && args.size() >= 3)
        ok = args.getInt64(2, &serverTimestampUtcInMillis);
    if (!ok) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        // The id is given up along with the rest, so this result cannot be matched to its request
        // by id.
        return TcpPingResponse();
    }
    return TcpPingResponse(requestId, clientTimestampUtcInMillis, serverTimestampUtcInMillis);
}

QString TcpPingResponse::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), Response::toString());
    helper.append(QStringLiteral("m_clientTimestampUtcInMillis"), m_clientTimestampUtcInMillis);
    helper.append(QStringLiteral("m_serverTimestampUtcInMillis"), m_serverTimestampUtcInMillis);
    return helper.toString();
}

} // namespace client_server_protocol
