#include "server/tcp_connection/src/TcpConnectionList.h"

#include "client_server_protocol/src/core/NetworkMessage.h"
#include "server/tcp_connection/src/TcpConnection.h"

#include <QDebug>
#include <QSet>

namespace {

const char kNullEntryText[] = "The nullptr encountered while a Connection* expected.";

} // namespace

TcpConnectionList::TcpConnectionList(const QList<TcpConnection*>& connections)
    : QList<TcpConnection*>(connections)
{ }

TcpConnectionList TcpConnectionList::allByClientProtocolVersionRange(qint16 min, qint16 max) const
{
    TcpConnectionList result;
    // A set of what the result holds keeps large fan-outs linear. A repeat of an entry left out
    // by its version is left out again without a word: only a repeat that would reach a
    // connection twice is worth a report.
    QSet<const TcpConnection*> inResult;
    inResult.reserve(size());
    for (TcpConnection* connection : *this) {
        if (!connection) {
            qCritical() << kNullEntryText;
            continue;
        }
        if (inResult.contains(connection)) {
            qCritical() << "Duplicate connection encountered. Ignored.";
            continue;
        }
        const qint32 version = connection->clientProtocolVersion();
        if (version >= qint32(min) && version <= qint32(max)) {
            result.append(connection);
            inResult.insert(connection);
        }
    }
    return result;
}

void TcpConnectionList::sendToAll(const client_server_protocol::NetworkMessage& message) const
{
    TcpConnection::sendToEach(allByClientProtocolVersionRange(0, 0x7FFF), message);
}

void TcpConnectionList::removeAllByUserSessionId(const QByteArray& userSessionId)
{
    removeIf([&userSessionId](TcpConnection* connection) {
        if (!connection) {
            qCritical() << kNullEntryText;
            return true;
        }
        return connection->userSessionId() == userSessionId;
    });
}
