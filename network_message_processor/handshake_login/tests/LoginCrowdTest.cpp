// Clients behind one address (an office behind one NAT address, every client reconnecting after
// a restart) log in all at once: each is let in through every bound before login.

#include "client_server_protocol/src/handshake_login_logout/HandshakeRequest.h"
#include "client_server_protocol/src/handshake_login_logout/LoginRequest.h"
#include "client_server_protocol/src/handshake_login_logout/LoginResponse.h"
#include "network_message_processor/handshake_login/tests/LoginServerFixture.h"
#include "serialization/src/FlatSet.h"
#include "test_support/src/WaitUntil.h"

#include <QHostAddress>

#include <algorithm>
#include <memory>
#include <vector>

namespace handshake_login_test {
namespace {

using namespace client_server_protocol;

class LoginCrowdTest : public LoginServerFixture
{
};

TEST_F(LoginCrowdTest, TwoHundredSimultaneousLoginsFromOneAddressAllSucceed)
{
    constexpr int Crowd = 200;
    const QString password = QStringLiteral("Crowd-Password-1");
    addUserWithPassword(QStringLiteral("crowd"), password);
    FlatSet<short> types;
    types.insert(short(NetworkMessageType::HandshakeResponse));
    types.insert(short(NetworkMessageType::LoginResponse));
    std::vector<std::unique_ptr<TestProtocolClient>> clients;
    for (int i = 0; i < Crowd; ++i) {
        TestProtocolClient* client
            = clients.emplace_back(std::make_unique<TestProtocolClient>()).get();
        // As a client does: its handshake and its login as soon as TLS is up.
        QObject::connect(client->socket(), &QSslSocket::encrypted, [this, client, types, password] {
            client->send(HandshakeRequest(
                nextRequestId(), 21, HostPort(QStringLiteral("127.0.0.1"), m_port), types));
            client->send(LoginRequest(nextRequestId(), QStringLiteral("crowd"), password,
                ClientType::Windows, QString(), true));
        });
        client->startConnectFrom(QHostAddress(QStringLiteral("127.0.0.1")), m_port);
    }
    int succeeded = 0;
    int closed = 0;
    for (const auto& client : clients) {
        const auto response
            = client->waitFor<LoginResponse>(NetworkMessageType::LoginResponse, 60000);
        if (response && response->status() == LoginResponseStatus::Success)
            ++succeeded;
        if (client->wasDisconnected())
            ++closed;
    }
    EXPECT_EQ(succeeded, Crowd);
    EXPECT_EQ(closed, 0);
    RecordProperty("succeeded", succeeded);
}

} // namespace
} // namespace handshake_login_test
