/*
 * Carries one checksum per room as a map from room id to bytes. EntitySyncArgs handles the wire
 * form and also the readable form of the map, so this class does not interpret the checksum bytes.
 * Input that does not read is logged and gives a default-constructed response with an empty map.
 */
#include "client_server_protocol/src/text_message/sync/TextMessageSummaryChecksumsResponse.h"

#include "client_server_protocol/src/impl/EntitySyncArgs.h"
#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"

#include <QDebug>

namespace client_server_protocol {

TextMessageSummaryChecksumsResponse::TextMessageSummaryChecksumsResponse()
    : Response(NetworkMessageType::TextMessageSummaryChecksumsResponse)
{ }

TextMessageSummaryChecksumsResponse::TextMessageSummaryChecksumsResponse(
    int requestId, const QMap<qint64, QByteArray>& roomIdToChecksumMap)
    : Response(NetworkMessageType::TextMessageSummaryChecksumsResponse, requestId, ResponseError())
    , m_roomIdToChecksumMap(roomIdToChecksumMap)
{ }

TextMessageSummaryChecksumsResponse::~TextMessageSummaryChecksumsResponse() = default;

ArgList TextMessageSummaryChecksumsResponse::toArgs() const
{
    return client_server_protocol_impl::EntitySyncArgs::summaryChecksumsResponse(
        requestId(), m_roomIdToChecksumMap);
}

QString TextMessageSummaryChecksumsResponse::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), Response::toString());
    // The values are QByteArray, so checksumsText makes the text instead of the map being appended
    // directly.
    helper.append(QStringLiteral("m_roomIdToChecksumMap"),
        client_server_protocol_impl::EntitySyncArgs::checksumsText(m_roomIdToChecksumMap));
    return helper.toString();
}

TextMessageSummaryChecksumsResponse TextMessageSummaryChecksumsResponse::fromArgs(
    const ArgList& args)
{
    qint32 requestId = 0;
    QMap<qint64, QByteArray> roomIdToChecksumMap;
    // An empty map after a failure looks the same as an answer without rooms, so the map alone
    // does not tell a caller that reading failed.
    if (!client_server_protocol_impl::EntitySyncArgs::readSummaryChecksumsResponse(
            args, &requestId, &roomIdToChecksumMap)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return TextMessageSummaryChecksumsResponse();
    }
    return TextMessageSummaryChecksumsResponse(requestId, roomIdToChecksumMap);
}

} // namespace client_server_protocol
