/*
 * Carries round-trip times as one flat argument list: the Int32 request id, then an Int64 user id
 * and an Int16List for each map entry. Two sessions of one user are two pairs with the same id, so
 * n entries take 1 + 2 * n arguments. The error of the base class is not written.
 */
#include "client_server_protocol/src/diagnostics/ping/PingTimesResponse.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

PingTimesResponse::PingTimesResponse()
    : Response(NetworkMessageType::PingTimesResponse)
{ }

PingTimesResponse::PingTimesResponse(int requestId, const PingTimes& pingTimes)
    : Response(NetworkMessageType::PingTimesResponse, requestId, ResponseError())
    , m_pingTimes(pingTimes)
{ }

ArgList PingTimesResponse::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    const QMultiMap<qint64, QList<qint16>>& roundTripTimes = m_pingTimes.roundTripTimesByUserId();
    for (auto it = roundTripTimes.cbegin(); it != roundTripTimes.cend(); ++it) {
        args.appendInt64(it.key());
        args.appendInt16List(it.value());
    }
    return args;
}

PingTimesResponse PingTimesResponse::fromArgs(const ArgList& args)
{
    qint32 requestId = 0;
    if (!args.getInt32(0, &requestId)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return PingTimesResponse();
    }
    PingTimes pingTimes;
    // Pairs start at the odd indexes: 1 and 2, then 3 and 4. With 4 arguments the second pair has
    // a key at 3 but nothing at 4, and it still enters with an empty list.
    for (qint64 i = 1; i < args.size(); i += 2) {
        qint64 userId = 0;
        QList<qint16> roundTripTimes;
        args.getInt64(i, &userId);
        args.getInt16List(i + 1, &roundTripTimes);
        // Equal keys go in front of earlier ones, so the sessions of one user end up in the
        // reverse of the order received.
        pingTimes.roundTripTimesByUserId().insert(userId, roundTripTimes);
    }
    return PingTimesResponse(requestId, pingTimes);
}

QString PingTimesResponse::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), Response::toString());
    helper.append(QStringLiteral("m_pingTimes.toString()"), m_pingTimes.toString());
    return helper.toString();
}

} // namespace client_server_protocol
