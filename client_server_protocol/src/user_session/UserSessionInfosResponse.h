/*
 * Pairs a list of sessions with the id of their user, on top of the request id and error passed to
 * Response.
 */
#pragma once

#include "client_server_protocol/src/core/Response.h"
#include "model/sessions_health/src/UserSessionInfoList.h"

namespace client_server_protocol {

/// The sessions of a user, named by their id hashes.
class UserSessionInfosResponse : public Response
{
public:
    UserSessionInfosResponse();
    UserSessionInfosResponse(int requestId, const ResponseError& error, qint64 userId,
        const UserSessionInfoList& userSessionInfos);

    ArgList toArgs() const override;
    static UserSessionInfosResponse fromArgs(const ArgList& args);
    QString toString() const override;

    qint64 userId() const { return m_userId; }
    // Returns a reference into this response, so it must not outlive the object; copy the list to
    // keep it longer.
    const UserSessionInfoList& userSessionInfos() const { return m_userSessionInfos; }

private:
    qint64 m_userId;
    UserSessionInfoList m_userSessionInfos;
};

} // namespace client_server_protocol
