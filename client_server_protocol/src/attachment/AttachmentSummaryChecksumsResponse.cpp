#include "client_server_protocol/src/attachment/AttachmentSummaryChecksumsResponse.h"

#include "client_server_protocol/src/impl/NetworkMessageUtil.h"
#include "foundation/prime/src/StringUtil.h"
#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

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

AttachmentSummaryChecksumsResponse::AttachmentSummaryChecksumsResponse()
    : Response(NetworkMessageType::AttachmentSummaryChecksumsResponse)
{ }

AttachmentSummaryChecksumsResponse::AttachmentSummaryChecksumsResponse(
    int requestId, const QMap<qint64, QByteArray>& roomIdToChecksumMap)
    : Response(NetworkMessageType::AttachmentSummaryChecksumsResponse, requestId, ResponseError())
    , m_roomIdToChecksumMap(roomIdToChecksumMap)
{ }

AttachmentSummaryChecksumsResponse::~AttachmentSummaryChecksumsResponse() = default;

ArgList AttachmentSummaryChecksumsResponse::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendByteArray(
        client_server_protocol_impl::NetworkMessageUtil::toByteArray(m_roomIdToChecksumMap));
    return args;
}

QString AttachmentSummaryChecksumsResponse::toString() const
{
    ToStringHelper helper(
        StringUtil::shortClassNameFromFullMethodName(QString::fromUtf8(Q_FUNC_INFO)),
        Response::toString());
    helper.append(QStringLiteral("m_roomIdToChecksumMap"), checksumMapText(m_roomIdToChecksumMap));
    return helper.toString();
}

AttachmentSummaryChecksumsResponse AttachmentSummaryChecksumsResponse::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const QByteArray roomIdToChecksumMapValue = reader.nextByteArray();
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toString();
        return AttachmentSummaryChecksumsResponse();
    }
    QMap<qint64, QByteArray> roomIdToChecksumMap;
    if (!client_server_protocol_impl::NetworkMessageUtil::fromByteArray(
            roomIdToChecksumMapValue, &roomIdToChecksumMap)) {
        qCritical() << "Wrong args:" << args.toString();
        return AttachmentSummaryChecksumsResponse();
    }
    return AttachmentSummaryChecksumsResponse(requestId, roomIdToChecksumMap);
}

} // namespace client_server_protocol
