#pragma once

#include "client_server_protocol/src/core/Response.h"
#include "model/media_attachments/src/UserIntercomSummary.h"

#include <QList>

class ArgList;

namespace client_server_protocol {

/// Carries no error on the wire. The summaries follow the request id inline, five elements each,
/// with no count.
class UserIntercomSummariesResponse : public Response
{
public:
    UserIntercomSummariesResponse();
    UserIntercomSummariesResponse(
        int requestId, const QList<UserIntercomSummary>& userIntercomSummaries);
    ~UserIntercomSummariesResponse() override;

    ArgList toArgs() const override;
    /// The null message, after one critical "Wrong args:" log, when the list does not decode.
    static UserIntercomSummariesResponse fromArgs(const ArgList& args);
    QString toString() const override;

    const QList<UserIntercomSummary>& userIntercomSummaries() const
    {
        return m_userIntercomSummaries;
    }

private:
    QList<UserIntercomSummary> m_userIntercomSummaries;
};

} // namespace client_server_protocol
