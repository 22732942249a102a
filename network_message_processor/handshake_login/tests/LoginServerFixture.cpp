/*
 * Takes a test client through handshake and login against a server whose received messages are
 * passed to a NetworkMessageProcessor. SetUp adds the processor once the base fixture has made the
 * server, and the helpers build on one another: connectAndLogin goes through connectAndHandshake,
 * which uses handshake. Requests draw their ids from one shared counter, and a helper that sends
 * one waits for an answer of the matching type. A missing answer is recorded as a non-fatal
 * failure and the client is still returned.
 */
#include "network_message_processor/handshake_login/tests/LoginServerFixture.h"

#include "client_server_protocol/src/core/NetworkMessageType.h"
#include "client_server_protocol/src/handshake_login_logout/HandshakeRequest.h"
#include "client_server_protocol/src/handshake_login_logout/LoginRequest.h"
#include "foundation/misc/src/HostPort.h"
#include "model/users_rooms/src/User.h"
#include "model/users_rooms/src/UserProperties.h"
#include "network_message_processor/src/NetworkMessageProcessor.h"
#include "serialization/src/FlatSet.h"
#include "server/tcp_connection/src/TcpConnection.h"

namespace handshake_login_test {

using namespace client_server_protocol;

void LoginServerFixture::SetUp()
{
    SessionsServerFixture::SetUp();
    // A fatal assertion in the base SetUp leaves only that function, so without this check the
    // processor would be built on a server that may not exist.
    if (HasFatalFailure()) {
        return;
    }
    // A child of the server: it goes with it in the base fixture's TearDown.
    m_processor = new NetworkMessageProcessor(m_server, m_server);
    QObject::connect(m_server, &OrlimoServer::networkMessage, m_processor,
        &NetworkMessageProcessor::onNetworkMessage);
}

qint64 LoginServerFixture::addUserWithPassword(
    const QString& userName, const QString& password, bool isAdmin, UserStatus status)
{
    const qint64 userId = engine()->userEngine()->nextUserId();
    engine()->userEngine()->createUser(User(userId, userName, User::passwordHash(password), status,
        isAdmin, UserProperties(), 1000, 2000));
    // EXPECT rather than ASSERT, because GoogleTest's fatal assertions cannot be used in a
    // function that returns a value.
    EXPECT_FALSE(engine()->userEngine()->findUserByUserId(userId).isNull());
    return userId;
}

QSharedPointer<HandshakeResponse> LoginServerFixture::handshake(
    const Client& client, int version, bool isCompressionSupported)
{
    return handshake(*client.client, version, isCompressionSupported);
}

QSharedPointer<HandshakeResponse> LoginServerFixture::handshake(
    TestProtocolClient& client, int version, bool isCompressionSupported)
{
    FlatSet<short> types;
    types.insert(short(NetworkMessageType::HandshakeResponse));
    types.insert(short(NetworkMessageType::LoginResponse));
    // Compression has no flag of its own in the request; it is asked for by one more entry in this
    // list.
    if (isCompressionSupported) {
        types.insert(short(NetworkMessageType::NetworkMessageWithCompressedArgsDataMark));
    }
    client.send(HandshakeRequest(
        nextRequestId(), version, HostPort(QStringLiteral("127.0.0.1"), m_port), types));
    return client.waitFor<HandshakeResponse>(NetworkMessageType::HandshakeResponse);
}

QSharedPointer<LoginResponse> LoginServerFixture::login(const Client& client,
    const QString& userName, const QString& password, ClientType clientType,
    const QString& clientDeviceToken)
{
    client.client->send(
        LoginRequest(nextRequestId(), userName, password, clientType, clientDeviceToken, true));
    // A directory login may take several exchanges with the directory server.
    return client.client->waitFor<LoginResponse>(NetworkMessageType::LoginResponse, 20000);
}

LoginServerFixture::Client LoginServerFixture::connectAndHandshake()
{
    Client client = connectClient();
    // The caller gets the client with its null connection and has to test for that before using
    // it.
    if (client.connection.isNull()) {
        return client;
    }
    const auto response = handshake(client);
    EXPECT_FALSE(response.isNull()) << "no handshake answer";
    return client;
}

LoginServerFixture::Client LoginServerFixture::connectAndLogin(const QString& userName,
    const QString& password, ClientType clientType, const QString& clientDeviceToken)
{
    Client client = connectAndHandshake();
    if (client.connection.isNull()) {
        return client;
    }
    const auto response = login(client, userName, password, clientType, clientDeviceToken);
    EXPECT_FALSE(response.isNull()) << "no login answer";
    // The expectation above does not stop the function, so a null answer must be kept from being
    // dereferenced.
    if (response) {
        EXPECT_EQ(response->status(), LoginResponseStatus::Success)
            << response->status().name().toStdString();
    }
    return client;
}

} // namespace handshake_login_test
