/*
 * Encodes the server's handshake answer as eight elements and decodes it with a sequential reader.
 * The error is part of the message here, sent as a byte array ahead of the protocol versions. The
 * first six elements are required; the server id and the type list may be absent. Decoding also
 * normalises the redirect address, so redirectHostPort() on a decoded response holds either a host
 * with a non-zero port or the default HostPort.
 */
#include "client_server_protocol/src/handshake_login_logout/HandshakeResponse.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

HandshakeResponse::HandshakeResponse()
    : Response(NetworkMessageType::HandshakeResponse)
    , m_minProtocolVersionSupportedByServer(0)
    , m_maxProtocolVersionSupportedByServer(0)
{ }

HandshakeResponse::HandshakeResponse(int requestId, const ResponseError& error,
    short minProtocolVersion, short maxProtocolVersion, const HostPort& redirectHostPort,
    const QByteArray& serverId, const FlatSet<short>& networkMessageTypesSupportedByServer)
    : Response(NetworkMessageType::HandshakeResponse, requestId, error)
    , m_minProtocolVersionSupportedByServer(minProtocolVersion)
    , m_maxProtocolVersionSupportedByServer(maxProtocolVersion)
    , m_redirectHostPort(redirectHostPort)
    , m_serverId(serverId)
    , m_networkMessageTypesSupportedByServer(networkMessageTypesSupportedByServer)
{ }

HandshakeResponse::HandshakeResponse(int requestId, const ResponseError& error)
    : Response(NetworkMessageType::HandshakeResponse, requestId, error)
    , m_minProtocolVersionSupportedByServer(0)
    , m_maxProtocolVersionSupportedByServer(0)
{ }

ArgList HandshakeResponse::toArgs() const
{
    // All eight elements are written even for a response built from an error alone. The layout
    // stays the same, and the receiver sees versions 0 and an empty server id beside the error.
    ArgList args;
    args.appendInt32(requestId());
    args.appendByteArray(error().toByteArray());
    args.appendInt16(m_minProtocolVersionSupportedByServer);
    args.appendInt16(m_maxProtocolVersionSupportedByServer);
    args.appendString(m_redirectHostPort.m_host);
    args.appendUInt16(m_redirectHostPort.m_port);
    args.appendByteArray(m_serverId);
    args.appendInt16List(m_networkMessageTypesSupportedByServer.list());
    return args;
}

HandshakeResponse HandshakeResponse::fromArgs(const ArgList& args)
{
    // The reads follow the append order of toArgs; swapping the two int16 reads would exchange the
    // minimum and maximum version without a type error.
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const QByteArray serializedError = reader.nextByteArray();
    const qint16 minProtocolVersion = reader.nextInt16();
    const qint16 maxProtocolVersion = reader.nextInt16();
    const QString host = reader.nextString();
    const quint16 port = reader.nextUInt16();
    QByteArray serverId;
    // The optional elements are tested one after the other. Six elements leave both empty, seven
    // give a server id without types, and types can arrive only behind a server id.
    if (reader.hasNext())
        serverId = reader.nextByteArray();
    QList<qint16> types;
    if (reader.hasNext())
        types = reader.nextInt16List();
    // Must precede the use of the values, since a failed read above does not stop the later ones.
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return HandshakeResponse();
    }
    // Only a usable address redirects; anything else means "stay here".
    const bool isRedirectValid = !host.trimmed().isEmpty() && port != 0;
    // A host of two spaces with port 4000, or a proper host with port 0, becomes the default
    // HostPort. Trimming serves only the test; an accepted host is stored as received.
    return HandshakeResponse(requestId, ResponseError::fromByteArray(serializedError),
        minProtocolVersion, maxProtocolVersion, isRedirectValid ? HostPort(host, port) : HostPort(),
        serverId, FlatSet<short>(types));
}

QString HandshakeResponse::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), Response::toString());
    helper.append(QStringLiteral("m_minProtocolVersionSupportedByServer"),
        m_minProtocolVersionSupportedByServer);
    helper.append(QStringLiteral("m_maxProtocolVersionSupportedByServer"),
        m_maxProtocolVersionSupportedByServer);
    helper.append(QStringLiteral("m_redirectHostPort.toString()"), m_redirectHostPort.toString());
    helper.append(QStringLiteral("m_serverId"), m_serverId);
    helper.append(QStringLiteral("m_networkMessageTypesSupportedByServer"),
        m_networkMessageTypesSupportedByServer);
    return helper.toString();
}

} // namespace client_server_protocol
