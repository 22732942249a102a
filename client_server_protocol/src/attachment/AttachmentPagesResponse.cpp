#include "client_server_protocol/src/attachment/AttachmentPagesResponse.h"

#include "client_server_protocol/src/impl/NetworkMessageUtil.h"
#include "foundation/prime/src/StringUtil.h"
#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

AttachmentPagesResponse::AttachmentPagesResponse()
    : Response(NetworkMessageType::AttachmentPagesResponse)
    , m_roomId(-1)
{ }

AttachmentPagesResponse::AttachmentPagesResponse(
    int requestId, qint64 roomId, const EntityPageList& attachmentPages)
    : Response(NetworkMessageType::AttachmentPagesResponse, requestId, ResponseError())
    , m_roomId(roomId)
    , m_attachmentPages(attachmentPages)
{ }

AttachmentPagesResponse::~AttachmentPagesResponse() = default;

ArgList AttachmentPagesResponse::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt64(m_roomId);
    args.appendByteArray(
        client_server_protocol_impl::NetworkMessageUtil::toByteArray(m_attachmentPages));
    return args;
}

QString AttachmentPagesResponse::toString() const
{
    ToStringHelper helper(
        StringUtil::shortClassNameFromFullMethodName(QString::fromUtf8(Q_FUNC_INFO)),
        Response::toString());
    helper.append(QStringLiteral("m_roomId"), m_roomId);
    helper.append(QStringLiteral("m_attachmentPages.toString()"), m_attachmentPages.toString());
    return helper.toString();
}

AttachmentPagesResponse AttachmentPagesResponse::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const qint64 roomId = reader.nextInt64();
    const QByteArray attachmentPagesValue = reader.nextByteArray();
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toString();
        return AttachmentPagesResponse();
    }
    EntityPageList attachmentPages;
    if (!client_server_protocol_impl::NetworkMessageUtil::fromByteArray(
            attachmentPagesValue, &attachmentPages)) {
        qCritical() << "Wrong args:" << args.toString();
        return AttachmentPagesResponse();
    }
    return AttachmentPagesResponse(requestId, roomId, attachmentPages);
}

} // namespace client_server_protocol
