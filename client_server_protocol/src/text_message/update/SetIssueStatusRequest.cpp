/*
 * Turns a request to set an issue's status into an ordered argument list and back. toArgs() writes
 * request id, message id and status number, and fromArgs() reads them in that same order, so the
 * two must change together. Args that cannot be read are logged and yield a default-constructed
 * request.
 */
#include "client_server_protocol/src/text_message/update/SetIssueStatusRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

SetIssueStatusRequest::SetIssueStatusRequest()
    : Request(NetworkMessageType::SetIssueStatusRequest)
    , m_textMessageId(-1)
    , m_issueStatus(IssueStatus::Backlog)
{ }

SetIssueStatusRequest::SetIssueStatusRequest(
    int requestId, qint64 textMessageId, const IssueStatus& issueStatus)
    : Request(NetworkMessageType::SetIssueStatusRequest, requestId)
    , m_textMessageId(textMessageId)
    , m_issueStatus(issueStatus)
{ }

SetIssueStatusRequest::~SetIssueStatusRequest() = default;

ArgList SetIssueStatusRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt64(m_textMessageId);
    // The status travels as one signed byte, so its number must lie in -128..127; 200, say, would
    // arrive as -56.
    args.appendInt8(static_cast<qint8>(m_issueStatus.value()));
    return args;
}

QString SetIssueStatusRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("requestId()"), requestId());
    helper.append(QStringLiteral("m_textMessageId"), m_textMessageId);
    helper.append(QStringLiteral("m_issueStatus.name()"), m_issueStatus.name());
    return helper.toString();
}

SetIssueStatusRequest SetIssueStatusRequest::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const qint64 textMessageId = reader.nextInt64();
    const qint8 issueStatusValue = reader.nextInt8();
    // A single check covers the three reads above, so none of the values may be used before it.
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return SetIssueStatusRequest();
    }
    const IssueStatus issueStatus = IssueStatus::fromInt(issueStatusValue);
    return SetIssueStatusRequest(requestId, textMessageId, issueStatus);
}

} // namespace client_server_protocol
