/*
 * Carries a request id and a report limit as two int32 elements, in that order. The limit passes
 * through unchanged in both directions: zero and negative values are neither rejected nor clamped
 * here, so their meaning is settled by whoever reads limit().
 */
#include "client_server_protocol/src/diagnostics/server_crash_reports/ServerCrashReportsRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

ServerCrashReportsRequest::ServerCrashReportsRequest()
    : Request(NetworkMessageType::ServerCrashReportsRequest)
    , m_limit(0)
{ }

ServerCrashReportsRequest::ServerCrashReportsRequest(int requestId, int limit)
    : Request(NetworkMessageType::ServerCrashReportsRequest, requestId)
    , m_limit(limit)
{ }

ArgList ServerCrashReportsRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt32(m_limit);
    return args;
}

ServerCrashReportsRequest ServerCrashReportsRequest::fromArgs(const ArgList& args)
{
    qint32 requestId = 0;
    qint32 limit = 0;
    // Both elements are required. The list [7, 20] gives request 7 with limit 20, while [7] is
    // refused as a whole instead of falling back to limit 0.
    if (!args.getInt32(0, &requestId) || !args.getInt32(1, &limit)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return ServerCrashReportsRequest();
    }
    return ServerCrashReportsRequest(requestId, limit);
}

QString ServerCrashReportsRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("requestId()"), requestId());
    helper.append(QStringLiteral("m_limit"), m_limit);
    return helper.toString();
}

} // namespace client_server_protocol
