// The handler base on real connections of a real server, and the factory's two tables against
// the request types each form may serve.
#include "network_message_processor/src/RequestHandler.h"

#include "client_server_protocol/src/ServerErrorEvent.h"
#include "client_server_protocol/src/core/Request.h"
#include "client_server_protocol/src/core/Response.h"
#include "client_server_protocol/src/room/DeleteRoomRequest.h"
#include "network_message_processor/src/impl/RequestHandlerFactory.h"
#include "network_message_processor/tests/MessageOfEveryType.h"
#include "network_message_processor/tests/ProcessorServerFixture.h"
#include "server/src/UserSession.h"
#include "server/tcp_connection/src/TcpConnection.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"
#include "test_support/src/WaitUntil.h"

#include <QPointer>
#include <QSet>
#include <QSignalSpy>

#include <memory>

using namespace client_server_protocol;
using network_message_processor_impl::RequestHandlerFactory;

namespace network_message_processor_test {

namespace {

int g_liveResponses = 0;

// A response that counts its instances, to see who releases it.
class CountedResponse : public DeleteRoomResponse
{
public:
    explicit CountedResponse(int requestId)
        : DeleteRoomResponse(requestId, ResponseError())
    {
        ++g_liveResponses;
    }
    ~CountedResponse() override { --g_liveResponses; }
};

class EchoRequestHandler : public RequestHandler
{
public:
    explicit EchoRequestHandler(const DeleteRoomRequest& request)
        : m_request(request)
    { }

    Response* handle() override
    {
        sendToRequester(ServerErrorEvent(QStringLiteral("before the answer")));
        return new CountedResponse(m_request.requestId());
    }

private:
    DeleteRoomRequest m_request;
};

class RequestHandlerTest : public ProcessorServerFixture
{
protected:
    void SetUp() override
    {
        ProcessorServerFixture::SetUp();
        m_user = addUser(QStringLiteral("bob"));
    }

    qint64 m_user = -1;
};

TEST_F(RequestHandlerTest, SynchronousHandlerAnswersItsConnectionOnceAndGoes)
{
    UserSession* session = createSession(m_user);
    Client client = connectClientFor(session);
    countOfTypeUpToMarker(client, NetworkMessageType::ServerErrorEvent);
    client.client->clearMessages();

    QPointer<RequestHandler> handler = new EchoRequestHandler(DeleteRoomRequest(77, 5));
    handler->init(m_user, server(), client.connection->connectionId(), session->userSessionId());
    EXPECT_EQ(handler->findRequesterSession(), session);
    EXPECT_EQ(handler->findRequesterConnection(), client.connection.data());
    QSignalSpy spy(handler.data(), &RequestHandler::responseCreated);
    QObject::connect(handler.data(), &RequestHandler::responseCreated, client.connection.data(),
        &TcpConnection::sendToClientWithDeletion);
    inEventLoop([&] { handler->startAndDeleteLater(); });

    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(nextServerError(client), QStringLiteral("before the answer"));
    const auto answer = next<DeleteRoomResponse>(client, NetworkMessageType::DeleteRoomResponse);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->requestId(), 77);
    EXPECT_TRUE(test_support::waitUntil([&] { return handler.isNull(); }));
    EXPECT_EQ(countOfTypeUpToMarker(client, NetworkMessageType::DeleteRoomResponse), 1);
    EXPECT_TRUE(test_support::waitUntil([] { return g_liveResponses == 0; }));
}

TEST_F(RequestHandlerTest, HandlersWithoutSessionOrConnectionFindNothingAndSendNothing)
{
    UserSession* session = createSession(m_user);
    Client client = connectClientFor(session);
    countOfTypeUpToMarker(client, NetworkMessageType::ServerErrorEvent);
    client.client->clearMessages();

    struct Case
    {
        const char* name;
        qint64 userId;
        QByteArray connectionId;
        QByteArray sessionId;
        bool findsConnection;
    };
    // A session-free handler on a logged-in connection, and a web-API handler of that session.
    const QList<Case> cases {
        { "session-free", -1, client.connection->connectionId(), QByteArray(), true },
        { "web API", m_user, QByteArray(), session->userSessionId(), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EchoRequestHandler handler(DeleteRoomRequest(1, 5));
        handler.init(c.userId, server(), c.connectionId, c.sessionId);
        EXPECT_EQ(handler.userId(), c.userId);
        EXPECT_EQ(handler.findRequesterSession(), c.sessionId.isEmpty() ? nullptr : session);
        EXPECT_EQ(handler.findRequesterConnection() != nullptr, c.findsConnection);
        handler.sendToRequester(ServerErrorEvent(QStringLiteral("to the requester")));
    }
    EXPECT_EQ(countOfTypeUpToMarker(client, NetworkMessageType::ServerErrorEvent), 1);
}

TEST_F(RequestHandlerTest, MissingOrRepeatedAnswersAreLoggedAndNeverDelivered)
{
    // The base handle() answers nothing; the handler still goes.
    {
        test_support::LogCapture log;
        QPointer<RequestHandler> handler = new RequestHandler();
        QSignalSpy spy(handler.data(), &RequestHandler::responseCreated);
        inEventLoop([&] { handler->startAndDeleteLater(); });
        EXPECT_EQ(spy.count(), 0);
        EXPECT_EQ(log.criticalCount(QStringLiteral("Not implemented")), 1);
        EXPECT_EQ(log.criticalCount(QStringLiteral("response == nullptr")), 1);
        EXPECT_TRUE(test_support::waitUntil([&] { return handler.isNull(); }));
    }
    // A second finalize is refused and its response released; so is an answer nobody hears.
    {
        test_support::LogCapture log;
        QPointer<RequestHandler> handler = new RequestHandler();
        QList<Response*> delivered;
        QObject::connect(handler.data(), &RequestHandler::responseCreated,
            [&](Response* response) { delivered.append(response); });
        inEventLoop([&] {
            handler->finalize(new CountedResponse(1));
            handler->finalize(new CountedResponse(2));
        });
        ASSERT_EQ(delivered.size(), 1);
        EXPECT_EQ(delivered.first()->requestId(), 1);
        delete delivered.first();
        EXPECT_EQ(log.criticalCount(QStringLiteral("finalize called twice")), 1);

        QPointer<RequestHandler> unheard = new RequestHandler();
        inEventLoop([&] { unheard->finalize(new CountedResponse(3)); });
        EXPECT_TRUE(test_support::waitUntil([&] { return handler.isNull() && unheard.isNull(); }));
        EXPECT_EQ(g_liveResponses, 0);
    }
}

TEST_F(RequestHandlerTest, FactoryFormsServeOnlyTheirRequestTypes)
{
    const QSet<int> sessionFree { 1, 3, 7, 78, 212, 348, 350, 352, 354 };
    const QSet<int> loggedIn { 159, 234, 243, 387, 198, 200, 202, 232, 264, 274, 276, 278, 280, 282,
        284, 55, 57, 59, 120, 167, 376, 385, 180, 182, 184, 186, 298, 360, 364, 366, 368, 370, 410,
        188, 194, 210, 241, 90, 105, 107, 172, 174, 178, 206, 300, 304, 362, 176, 208, 286, 288, 92,
        225, 227, 236, 238, 293, 295, 302, 306, 308, 372, 412, 414, 39, 42, 61, 63, 65, 74, 76, 110,
        112, 114, 137, 190, 192, 266, 374, 17, 19, 96, 99, 405, 407, 9, 143, 149, 151, 157, 257,
        259, 383, 14, 229, 268, 270, 396, 398, 417, 419, 421, 163, 245, 261, 311, 378, 319, 321,
        329, 331, 334, 336, 338, 341, 343, 345, 426, 147, 223, 272 };
    ASSERT_EQ(loggedIn.size(), 121);
    const QSet<int> relayed { 46, 51, 52, 135, 166, 171 };
    for (const auto type : RequestHandlerFactory::tables().staticHandlers.keys()) {
        EXPECT_TRUE(relayed.contains(int(type))) << int(type);
    }

    const QByteArray connectionId(16, 'c');
    const QByteArray sessionId(32, 's');
    for (const auto& [number, make] : messagesOfEveryType()) {
        const std::unique_ptr<NetworkMessage> message(make());
        const auto* request = dynamic_cast<const Request*>(message.get());
        if (!request) {
            continue;
        }
        SCOPED_TRACE(message->type().name().toStdString());
        const std::unique_ptr<RequestHandler> free(
            RequestHandlerFactory::tryCreateRequestHandler(*request, server(), connectionId));
        if (free) {
            EXPECT_TRUE(sessionFree.contains(number));
            EXPECT_EQ(free->userId(), -1);
            EXPECT_EQ(free->connectionId(), connectionId);
            EXPECT_TRUE(free->userSessionId().isEmpty());
            EXPECT_EQ(free->server(), server());
        }
        const std::unique_ptr<RequestHandler> forUser(
            RequestHandlerFactory::tryCreateRequestHandler(
                *request, m_user, sessionId, server(), connectionId));
        if (forUser) {
            EXPECT_TRUE(loggedIn.contains(number));
            EXPECT_EQ(forUser->userId(), m_user);
            EXPECT_EQ(forUser->userSessionId(), sessionId);
            EXPECT_EQ(forUser->connectionId(), connectionId);
        }
    }
}

} // namespace

} // namespace network_message_processor_test
