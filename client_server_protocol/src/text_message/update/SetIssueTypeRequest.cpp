/*
 * Packs the issue type to be set on a text message into an argument list and unpacks it again. The
 * request id comes first, then the message id, then the type number; toArgs() and fromArgs() rely
 * on this shared order and on matching widths (32, 64 and 8 bits). A failed read ends in a logged
 * error and a default request.
 */
#include "client_server_protocol/src/text_message/update/SetIssueTypeRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

SetIssueTypeRequest::SetIssueTypeRequest()
    : Request(NetworkMessageType::SetIssueTypeRequest)
    , m_textMessageId(-1)
    , m_issueType(IssueType::Task)
{ }

SetIssueTypeRequest::SetIssueTypeRequest(
    int requestId, qint64 textMessageId, const IssueType& issueType)
    : Request(NetworkMessageType::SetIssueTypeRequest, requestId)
    , m_textMessageId(textMessageId)
    , m_issueType(issueType)
{ }

SetIssueTypeRequest::~SetIssueTypeRequest() = default;

ArgList SetIssueTypeRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt64(m_textMessageId);
    // Narrowed to 8 bits to match nextInt8() in fromArgs(); a type number of 130 would turn into
    // -126.
    args.appendInt8(static_cast<qint8>(m_issueType.value()));
    return args;
}

QString SetIssueTypeRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("requestId()"), requestId());
    helper.append(QStringLiteral("m_textMessageId"), m_textMessageId);
    helper.append(QStringLiteral("m_issueType.name()"), m_issueType.name());
    return helper.toString();
}

SetIssueTypeRequest SetIssueTypeRequest::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const qint64 textMessageId = reader.nextInt64();
    const qint8 issueTypeValue = reader.nextInt8();
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        // The default request has message id -1 and type Task, so seeing Task does not by itself
        // show that decoding worked.
        return SetIssueTypeRequest();
    }
    const IssueType issueType = IssueType::fromInt(issueTypeValue);
    return SetIssueTypeRequest(requestId, textMessageId, issueType);
}

} // namespace client_server_protocol
