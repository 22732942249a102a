#pragma once

#include "client_server_protocol/src/core/Request.h"

#include <QString>

class ArgList;

namespace client_server_protocol {

class IsUserNameAvailableRequest : public Request
{
public:
    IsUserNameAvailableRequest();
    IsUserNameAvailableRequest(int requestId, const QString& userName);
    ~IsUserNameAvailableRequest() override;

    ArgList toArgs() const override;
    /// The null message, after one critical "Wrong args:" log, when the list does not decode.
    static IsUserNameAvailableRequest fromArgs(const ArgList& args);
    QString toString() const override;

    const QString& userName() const { return m_userName; }

private:
    QString m_userName;
};

} // namespace client_server_protocol
