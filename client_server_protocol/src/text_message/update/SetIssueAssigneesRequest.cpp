/*
 * Sets the assignees of an issue, identified by a text message id, to a set of user ids. toArgs
 * writes request id, message id and user id list, and fromArgs reads them through ArgReader in the
 * same order, since the reader goes forward element by element. A read error is logged and yields
 * a default-constructed request.
 */
#include "client_server_protocol/src/text_message/update/SetIssueAssigneesRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

// The message id starts at -1 here, where the room ids of the sync messages start at 0, so code
// that looks for an unset id has to compare with -1.
SetIssueAssigneesRequest::SetIssueAssigneesRequest()
    : Request(NetworkMessageType::SetIssueAssigneesRequest)
    , m_textMessageId(-1)
{ }

SetIssueAssigneesRequest::SetIssueAssigneesRequest(
    int requestId, qint64 textMessageId, const FlatSet<qint64>& issueAssigneesUserIds)
    : Request(NetworkMessageType::SetIssueAssigneesRequest, requestId)
    , m_textMessageId(textMessageId)
    , m_issueAssigneesUserIds(issueAssigneesUserIds)
{ }

SetIssueAssigneesRequest::~SetIssueAssigneesRequest() = default;

ArgList SetIssueAssigneesRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt64(m_textMessageId);
    // An empty set is written as well, so the element count stays at three.
    args.appendInt64List(m_issueAssigneesUserIds);
    return args;
}

QString SetIssueAssigneesRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("requestId()"), requestId());
    helper.append(QStringLiteral("m_textMessageId"), m_textMessageId);
    helper.append(QStringLiteral("m_issueAssigneesUserIds"), m_issueAssigneesUserIds);
    return helper.toString();
}

SetIssueAssigneesRequest SetIssueAssigneesRequest::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const qint64 textMessageId = reader.nextInt64();
    const QList<qint64> issueAssigneesUserIdsValue = reader.nextInt64List();
    // Checked once after the three reads, so the values above must not be used before this point.
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return SetIssueAssigneesRequest();
    }
    // The wire carries a plain list, while the constructor takes a FlatSet, hence the conversion.
    const FlatSet<qint64> issueAssigneesUserIds = FlatSet<qint64>(issueAssigneesUserIdsValue);
    return SetIssueAssigneesRequest(requestId, textMessageId, issueAssigneesUserIds);
}

} // namespace client_server_protocol
