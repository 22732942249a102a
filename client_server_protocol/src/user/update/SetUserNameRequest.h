#pragma once

#include "client_server_protocol/src/core/Request.h"

#include <QString>

class ArgList;

namespace client_server_protocol {

class SetUserNameRequest : public Request
{
public:
    SetUserNameRequest();
    SetUserNameRequest(int requestId, qint64 userId, const QString& userName);
    ~SetUserNameRequest() override;

    ArgList toArgs() const override;
    /// The null message, after one critical "Wrong args:" log, when the list does not decode.
    static SetUserNameRequest fromArgs(const ArgList& args);
    QString toString() const override;

    qint64 userId() const { return m_userId; }
    const QString& userName() const { return m_userName; }

private:
    qint64 m_userId = 0;
    QString m_userName;
};

} // namespace client_server_protocol
