/*
 * Builds the scene that the room tests start from and gives them ways to probe it. Set-up makes
 * the users, then the room that needs their ids, then the logged-in clients; it drains the notices
 * this caused and only then starts recording engine events. A test can afterwards look at resync
 * notices per client, or run a request handler directly in the event loop and take over its
 * answer.
 */
#include "network_message_processor/rooms/tests/RoomsServerFixture.h"

#include "client_server_protocol/src/DataSyncRequiredEvent.h"
#include "engine/src/EngineEvent.h"
#include "network_message_processor/src/RequestHandler.h"
#include "network_message_processor/src/impl/RequestHandlerFactory.h"
#include "server/src/DataSyncRequiredEventSender.h"

namespace rooms_test {

using namespace client_server_protocol;

void RoomsServerFixture::SetUp()
{
    ProcessorServerFixture::SetUp();
    m_alice = addUser(QStringLiteral("alice"));
    m_bob = addUser(QStringLiteral("bob"));
    m_carol = addUser(QStringLiteral("carol"));
    m_roomId = addPublicRoom({ m_alice, m_bob }, { m_alice });
    m_aliceClient = connectLoggedIn(m_alice);
    m_bobClient = connectLoggedIn(m_bob);
    m_carolClient = connectLoggedIn(m_carol);
    // The resync notices of the set-up itself go out after a quiet period; let them pass so
    // that every notice a test sees is caused by that test.
    spin(3 * DataSyncRequiredEventSender::ServiceDelayMillis);
    // The count is thrown away; the call is made for its marker, which ensures that notices sent
    // earlier have arrived before clearMessages drops them.
    for (const Client* client : { &m_aliceClient, &m_bobClient, &m_carolClient }) {
        countOfTypeUpToMarker(*client, NetworkMessageType::DataSyncRequiredEvent);
        client->client->clearMessages();
    }
    // Connected last, so that making the users and the room leaves no entries in the list. With
    // the server as context object, the connection ends when the server goes.
    QObject::connect(engine(), &Engine::engineEvent, server(),
        [this](const EngineEvent& event) { m_engineEvents.append(event.type()); });
}

void RoomsServerFixture::TearDown()
{
    // Assigning an empty Client gives up each connection while the base class still has its
    // server, so the base tear-down has to stay last.
    m_aliceClient = Client();
    m_bobClient = Client();
    m_carolClient = Client();
    ProcessorServerFixture::TearDown();
}

std::unique_ptr<Response> RoomsServerFixture::runHandler(
    const Request& request, qint64 requesterUserId)
{
    Response* answer = nullptr;
    int answers = 0;
    // A failed ASSERT_NE leaves only this lambda: the count then stays 0, the expectation below
    // fails too and the caller gets null.
    inEventLoop([&] {
        RequestHandler* handler
            = network_message_processor_impl::RequestHandlerFactory::tryCreateRequestHandler(
                request, requesterUserId, QByteArray(), server(), QByteArray());
        ASSERT_NE(handler, nullptr);
        // The slot writes to locals of runHandler, so the handler has to answer before inEventLoop
        // returns. It is connected before the start because a handler may answer during that call.
        QObject::connect(handler, &RequestHandler::responseCreated, [&](Response* response) {
            answer = response;
            ++answers;
        });
        handler->startAndDeleteLater();
    });
    EXPECT_EQ(answers, 1);
    // The caller becomes the owner of the response.
    return std::unique_ptr<Response>(answer);
}

bool RoomsServerFixture::resyncReaches(const Client& client)
{
    return !next<DataSyncRequiredEvent>(client, NetworkMessageType::DataSyncRequiredEvent).isNull();
}

int RoomsServerFixture::resyncCount(const Client& client)
{
    return countOfTypeUpToMarker(client, NetworkMessageType::DataSyncRequiredEvent);
}

} // namespace rooms_test
