#pragma once

#include "client_server_protocol/src/core/ErrorOnlyResponse.h"
#include "client_server_protocol/src/core/Request.h"

#include <QByteArray>

namespace client_server_protocol {

/// Ends the session whose id hash it names.
class DeleteUserSessionRequest : public Request
{
public:
    DeleteUserSessionRequest();
    DeleteUserSessionRequest(int requestId, const QByteArray& userSessionIdHash);

    ArgList toArgs() const override;
    /// A failure logs the reader's error text. The hash is taken as it comes.
    static DeleteUserSessionRequest fromArgs(const ArgList& args);
    QString toString() const override;

    const QByteArray& userSessionIdHash() const { return m_userSessionIdHash; }

private:
    QByteArray m_userSessionIdHash;
};

class DeleteUserSessionResponse : public ErrorOnlyResponse<DeleteUserSessionResponse,
                                      NetworkMessageType::DeleteUserSessionResponse>
{
public:
    using ErrorOnlyResponse::ErrorOnlyResponse;
    static DeleteUserSessionResponse fromArgs(const ArgList& args)
    {
        return decode(args, QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, QT_MESSAGELOG_FUNC);
    }
};

} // namespace client_server_protocol
