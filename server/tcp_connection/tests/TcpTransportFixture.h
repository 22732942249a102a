#pragma once

#include "server/tcp_connection/src/TcpConnection.h"
#include "server/tcp_connection/src/TcpConnectionPool.h"
#include "server/tcp_connection/tests/TestProtocolClient.h"

#include <gtest/gtest.h>

#include <QList>
#include <QPointer>
#include <QSharedPointer>

#include <memory>

class TcpListener;

namespace tcp_connection_test {

/// A real TLS listener on 127.0.0.1 (any free port) handing its data-frame sockets to a
/// TcpConnectionPool, as the server does, and a record of every message the pool published.
class TcpTransportFixture : public ::testing::Test
{
protected:
    struct Received
    {
        QSharedPointer<client_server_protocol::NetworkMessage> message;
        QPointer<TcpConnection> connection;
    };

    void SetUp() override;
    void TearDown() override;

    /// A client whose TLS handshake is done. Its server-side connection appears once its first
    /// frame has arrived (the listener hands a socket over only then): see connectionOf().
    std::unique_ptr<TestProtocolClient> connectClient();
    /// Sends a ping on the client and returns the server-side connection it arrived on (null,
    /// after a test failure, when it does not arrive).
    TcpConnection* connectionOf(TestProtocolClient* client);
    /// The pool's connection of the most recently connected client.
    TcpConnection* lastConnection() const { return m_lastConnection; }
    bool waitForReceivedCount(int count, int timeoutMs = 10000);
    /// The request ids of the received pings, in arrival order.
    QList<int> receivedPingIds() const;

    quint16 m_port = 0;
    TcpListener* m_listener = nullptr;
    TcpConnectionPool* m_pool = nullptr;
    QList<Received> m_received;
    QPointer<TcpConnection> m_lastConnection;
    int m_lastPingRequestId = 1000000;
};

} // namespace tcp_connection_test
