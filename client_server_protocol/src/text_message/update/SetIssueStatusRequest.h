/*
 * Declares the request that sets an issue's status on one text message, and its response, which
 * adds no field of its own.
 */
#pragma once

#include "client_server_protocol/src/core/ErrorOnlyResponse.h"
#include "client_server_protocol/src/core/Request.h"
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

    // Does not report failure separately: unreadable args give the same object as the default
    // constructor, with message id -1 and status Backlog.
    static SetIssueStatusRequest fromArgs(const ArgList& args);

private:
    qint64 m_textMessageId;
    IssueStatus m_issueStatus;
};

class SetIssueStatusResponse
    : public ErrorOnlyResponse<SetIssueStatusResponse, NetworkMessageType::SetIssueStatusResponse>
{
public:
    using ErrorOnlyResponse::ErrorOnlyResponse;
    static SetIssueStatusResponse fromArgs(const ArgList& args)
    {
        // Passes this function's source location, since the macros expand where they are written.
        return decode(args, QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, QT_MESSAGELOG_FUNC);
    }
};

} // namespace client_server_protocol
