#pragma once

#include "client_server_protocol/src/core/ErrorOnlyResponse.h"
#include "client_server_protocol/src/core/Request.h"

#include <QString>

namespace client_server_protocol {

/// The device token under which the push service reaches this client.
class SetClientDeviceTokenRequest : public Request
{
public:
    SetClientDeviceTokenRequest();
    SetClientDeviceTokenRequest(int requestId, const QString& clientDeviceToken);

    ArgList toArgs() const override;
    /// A failure log never shows the token.
    static SetClientDeviceTokenRequest fromArgs(const ArgList& args);
    /// Shows the token only as its length.
    QString toString() const override;

    const QString& clientDeviceToken() const { return m_clientDeviceToken; }

private:
    QString m_clientDeviceToken;
};

class SetClientDeviceTokenResponse : public ErrorOnlyResponse<SetClientDeviceTokenResponse,
                                         NetworkMessageType::SetClientDeviceTokenResponse>
{
public:
    using ErrorOnlyResponse::ErrorOnlyResponse;
    static SetClientDeviceTokenResponse fromArgs(const ArgList& args)
    {
        return decode(args, QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, QT_MESSAGELOG_FUNC);
    }
};

} // namespace client_server_protocol
