#pragma once

#include "client_server_protocol/src/core/Response.h"

#include <QStringList>

namespace client_server_protocol {

/// Crash reports as texts, newest first. Carries no error on the wire.
class ServerCrashReportsResponse : public Response
{
public:
    ServerCrashReportsResponse();
    ServerCrashReportsResponse(int requestId, const QStringList& crashReports);

    ArgList toArgs() const override;
    static ServerCrashReportsResponse fromArgs(const ArgList& args);
    /// Shows the number of reports, not their texts.
    QString toString() const override;

    const QStringList& crashReports() const { return m_crashReports; }

private:
    QStringList m_crashReports;
};

} // namespace client_server_protocol
