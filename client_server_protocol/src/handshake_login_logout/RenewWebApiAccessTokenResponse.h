#pragma once

#include "client_server_protocol/src/core/Response.h"

#include <QByteArray>

namespace client_server_protocol {

/// The new web-API access token (empty when the target user does not exist). Carries no error
/// on the wire.
class RenewWebApiAccessTokenResponse : public Response
{
public:
    RenewWebApiAccessTokenResponse();
    RenewWebApiAccessTokenResponse(int requestId, const QByteArray& webApiAccessToken);

    ArgList toArgs() const override;
    static RenewWebApiAccessTokenResponse fromArgs(const ArgList& args);
    /// Shows the token only as its length.
    QString toString() const override;

    const QByteArray& webApiAccessToken() const { return m_webApiAccessToken; }

private:
    QByteArray m_webApiAccessToken;
};

} // namespace client_server_protocol
