/*
 * Turns the deletion request into a one-element argument list and back. The request id is all it
 * sends, so the message has no way to pick out single reports. Both directions must agree that the
 * id is an int32 at index 0.
 */
#include "client_server_protocol/src/diagnostics/server_crash_reports/DeleteServerCrashReportsRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

DeleteServerCrashReportsRequest::DeleteServerCrashReportsRequest()
    : Request(NetworkMessageType::DeleteServerCrashReportsRequest)
{ }

DeleteServerCrashReportsRequest::DeleteServerCrashReportsRequest(int requestId)
    : Request(NetworkMessageType::DeleteServerCrashReportsRequest, requestId)
{ }

ArgList DeleteServerCrashReportsRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    return args;
}

DeleteServerCrashReportsRequest DeleteServerCrashReportsRequest::fromArgs(const ArgList& args)
{
    qint32 requestId = 0;
    if (!args.getInt32(0, &requestId)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        // Failure is not signalled by a separate flag or an exception here; the caller has to tell
        // this default-constructed request from a decoded one.
        return DeleteServerCrashReportsRequest();
    }
    return DeleteServerCrashReportsRequest(requestId);
}

QString DeleteServerCrashReportsRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("requestId()"), requestId());
    return helper.toString();
}

} // namespace client_server_protocol
