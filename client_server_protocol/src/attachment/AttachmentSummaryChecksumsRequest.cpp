/*
 * Moves a request for checksums that sum up the attachments of rooms between its fields and an
 * ArgList. Its one field besides the request id is the page size; no room is named, and the answer
 * is keyed by room id instead. EntitySyncArgs writes and reads the elements, and a failed read is
 * logged and gives the null request.
 */
#include "client_server_protocol/src/attachment/AttachmentSummaryChecksumsRequest.h"

#include "client_server_protocol/src/impl/EntitySyncArgs.h"
#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"

#include <QDebug>

namespace client_server_protocol {

AttachmentSummaryChecksumsRequest::AttachmentSummaryChecksumsRequest()
    : Request(NetworkMessageType::AttachmentSummaryChecksumsRequest)
    , m_attachmentsPerPage(0)
{ }

// The two integers have the same type, so swapped arguments compile without an error: the request
// id comes first.
AttachmentSummaryChecksumsRequest::AttachmentSummaryChecksumsRequest(
    int requestId, qint32 attachmentsPerPage)
    : Request(NetworkMessageType::AttachmentSummaryChecksumsRequest, requestId)
    , m_attachmentsPerPage(attachmentsPerPage)
{ }

AttachmentSummaryChecksumsRequest::~AttachmentSummaryChecksumsRequest() = default;

ArgList AttachmentSummaryChecksumsRequest::toArgs() const
{
    return client_server_protocol_impl::EntitySyncArgs::summaryChecksumsRequest(
        requestId(), m_attachmentsPerPage);
}

QString AttachmentSummaryChecksumsRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    // Taken from the base through its accessor, which lets a log line of the request be matched
    // with that of its response.
    helper.append(QStringLiteral("requestId()"), requestId());
    helper.append(QStringLiteral("m_attachmentsPerPage"), m_attachmentsPerPage);
    return helper.toString();
}

AttachmentSummaryChecksumsRequest AttachmentSummaryChecksumsRequest::fromArgs(const ArgList& args)
{
    qint32 requestId = 0;
    qint32 attachmentsPerPage = 0;
    // The page size is used only after the reader has returned true; otherwise its 0 is dropped
    // with the other local.
    if (!client_server_protocol_impl::EntitySyncArgs::readSummaryChecksumsRequest(
            args, &requestId, &attachmentsPerPage)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return AttachmentSummaryChecksumsRequest();
    }
    return AttachmentSummaryChecksumsRequest(requestId, attachmentsPerPage);
}

} // namespace client_server_protocol
