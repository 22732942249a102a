/*
 * Turns a request that maps room ids to minimum text message ids into an ArgList and back. toArgs
 * flattens the map into one list of 64-bit integers and fromArgs rebuilds the map from it, so the
 * two must agree on element order and on the key-before-value layout. Input that does not fit this
 * layout is logged and yields a default-constructed request.
 */
#include "client_server_protocol/src/text_message/sync/TextMessageBundleRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>
#include <QStringList>

namespace {

// "[roomId=minTextMessageId, ...]" in ascending room id order.
QString bundleMapText(const QMap<qint64, qint64>& map)
{
    QStringList entries;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        entries.append(QString::number(it.key()) + QLatin1Char('=') + QString::number(it.value()));
    return QLatin1Char('[') + entries.join(QStringLiteral(", ")) + QLatin1Char(']');
}

} // namespace

namespace client_server_protocol {

TextMessageBundleRequest::TextMessageBundleRequest()
    : Request(NetworkMessageType::TextMessageBundleRequest)
{ }

TextMessageBundleRequest::TextMessageBundleRequest(
    int requestId, const QMap<qint64, qint64>& roomIdToMinTextMessageIdMap)
    : Request(NetworkMessageType::TextMessageBundleRequest, requestId)
    , m_roomIdToMinTextMessageIdMap(roomIdToMinTextMessageIdMap)
{ }

TextMessageBundleRequest::~TextMessageBundleRequest() = default;

ArgList TextMessageBundleRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    // Keys and values alternate: {5: 100, 9: 40} is sent as [5, 100, 9, 40]. An empty map gives an
    // empty list, which fromArgs accepts.
    QList<qint64> pairs;
    pairs.reserve(m_roomIdToMinTextMessageIdMap.size() * 2);
    for (auto it = m_roomIdToMinTextMessageIdMap.cbegin();
         it != m_roomIdToMinTextMessageIdMap.cend(); ++it) {
        pairs.append(it.key());
        pairs.append(it.value());
    }
    args.appendInt64List(pairs);
    return args;
}

QString TextMessageBundleRequest::toString() const
{
    // Q_FUNC_INFO expands to the signature of the enclosing function, so it has to stay in this
    // method for the class name to come from here.
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("requestId()"), requestId());
    helper.append(QStringLiteral("m_roomIdToMinTextMessageIdMap"),
        bundleMapText(m_roomIdToMinTextMessageIdMap));
    return helper.toString();
}

TextMessageBundleRequest TextMessageBundleRequest::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const QList<qint64> pairs = reader.nextInt64List();
    // An odd count means a key without its value: with [5, 100, 9] the loop below would ask for
    // index 3 of a three-element list.
    if (reader.hasError() || pairs.size() % 2 != 0) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return TextMessageBundleRequest();
    }
    // A room given twice keeps its later pair.
    QMap<qint64, qint64> roomIdToMinTextMessageIdMap;
    for (qsizetype i = 0; i < pairs.size(); i += 2)
        roomIdToMinTextMessageIdMap.insert(pairs.at(i), pairs.at(i + 1));
    return TextMessageBundleRequest(requestId, roomIdToMinTextMessageIdMap);
}

} // namespace client_server_protocol
