/*
 * Pairs a request that carries diagnostic settings with a response that adds no fields of its own.
 * The request stores its own copy of the settings, while the response takes its constructors and
 * decoding from ErrorOnlyResponse.
 */
#pragma once

#include "client_server_protocol/src/core/ErrorOnlyResponse.h"
#include "client_server_protocol/src/core/Request.h"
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

// Passes itself as the first template argument so that the shared base can name the concrete
// response type.
class SetUserSessionDiagnosticSettingsResponse
    : public ErrorOnlyResponse<SetUserSessionDiagnosticSettingsResponse,
          NetworkMessageType::SetUserSessionDiagnosticSettingsResponse>
{
public:
    using ErrorOnlyResponse::ErrorOnlyResponse;
    // The log macros expand at this spot, so decode() is given the position of this class and not
    // one inside the shared template.
    static SetUserSessionDiagnosticSettingsResponse fromArgs(const ArgList& args)
    {
        return decode(args, QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, QT_MESSAGELOG_FUNC);
    }
};

} // namespace client_server_protocol
