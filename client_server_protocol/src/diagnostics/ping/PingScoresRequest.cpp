/*
 * Encodes and decodes a request whose only argument is its id. Decoding is strict: without an
 * Int32 at index 0 the result is a null request and a critical log entry.
 */
#include "client_server_protocol/src/diagnostics/ping/PingScoresRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

PingScoresRequest::PingScoresRequest()
    : Request(NetworkMessageType::PingScoresRequest)
{ }

PingScoresRequest::PingScoresRequest(int requestId)
    : Request(NetworkMessageType::PingScoresRequest, requestId)
{ }

ArgList PingScoresRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    return args;
}

PingScoresRequest PingScoresRequest::fromArgs(const ArgList& args)
{
    qint32 requestId = 0;
    // The result of getInt32() is tested, not the value, so an id of 0 that was really sent gives
    // a non-null request. Arguments after index 0 are not looked at.
    if (!args.getInt32(0, &requestId)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return PingScoresRequest();
    }
    return PingScoresRequest(requestId);
}

QString PingScoresRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("requestId()"), requestId());
    return helper.toString();
}

} // namespace client_server_protocol
