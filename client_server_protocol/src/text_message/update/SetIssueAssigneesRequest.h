/*
 * Pairs a text message id with a set of user ids in one request, and defines the response type
 * that goes with it. Both can be rebuilt from an ArgList through a static fromArgs(), and the
 * request turns itself into one with toArgs().
 */
#pragma once

#include "client_server_protocol/src/core/ErrorOnlyResponse.h"
#include "client_server_protocol/src/core/Request.h"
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

class SetIssueAssigneesResponse : public ErrorOnlyResponse<SetIssueAssigneesResponse,
                                      NetworkMessageType::SetIssueAssigneesResponse>
{
public:
    using ErrorOnlyResponse::ErrorOnlyResponse;
    static SetIssueAssigneesResponse fromArgs(const ArgList& args)
    {
        // The macros expand here, so decode() receives the place of this fromArgs() and not its
        // own.
        return decode(args, QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, QT_MESSAGELOG_FUNC);
    }
};

} // namespace client_server_protocol
