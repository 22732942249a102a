#pragma once

#include "client_server_protocol/src/core/Response.h"

#include <QString>

class ArgList;

namespace client_server_protocol {

class ForceUserToChangeItsPasswordResponse : public Response
{
public:
    ForceUserToChangeItsPasswordResponse();
    ForceUserToChangeItsPasswordResponse(int requestId, const ResponseError& error, qint64 userId,
        const QString& newTemporaryPassword);
    ~ForceUserToChangeItsPasswordResponse() override;

    ArgList toArgs() const override;
    /// The null message, after one critical "Wrong args:" log, when the list does not decode.
    static ForceUserToChangeItsPasswordResponse fromArgs(const ArgList& args);
    QString toString() const override;

    qint64 userId() const { return m_userId; }
    const QString& newTemporaryPassword() const { return m_newTemporaryPassword; }

private:
    qint64 m_userId = 0;
    QString m_newTemporaryPassword;
};

} // namespace client_server_protocol
