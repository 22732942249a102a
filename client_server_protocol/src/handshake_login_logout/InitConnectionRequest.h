#pragma once

#include "client_server_protocol/src/core/Request.h"

#include <QByteArray>

namespace client_server_protocol {

/// Binds a further connection to a user session that the client already holds.
class InitConnectionRequest : public Request
{
public:
    InitConnectionRequest();
    InitConnectionRequest(int requestId, const QByteArray& userSessionId);

    ArgList toArgs() const override;
    static InitConnectionRequest fromArgs(const ArgList& args);
    /// Shows the session id only as its length.
    QString toString() const override;

    const QByteArray& userSessionId() const { return m_userSessionId; }

private:
    QByteArray m_userSessionId;
};

} // namespace client_server_protocol
