/*
 * Declares the request that names one user by a 64-bit id; the request id is handed to the Request
 * base, so only the user id is stored here.
 */
#pragma once

#include "client_server_protocol/src/core/Request.h"

namespace client_server_protocol {

/// Asks for the sessions of a user.
class UserSessionInfosRequest : public Request
{
public:
    UserSessionInfosRequest();
    UserSessionInfosRequest(int requestId, qint64 userId);

    ArgList toArgs() const override;
    static UserSessionInfosRequest fromArgs(const ArgList& args);
    QString toString() const override;

    qint64 userId() const { return m_userId; }

private:
    qint64 m_userId;
};

} // namespace client_server_protocol
