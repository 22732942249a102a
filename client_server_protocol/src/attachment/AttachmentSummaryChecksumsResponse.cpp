/*
 * Carries a checksum for each room id between a QMap and an ArgList. EntitySyncArgs does the
 * writing and reading and also makes the text of the map for toString(). Args that cannot be read
 * are logged and give the null response, whose map is empty.
 */
#include "client_server_protocol/src/attachment/AttachmentSummaryChecksumsResponse.h"

#include "client_server_protocol/src/impl/EntitySyncArgs.h"
#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"

#include <QDebug>

namespace client_server_protocol {

AttachmentSummaryChecksumsResponse::AttachmentSummaryChecksumsResponse()
    : Response(NetworkMessageType::AttachmentSummaryChecksumsResponse)
{ }

// An empty map is still a response with data, so it must be told from the null response by
// isNull(), not by the map's size.
AttachmentSummaryChecksumsResponse::AttachmentSummaryChecksumsResponse(
    int requestId, const QMap<qint64, QByteArray>& roomIdToChecksumMap)
    : Response(NetworkMessageType::AttachmentSummaryChecksumsResponse, requestId, ResponseError())
    , m_roomIdToChecksumMap(roomIdToChecksumMap)
{ }

AttachmentSummaryChecksumsResponse::~AttachmentSummaryChecksumsResponse() = default;

ArgList AttachmentSummaryChecksumsResponse::toArgs() const
{
    return client_server_protocol_impl::EntitySyncArgs::summaryChecksumsResponse(
        requestId(), m_roomIdToChecksumMap);
}

QString AttachmentSummaryChecksumsResponse::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), Response::toString());
    // The checksums are byte arrays in a map, so a helper has to turn them into one text before
    // they can be appended.
    helper.append(QStringLiteral("m_roomIdToChecksumMap"),
        client_server_protocol_impl::EntitySyncArgs::checksumsText(m_roomIdToChecksumMap));
    return helper.toString();
}

AttachmentSummaryChecksumsResponse AttachmentSummaryChecksumsResponse::fromArgs(const ArgList& args)
{
    qint32 requestId = 0;
    QMap<qint64, QByteArray> roomIdToChecksumMap;
    // The map reaches the response only after a read that succeeded; entries filled in before a
    // failure are discarded.
    if (!client_server_protocol_impl::EntitySyncArgs::readSummaryChecksumsResponse(
            args, &requestId, &roomIdToChecksumMap)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return AttachmentSummaryChecksumsResponse();
    }
    return AttachmentSummaryChecksumsResponse(requestId, roomIdToChecksumMap);
}

} // namespace client_server_protocol
