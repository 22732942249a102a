/*
 * Holds an issue type together with the id of the text message it is meant for, as a request that
 * can be serialized, printed and decoded, and declares the matching error-only response.
 */
#pragma once

#include "client_server_protocol/src/core/ErrorOnlyResponse.h"
#include "client_server_protocol/src/core/Request.h"
#include "model/text_messages/src/IssueType.h"

namespace client_server_protocol {

class SetIssueTypeRequest : public Request
{
public:
    SetIssueTypeRequest();
    SetIssueTypeRequest(int requestId, qint64 textMessageId, const IssueType& issueType);
    ~SetIssueTypeRequest() override;

    qint64 textMessageId() const { return m_textMessageId; }
    // The reference points into this request, so copy the value if it must outlive it.
    const IssueType& issueType() const { return m_issueType; }

    ArgList toArgs() const override;
    QString toString() const override;

    static SetIssueTypeRequest fromArgs(const ArgList& args);

private:
    // Is -1 in a default-constructed request.
    qint64 m_textMessageId;
    IssueType m_issueType;
};

class SetIssueTypeResponse
    : public ErrorOnlyResponse<SetIssueTypeResponse, NetworkMessageType::SetIssueTypeResponse>
{
public:
    using ErrorOnlyResponse::ErrorOnlyResponse;
    static SetIssueTypeResponse fromArgs(const ArgList& args)
    {
        return decode(args, QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, QT_MESSAGELOG_FUNC);
    }
};

} // namespace client_server_protocol
