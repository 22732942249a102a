#include "client_server_protocol/src/attachment/AttachmentSummaryChecksumsRequest.h"

#include "foundation/prime/src/StringUtil.h"
#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"

#include <QDebug>

namespace client_server_protocol {

AttachmentSummaryChecksumsRequest::AttachmentSummaryChecksumsRequest()
    : Request(NetworkMessageType::AttachmentSummaryChecksumsRequest)
    , m_attachmentsPerPage(0)
{ }

AttachmentSummaryChecksumsRequest::AttachmentSummaryChecksumsRequest(
    int requestId, qint32 attachmentsPerPage)
    : Request(NetworkMessageType::AttachmentSummaryChecksumsRequest, requestId)
    , m_attachmentsPerPage(attachmentsPerPage)
{ }

AttachmentSummaryChecksumsRequest::~AttachmentSummaryChecksumsRequest() = default;

ArgList AttachmentSummaryChecksumsRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt32(m_attachmentsPerPage);
    return args;
}

QString AttachmentSummaryChecksumsRequest::toString() const
{
    ToStringHelper helper(
        StringUtil::shortClassNameFromFullMethodName(QString::fromUtf8(Q_FUNC_INFO)), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("requestId()"), requestId());
    helper.append(QStringLiteral("m_attachmentsPerPage"), m_attachmentsPerPage);
    return helper.toString();
}

AttachmentSummaryChecksumsRequest AttachmentSummaryChecksumsRequest::fromArgs(const ArgList& args)
{
    qint32 requestId = 0;
    if (!args.getInt32(0, &requestId)) {
        qCritical() << "Wrong args:" << args.toString();
        return AttachmentSummaryChecksumsRequest();
    }
    // The per-page count is read only from a list of exactly the written length.
    qint32 attachmentsPerPage = 10;
    if (args.size() == 2 && !args.getInt32(1, &attachmentsPerPage)) {
        qCritical() << "Wrong args:" << args.toString();
        return AttachmentSummaryChecksumsRequest();
    }
    return AttachmentSummaryChecksumsRequest(requestId, attachmentsPerPage);
}

} // namespace client_server_protocol
