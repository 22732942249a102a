/*
 * Declares a request that carries a target user and an expiry time, both fixed at construction.
 */
#pragma once

#include "client_server_protocol/src/core/Request.h"

namespace client_server_protocol {

/// Asks for a new web-API access token for a user.
class RenewWebApiAccessTokenRequest : public Request
{
public:
    RenewWebApiAccessTokenRequest();
    RenewWebApiAccessTokenRequest(int requestId, qint64 targetUserId, qint64 expireUtcInMillis);

    ArgList toArgs() const override;
    // Logs the list and gives a default-constructed request when one of the three elements cannot
    // be read.
    static RenewWebApiAccessTokenRequest fromArgs(const ArgList& args);
    QString toString() const override;

    qint64 targetUserId() const { return m_targetUserId; }
    qint64 expireUtcInMillis() const { return m_expireUtcInMillis; }

private:
    qint64 m_targetUserId;
    // Neither the constructor nor fromArgs checks the range, so zero, negative and past times are
    // carried as they are.
    qint64 m_expireUtcInMillis;
};

} // namespace client_server_protocol
