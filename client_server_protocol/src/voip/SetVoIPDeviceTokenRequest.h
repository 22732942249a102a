#pragma once

#include "client_server_protocol/src/core/ErrorOnlyResponse.h"
#include "client_server_protocol/src/core/Request.h"

#include <QString>

namespace client_server_protocol {

/// Registers the device's push token for VoIP notifications of incoming calls.
class SetVoIPDeviceTokenRequest : public Request
{
public:
    SetVoIPDeviceTokenRequest();
    SetVoIPDeviceTokenRequest(int requestId, const QString& voIPDeviceToken);

    ArgList toArgs() const override;
    /// A failure log never shows the token.
    static SetVoIPDeviceTokenRequest fromArgs(const ArgList& args);
    /// Shows the token only as its length.
    QString toString() const override;

    const QString& voIPDeviceToken() const { return m_voIPDeviceToken; }

private:
    QString m_voIPDeviceToken;
};

class SetVoIPDeviceTokenResponse : public ErrorOnlyResponse<SetVoIPDeviceTokenResponse,
                                       NetworkMessageType::SetVoIPDeviceTokenResponse>
{
public:
    using ErrorOnlyResponse::ErrorOnlyResponse;
    static SetVoIPDeviceTokenResponse fromArgs(const ArgList& args)
    {
        return decode(args, QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, QT_MESSAGELOG_FUNC);
    }
};

} // namespace client_server_protocol
