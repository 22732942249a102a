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

DeleteServerCrashReportsResponse::DeleteServerCrashReportsResponse()
    : Response(NetworkMessageType::DeleteServerCrashReportsResponse)
{ }

DeleteServerCrashReportsResponse::DeleteServerCrashReportsResponse(
    int requestId, const ResponseError& error)
    : Response(NetworkMessageType::DeleteServerCrashReportsResponse, requestId, error)
{ }

ArgList DeleteServerCrashReportsResponse::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendByteArray(error().toByteArray());
    return args;
}

DeleteServerCrashReportsResponse DeleteServerCrashReportsResponse::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const QByteArray serializedError = reader.nextByteArray();
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return DeleteServerCrashReportsResponse();
    }
    return DeleteServerCrashReportsResponse(
        requestId, ResponseError::fromByteArray(serializedError));
}

QString DeleteServerCrashReportsResponse::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), Response::toString());
    return helper.toString();
}

} // namespace client_server_protocol
