#pragma once

#include "client_server_protocol/src/core/Request.h"
#include "client_server_protocol/src/core/Response.h"
#include "model/text_messages/src/IssueType.h"

namespace client_server_protocol {

class SetIssueTypeRequest : public Request
{
public:
    SetIssueTypeRequest();
    SetIssueTypeRequest(int requestId, qint64 textMessageId, const IssueType& issueType);
    ~SetIssueTypeRequest() override;

    qint64 textMessageId() const { return m_textMessageId; }
    const IssueType& issueType() const { return m_issueType; }

    ArgList toArgs() const override;
    QString toString() const override;

    static SetIssueTypeRequest fromArgs(const ArgList& args);

private:
    qint64 m_textMessageId;
    IssueType m_issueType;
};

class SetIssueTypeResponse : public Response
{
public:
    SetIssueTypeResponse();
    SetIssueTypeResponse(int requestId, const ResponseError& error);
    ~SetIssueTypeResponse() override;

    ArgList toArgs() const override;
    QString toString() const override;

    static SetIssueTypeResponse fromArgs(const ArgList& args);
};

} // namespace client_server_protocol
