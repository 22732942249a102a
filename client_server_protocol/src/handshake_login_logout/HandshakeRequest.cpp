/*
 * Encodes the client's opening message as five elements and decodes it with a sequential reader
 * that also accepts shorter lists. Compression support has no field of its own; it is derived from
 * the set of message types the client lists.
 */
#include "client_server_protocol/src/handshake_login_logout/HandshakeRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

HandshakeRequest::HandshakeRequest()
    : Request(NetworkMessageType::HandshakeRequest)
    , m_clientProtocolVersion(0)
{ }

HandshakeRequest::HandshakeRequest(int requestId, int clientProtocolVersion,
    const HostPort& orlimoServerHostPort,
    const FlatSet<short>& networkMessageTypesSupportedByClient)
    : Request(NetworkMessageType::HandshakeRequest, requestId)
    , m_clientProtocolVersion(clientProtocolVersion)
    , m_orlimoServerHostPort(orlimoServerHostPort)
    , m_networkMessageTypesSupportedByClient(networkMessageTypesSupportedByClient)
{ }

ArgList HandshakeRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt32(m_clientProtocolVersion);
    args.appendString(m_orlimoServerHostPort.m_host);
    args.appendUInt16(m_orlimoServerHostPort.m_port);
    args.appendInt16List(m_networkMessageTypesSupportedByClient.list());
    return args;
}

HandshakeRequest HandshakeRequest::fromArgs(const ArgList& args)
{
    // Each next call takes the following element, so the reads must keep the append order of
    // toArgs.
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const qint32 clientProtocolVersion = reader.nextInt32();
    QString host;
    quint16 port = 0;
    QList<qint16> types;
    // Two elements leave the host empty, the port 0 and the type set empty; four add the address;
    // five add the types. The type list is looked for only after the address, so it cannot be sent
    // without one.
    if (reader.hasNext()) {
        host = reader.nextString();
        port = reader.nextUInt16();
        if (reader.hasNext())
            types = reader.nextInt16List();
    }
    // One check covers all the reads above, so it has to stand before their values are used.
    if (reader.hasError()) {
        qCritical() << reader.errorText();
        return HandshakeRequest();
    }
    return HandshakeRequest(
        requestId, clientProtocolVersion, HostPort(host, port), FlatSet<short>(types));
}

QString HandshakeRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("requestId()"), requestId());
    helper.append(QStringLiteral("m_clientProtocolVersion"), m_clientProtocolVersion);
    helper.append(
        QStringLiteral("m_orlimoServerHostPort.toString()"), m_orlimoServerHostPort.toString());
    helper.append(QStringLiteral("m_networkMessageTypesSupportedByClient"),
        m_networkMessageTypesSupportedByClient);
    return helper.toString();
}

// The mark is a message type used as a capability flag. A client that sent no type list has an
// empty set, so the answer is false. The set stores short values, hence the cast; 0x7F00 is 32512
// and fits.
bool HandshakeRequest::isCompressionSupportedByClient() const
{
    return m_networkMessageTypesSupportedByClient.contains(
        static_cast<short>(NetworkMessageType::NetworkMessageWithCompressedArgsDataMark));
}

} // namespace client_server_protocol
