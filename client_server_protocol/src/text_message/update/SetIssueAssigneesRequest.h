#pragma once

#include "client_server_protocol/src/core/Request.h"
#include "client_server_protocol/src/core/Response.h"
#include "serialization/src/FlatSet.h"

namespace client_server_protocol {

class SetIssueAssigneesRequest : public Request
{
public:
    SetIssueAssigneesRequest();
    SetIssueAssigneesRequest(
        int requestId, qint64 textMessageId, const FlatSet<qint64>& issueAssigneesUserIds);
    ~SetIssueAssigneesRequest() override;

    qint64 textMessageId() const { return m_textMessageId; }
    const FlatSet<qint64>& issueAssigneesUserIds() const { return m_issueAssigneesUserIds; }

    ArgList toArgs() const override;
    QString toString() const override;

    static SetIssueAssigneesRequest fromArgs(const ArgList& args);

private:
    qint64 m_textMessageId;
    FlatSet<qint64> m_issueAssigneesUserIds;
};

class SetIssueAssigneesResponse : public Response
{
public:
    SetIssueAssigneesResponse();
    SetIssueAssigneesResponse(int requestId, const ResponseError& error);
    ~SetIssueAssigneesResponse() override;

    ArgList toArgs() const override;
    QString toString() const override;

    static SetIssueAssigneesResponse fromArgs(const ArgList& args);
};

} // namespace client_server_protocol
