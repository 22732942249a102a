#pragma once

#include "client_server_protocol/src/core/Request.h"
#include "client_server_protocol/src/core/Response.h"
#include "model/sessions_health/src/UserSessionDiagnosticSettings.h"

namespace client_server_protocol {

/// Sets the echo switches of the sender's own user session.
class SetUserSessionDiagnosticSettingsRequest : public Request
{
public:
    SetUserSessionDiagnosticSettingsRequest();
    SetUserSessionDiagnosticSettingsRequest(
        int requestId, const UserSessionDiagnosticSettings& userSessionDiagnosticSettings);

    ArgList toArgs() const override;
    /// Settings bytes that do not read give the null settings; the request stays valid.
    static SetUserSessionDiagnosticSettingsRequest fromArgs(const ArgList& args);
    QString toString() const override;

    const UserSessionDiagnosticSettings& userSessionDiagnosticSettings() const
    {
        return m_userSessionDiagnosticSettings;
    }

private:
    UserSessionDiagnosticSettings m_userSessionDiagnosticSettings;
};

class SetUserSessionDiagnosticSettingsResponse : public Response
{
public:
    SetUserSessionDiagnosticSettingsResponse();
    SetUserSessionDiagnosticSettingsResponse(int requestId, const ResponseError& error);

    ArgList toArgs() const override;
    static SetUserSessionDiagnosticSettingsResponse fromArgs(const ArgList& args);
    QString toString() const override;
};

} // namespace client_server_protocol
