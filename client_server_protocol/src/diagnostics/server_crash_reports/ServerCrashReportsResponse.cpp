/*
 * Sends the request id followed by the crash report texts as one string list, and rebuilds the
 * response from those two elements. The reports keep the order in which the caller supplied them;
 * nothing here sorts or trims them.
 */
#include "client_server_protocol/src/diagnostics/server_crash_reports/ServerCrashReportsResponse.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

ServerCrashReportsResponse::ServerCrashReportsResponse()
    : Response(NetworkMessageType::ServerCrashReportsResponse)
{ }

// There is no error parameter because toArgs has no element for one; a decoded response therefore
// holds a default ResponseError.
ServerCrashReportsResponse::ServerCrashReportsResponse(
    int requestId, const QStringList& crashReports)
    : Response(NetworkMessageType::ServerCrashReportsResponse, requestId, ResponseError())
    , m_crashReports(crashReports)
{ }

ArgList ServerCrashReportsResponse::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendStringList(m_crashReports);
    return args;
}

ServerCrashReportsResponse ServerCrashReportsResponse::fromArgs(const ArgList& args)
{
    qint32 requestId = 0;
    QList<QString> crashReports;
    if (!args.getInt32(0, &requestId) || !args.getStringList(1, &crashReports)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return ServerCrashReportsResponse();
    }
    return ServerCrashReportsResponse(requestId, crashReports);
}

QString ServerCrashReportsResponse::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), Response::toString());
    helper.append(QStringLiteral("error().toString()"), error().toString());
    // size() is int in Qt 5 and qsizetype in Qt 6; the cast gives append the same argument type in
    // both.
    helper.append(QStringLiteral("m_crashReports.size()"), qint64(m_crashReports.size()));
    return helper.toString();
}

} // namespace client_server_protocol
