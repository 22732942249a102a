/*
 * Runs the life of one request handler: init() sets its identity, startAndDeleteLater() produces
 * an answer, and finalize() hands that over, announces the end and schedules the deletion. The
 * m_isFinalized flag ties the ending paths together, so that finalized() is emitted at most once.
 * Sessions and connections are kept as ids and looked up on each use, because either may go while
 * a handler waits.
 */
#include "network_message_processor/src/RequestHandler.h"

#include "client_server_protocol/src/core/Response.h"
#include "server/src/OrlimoServer.h"
#include "server/src/UserSessionPool.h"
#include "server/tcp_connection/src/TcpConnection.h"
#include "server/tcp_connection/src/TcpConnectionPool.h"

#include <QMetaMethod>
#include <QString>

RequestHandler::RequestHandler() = default;

RequestHandler::~RequestHandler() = default;

void RequestHandler::init(qint64 userId, OrlimoServer* server, const QByteArray& connectionId,
    const QByteArray& userSessionId)
{
    m_userId = userId;
    m_server = server;
    m_connectionId = connectionId;
    m_userSessionId = userSessionId;
}

UserSession* RequestHandler::findRequesterSession() const
{
    if (m_userSessionId.isEmpty() || !m_server) {
        return nullptr;
    }
    return m_server->userSessionPool()->findUserSessionByUserSessionId(m_userSessionId);
}

TcpConnection* RequestHandler::findRequesterConnection() const
{
    if (m_connectionId.isEmpty() || !m_server) {
        return nullptr;
    }
    return m_server->tcpConnectionPool()->findConnectionByConnectionId(
        QString::fromUtf8(m_connectionId));
}

// The connection is looked up per call, so a handler sending several messages over time stops
// reaching the client once it has gone.
void RequestHandler::sendToRequester(const client_server_protocol::NetworkMessage& message) const
{
    if (TcpConnection* connection = findRequesterConnection()) {
        connection->sendToClient(message);
    }
}

void RequestHandler::startAndDeleteLater() { finalize(handle()); }

client_server_protocol::Response* RequestHandler::handle()
{
    qCritical() << "Not implemented";
    return nullptr;
}

void RequestHandler::finalize(client_server_protocol::Response* response)
{
    // A second answer would reach the client as a duplicate and the deferred deletion is already
    // scheduled: the first answer stands, the late one is released here.
    if (m_isFinalized) {
        qCritical() << "finalize called twice";
        delete response;
        return;
    }
    // Set before any signal goes out: a slot that calls finalize() again meets the guard above,
    // and isHoldingConnection() is already false for the listeners.
    m_isFinalized = true;
    if (response) {
        // Nobody listening (the connection closed meanwhile) would leave the response unowned.
        if (isSignalConnected(QMetaMethod::fromSignal(&RequestHandler::responseCreated))) {
            emit responseCreated(response);
        } else {
            delete response;
        }
    } else {
        qCritical() << "response == nullptr";
    }
    // Emitted after the response, also when that is null: the processor then releases the requests
    // waiting behind this one, which keeps the answers in order.
    emit finalized();
    deleteLater();
}

void RequestHandler::endWhenRequesterGoes()
{
    TcpConnection* connection = findRequesterConnection();
    if (!connection)
        return;
    connect(connection, &TcpConnection::isAboutToBeDestroyed, this, [this] {
        if (!m_isFinalized)
            deleteLater();
    });
}

void RequestHandler::finalizeByClosing()
{
    if (m_isFinalized) {
        qCritical() << "finalize called twice";
        return;
    }
    const auto end = [this] {
        // finalize() may have run while the connection was still flushing; the flag stays false
        // until this point, so the check prevents a second finalized().
        if (m_isFinalized)
            return;
        m_isFinalized = true;
        emit finalized();
        deleteLater();
    };
    TcpConnection* connection = findRequesterConnection();
    if (!connection) {
        end();
        return;
    }
    // Until then the requests held behind this one are not handled: their answers could no
    // longer reach the client.
    connect(connection, &TcpConnection::isAboutToBeDestroyed, this, end);
    // Called after connecting, so that a connection which goes at once is still noticed.
    connection->closeAfterFlush();
}
