#pragma once

#include "client_server_protocol/src/core/Request.h"

#include <QString>

class ArgList;

namespace client_server_protocol {

class SearchUserRequest : public Request
{
public:
    SearchUserRequest();
    SearchUserRequest(int requestId, const QString& searchPhrase);
    ~SearchUserRequest() override;

    ArgList toArgs() const override;
    /// The null message, after one critical "Wrong args:" log, when the list does not decode.
    static SearchUserRequest fromArgs(const ArgList& args);
    QString toString() const override;

    const QString& searchPhrase() const { return m_searchPhrase; }

private:
    QString m_searchPhrase;
};

} // namespace client_server_protocol
