#include "client_server_protocol/src/text_message/sync/TextMessageSummaryChecksumsResponse.h"

#include "client_server_protocol/src/impl/NetworkMessageUtil.h"
#include "foundation/prime/src/StringUtil.h"
#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"

#include <QDebug>
#include <QStringList>

namespace {

// "{roomId:checksum, ...}" with the checksums in lower-case hexadecimal.
QString checksumMapText(const QMap<qint64, QByteArray>& map)
{
    QStringList entries;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        entries.append(
            QString::number(it.key()) + QLatin1Char(':') + QString::fromLatin1(it.value().toHex()));
    return QLatin1Char('{') + entries.join(QStringLiteral(", ")) + QLatin1Char('}');
}

} // namespace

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
    ArgList args;
    args.appendInt32(requestId());
    args.appendByteArray(
        client_server_protocol_impl::NetworkMessageUtil::toByteArray(m_roomIdToChecksumMap));
    return args;
}

QString TextMessageSummaryChecksumsResponse::toString() const
{
    ToStringHelper helper(
        StringUtil::shortClassNameFromFullMethodName(QString::fromUtf8(Q_FUNC_INFO)),
        Response::toString());
    helper.append(QStringLiteral("m_roomIdToChecksumMap"), checksumMapText(m_roomIdToChecksumMap));
    return helper.toString();
}

TextMessageSummaryChecksumsResponse TextMessageSummaryChecksumsResponse::fromArgs(
    const ArgList& args)
{
    qint32 requestId = 0;
    QByteArray roomIdToChecksumMapValue;
    if (!args.getInt32(0, &requestId) || !args.getByteArray(1, &roomIdToChecksumMapValue)) {
        qCritical() << "Wrong args:" << args.toString();
        return TextMessageSummaryChecksumsResponse();
    }
    QMap<qint64, QByteArray> roomIdToChecksumMap;
    if (!client_server_protocol_impl::NetworkMessageUtil::fromByteArray(
            roomIdToChecksumMapValue, &roomIdToChecksumMap)) {
        qCritical() << "Wrong args:" << args.toString();
        return TextMessageSummaryChecksumsResponse();
    }
    return TextMessageSummaryChecksumsResponse(requestId, roomIdToChecksumMap);
}

} // namespace client_server_protocol
