#pragma once

#include "client_server_protocol/src/core/Request.h"

#include <QString>

class ArgList;

namespace client_server_protocol {

class SetUserPasswordRequest : public Request
{
public:
    SetUserPasswordRequest();
    SetUserPasswordRequest(
        int requestId, qint64 userId, const QString& currentPassword, const QString& newPassword);
    ~SetUserPasswordRequest() override;

    ArgList toArgs() const override;
    /// The null message, after one critical "Wrong args:" log, when the list does not decode.
    static SetUserPasswordRequest fromArgs(const ArgList& args);
    QString toString() const override;

    qint64 userId() const { return m_userId; }
    const QString& currentPassword() const { return m_currentPassword; }
    const QString& newPassword() const { return m_newPassword; }

private:
    qint64 m_userId = 0;
    QString m_currentPassword;
    QString m_newPassword;
};

} // namespace client_server_protocol
