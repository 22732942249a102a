#pragma once

// A whole server over a real engine on a temporary database, listening for TLS on 127.0.0.1 at
// a free port, with helpers to connect real clients, find their server-side connections and
// bind them to sessions as a login would.

#include "engine/tests/UsersRoomsTestFixture.h"
#include "model/users_rooms/src/ClientType.h"
#include "server/src/OrlimoServer.h"
#include "server/tcp_connection/tests/TestProtocolClient.h"

#include <QList>
#include <QPointer>
#include <QSharedPointer>

#include <functional>
#include <memory>

class TcpConnection;
class UserSession;
class UserSessionPool;

namespace sessions_test {

class SessionsServerFixture : public engine_test::UsersRoomsTestFixture
{
protected:
    using TestProtocolClient = tcp_connection_test::TestProtocolClient;
    using NetworkMessageType = client_server_protocol::NetworkMessageType;

    /// One client with the server's half of its connection.
    struct Client
    {
        std::unique_ptr<TestProtocolClient> client;
        QPointer<TcpConnection> connection;
    };

    void SetUp() override;
    void TearDown() override;

    /// The configured time-outs of web and mobile sessions, in seconds.
    virtual int webApiSessionTimeoutInSeconds() const { return 1800; }
    virtual int mobileSessionTimeoutInSeconds() const { return 604800; }

    OrlimoServer* server() const { return m_server; }
    UserSessionPool* pool() const;

    /// A session with a fresh random id, made as the login does.
    UserSession* createSession(qint64 userId, ClientType clientType = ClientType::Windows,
        const QString& clientDeviceToken = QString());
    /// A connected client whose server-side connection is known (found by a ping).
    Client connectClient();
    /// A connected client whose connection is past its handshake and bound to the session.
    Client connectClientFor(UserSession* session);
    /// Binds as the login does: a negotiated protocol version, then the session id.
    static void bind(const Client& client, UserSession* session);

    /// Runs the call from the event loop, as request handlers run: deferred deletions it asks
    /// for happen on a later turn, as they do in the server.
    static void inEventLoop(const std::function<void()>& call);
    /// Spins the event loop for about the given time, letting the server work meanwhile.
    static void spin(int millis);
    /// Sends a marker down the connection and waits for it: everything the server sent to the
    /// client before has then arrived, so the count of a type is final up to this moment.
    static int countOfTypeUpToMarker(const Client& client, NetworkMessageType type);

    OrlimoServer* m_server = nullptr;
    quint16 m_port = 0;
    QList<QSharedPointer<client_server_protocol::NetworkMessage>> m_received;
    QList<QPointer<TcpConnection>> m_receivedOn;
    int m_lastPingRequestId = 0;
};

} // namespace sessions_test
