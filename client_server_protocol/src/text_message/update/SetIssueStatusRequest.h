#pragma once

#include "client_server_protocol/src/core/Request.h"
#include "client_server_protocol/src/core/Response.h"
#include "model/text_messages/src/IssueStatus.h"

namespace client_server_protocol {

class SetIssueStatusRequest : public Request
{
public:
    SetIssueStatusRequest();
    SetIssueStatusRequest(int requestId, qint64 textMessageId, const IssueStatus& issueStatus);
    ~SetIssueStatusRequest() override;

    qint64 textMessageId() const { return m_textMessageId; }
    const IssueStatus& issueStatus() const { return m_issueStatus; }

    ArgList toArgs() const override;
    QString toString() const override;

    static SetIssueStatusRequest fromArgs(const ArgList& args);

private:
    qint64 m_textMessageId;
    IssueStatus m_issueStatus;
};

class SetIssueStatusResponse : public Response
{
public:
    SetIssueStatusResponse();
    SetIssueStatusResponse(int requestId, const ResponseError& error);
    ~SetIssueStatusResponse() override;

    ArgList toArgs() const override;
    QString toString() const override;

    static SetIssueStatusResponse fromArgs(const ArgList& args);
};

} // namespace client_server_protocol
