#pragma once

#include "client_server_protocol/src/core/Request.h"
#include "client_server_protocol/src/user/import_users/UserToImport.h"

class ArgList;

namespace client_server_protocol {

class ImportUsersRequest : public Request
{
public:
    ImportUsersRequest();
    ImportUsersRequest(int requestId, const QList<UserToImport>& usersToImport);
    ~ImportUsersRequest() override;

    ArgList toArgs() const override;
    /// The null message, after one critical "Wrong args:" log, when the list does not decode.
    static ImportUsersRequest fromArgs(const ArgList& args);
    QString toString() const override;

    const QList<UserToImport>& usersToImport() const { return m_usersToImport; }

private:
    QList<UserToImport> m_usersToImport;
};

} // namespace client_server_protocol
