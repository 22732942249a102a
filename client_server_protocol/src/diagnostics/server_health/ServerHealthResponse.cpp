/*
 * Packs a health sample and the server's own figures into an eight-element list and rebuilds them
 * from it. The sample travels as one byte array made by ServerHealthSerializer, the rest as plain
 * elements. Decoding has two stages: the elements are read by index and type, then the byte array
 * is turned back into a sample. A failure in either stage is logged and gives the
 * default-constructed response. The indexes in fromArgs mirror the append order in toArgs, so the
 * two must change together.
 */
#include "client_server_protocol/src/diagnostics/server_health/ServerHealthResponse.h"

#include "client_server_protocol/src/impl/ServerHealthSerializer.h"
#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

using client_server_protocol_impl::ServerHealthSerializer;

namespace client_server_protocol {

// The numbers are set explicitly because built-in types would otherwise stay indeterminate; the
// sample and the version string use their own default constructors.
ServerHealthResponse::ServerHealthResponse()
    : Response(NetworkMessageType::ServerHealthResponse)
    , m_orlimoServerMinProtocolVersion(0)
    , m_orlimoServerMaxProtocolVersion(0)
    , m_orlimoServerUptimeInMillis(0)
    , m_numberOfTcpConnections(0)
    , m_numberOfUserSessions(0)
{ }

ServerHealthResponse::ServerHealthResponse(int requestId,
    const OrlimoServerHealth& orlimoServerHealth, const QString& orlimoServerVersion,
    short minProtocolVersion, short maxProtocolVersion, qint64 uptimeInMillis,
    int numberOfTcpConnections, int numberOfUserSessions)
    : Response(NetworkMessageType::ServerHealthResponse, requestId, ResponseError())
    , m_orlimoServerHealth(orlimoServerHealth)
    , m_orlimoServerVersion(orlimoServerVersion)
    , m_orlimoServerMinProtocolVersion(minProtocolVersion)
    , m_orlimoServerMaxProtocolVersion(maxProtocolVersion)
    , m_orlimoServerUptimeInMillis(uptimeInMillis)
    , m_numberOfTcpConnections(numberOfTcpConnections)
    , m_numberOfUserSessions(numberOfUserSessions)
{ }

ArgList ServerHealthResponse::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    // If these bytes yield a null sample on the other side, fromArgs drops the whole message,
    // version and counts included.
    args.appendByteArray(ServerHealthSerializer::toByteArray(m_orlimoServerHealth));
    args.appendString(m_orlimoServerVersion);
    args.appendInt16(m_orlimoServerMinProtocolVersion);
    args.appendInt16(m_orlimoServerMaxProtocolVersion);
    args.appendInt64(m_orlimoServerUptimeInMillis);
    args.appendInt32(m_numberOfTcpConnections);
    args.appendInt32(m_numberOfUserSessions);
    return args;
}

ServerHealthResponse ServerHealthResponse::fromArgs(const ArgList& args)
{
    qint32 requestId = 0;
    QByteArray serializedHealth;
    QString orlimoServerVersion;
    qint16 minProtocolVersion = 0;
    qint16 maxProtocolVersion = 0;
    qint64 uptimeInMillis = 0;
    qint32 numberOfTcpConnections = 0;
    qint32 numberOfUserSessions = 0;
    // The first five elements are mandatory. The chain stops at the first one that cannot be read,
    // so later variables may still hold their initial values; none is used unless ok is true.
    bool ok = args.getInt32(0, &requestId) && args.getByteArray(1, &serializedHealth)
        && args.getString(2, &orlimoServerVersion) && args.getInt16(3, &minProtocolVersion)
        && args.getInt16(4, &maxProtocolVersion);
    // With five valid elements the last three values stay 0 and decoding succeeds. The same holds
    // for six elements: the uptime at index 5 is then ignored. With eight, an unreadable value at
    // index 6 fails the message. Testing for at least 8 lets longer lists through, their extra
    // elements unread.
    if (ok && args.size() >= 8)
        ok = args.getInt64(5, &uptimeInMillis) && args.getInt32(6, &numberOfTcpConnections)
            && args.getInt32(7, &numberOfUserSessions);
    if (!ok) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return ServerHealthResponse();
    }
    OrlimoServerHealth orlimoServerHealth;
    ServerHealthSerializer::fromByteArray(serializedHealth, &orlimoServerHealth);
    // The serializer's outcome is judged by the state of the sample, so this check must come
    // before the response is built.
    if (orlimoServerHealth.isNull()) {
        qCritical() << "Cannot create ChatServerHealth from QByteArray";
        return ServerHealthResponse();
    }
    return ServerHealthResponse(requestId, orlimoServerHealth, orlimoServerVersion,
        minProtocolVersion, maxProtocolVersion, uptimeInMillis, numberOfTcpConnections,
        numberOfUserSessions);
}

QString ServerHealthResponse::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), Response::toString());
    helper.append(
        QStringLiteral("m_orlimoServerHealth.toString()"), m_orlimoServerHealth.toString());
    helper.append(QStringLiteral("m_orlimoServerVersion"), m_orlimoServerVersion);
    helper.append(
        QStringLiteral("m_orlimoServerMinProtocolVersion"), m_orlimoServerMinProtocolVersion);
    helper.append(
        QStringLiteral("m_orlimoServerMaxProtocolVersion"), m_orlimoServerMaxProtocolVersion);
    helper.append(QStringLiteral("m_orlimoServerUptimeInMillis"), m_orlimoServerUptimeInMillis);
    helper.append(QStringLiteral("m_numberOfTcpConnections"), m_numberOfTcpConnections);
    helper.append(QStringLiteral("m_numberOfUserSessions"), m_numberOfUserSessions);
    return helper.toString();
}

} // namespace client_server_protocol
