/*
 * Packs a set of attachment ids and a request id into an argument list and unpacks it again.
 * toArgs puts the request id at position 0 and the ids at position 1, and fromArgs reads those
 * same positions, so the two must change together.
 */
#include "client_server_protocol/src/attachment/AttachmentsRequest.h"

#include "client_server_protocol/src/impl/NetworkMessageUtil.h"
#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"

#include <QDebug>

namespace client_server_protocol {

AttachmentsRequest::AttachmentsRequest()
    : Request(NetworkMessageType::AttachmentsRequest)
{ }

AttachmentsRequest::AttachmentsRequest(int requestId, const FlatSet<qint64>& attachmentIds)
    : Request(NetworkMessageType::AttachmentsRequest, requestId)
    , m_attachmentIds(attachmentIds)
{ }

AttachmentsRequest::~AttachmentsRequest() = default;

ArgList AttachmentsRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    // The whole set takes one argument: three ids make a single array of 24 bytes.
    args.appendByteArray(
        client_server_protocol_impl::NetworkMessageUtil::toRawIdArray(m_attachmentIds));
    return args;
}

QString AttachmentsRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("requestId()"), requestId());
    helper.append(QStringLiteral("m_attachmentIds.size()"), m_attachmentIds.size());
    return helper.toString();
}

AttachmentsRequest AttachmentsRequest::fromArgs(const ArgList& args)
{
    qint32 requestId = 0;
    QByteArray rawIds;
    // A failure at either position gives up the whole list, so a default request comes back even
    // when the request id itself was readable.
    if (!args.getInt32(0, &requestId) || !args.getByteArray(1, &rawIds)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return AttachmentsRequest();
    }
    return AttachmentsRequest(
        requestId, client_server_protocol_impl::NetworkMessageUtil::fromRawIdArray(rawIds));
}

} // namespace client_server_protocol
