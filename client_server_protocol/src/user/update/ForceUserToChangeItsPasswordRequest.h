#pragma once

#include "client_server_protocol/src/core/Request.h"

class ArgList;

namespace client_server_protocol {

class ForceUserToChangeItsPasswordRequest : public Request
{
public:
    ForceUserToChangeItsPasswordRequest();
    ForceUserToChangeItsPasswordRequest(int requestId, qint64 userId);
    ~ForceUserToChangeItsPasswordRequest() override;

    ArgList toArgs() const override;
    /// The null message, after one critical "Wrong args:" log, when the list does not decode.
    static ForceUserToChangeItsPasswordRequest fromArgs(const ArgList& args);
    QString toString() const override;

    qint64 userId() const { return m_userId; }

private:
    qint64 m_userId = 0;
};

} // namespace client_server_protocol
