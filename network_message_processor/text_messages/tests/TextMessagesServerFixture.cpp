/*
 * Sets up the users, room and logins that the text message tests share, and runs single request
 * handlers without sending the request through a client. The handler starts inside the event loop,
 * while the calling test waits outside it on a shared holder that the response signal fills.
 */
#include "network_message_processor/text_messages/tests/TextMessagesServerFixture.h"

#include "model/text_messages/src/TextMessage.h"
#include "network_message_processor/src/RequestHandler.h"
#include "network_message_processor/src/impl/RequestHandlerFactory.h"
#include "test_support/src/WaitUntil.h"

void PrintTo(const TextMessage& textMessage, std::ostream* os)
{
    *os << textMessage.toString().toStdString();
}

namespace text_messages_test {

using namespace client_server_protocol;

void TextMessagesServerFixture::SetUp()
{
    ProcessorServerFixture::SetUp();
    m_alice = addUser(QStringLiteral("alice"));
    m_bob = addUser(QStringLiteral("bob"));
    m_carol = addUser(QStringLiteral("carol"));
    m_roomId = addPublicRoom({ m_alice, m_bob });
    m_aliceClient = connectLoggedIn(m_alice);
    m_bobClient = connectLoggedIn(m_bob);
}

QSharedPointer<Response> TextMessagesServerFixture::runHandler(
    const Request& request, qint64 userId)
{
    // Held by the connection too, so that a late answer has somewhere to go.
    const auto response = QSharedPointer<QSharedPointer<Response>>::create();
    // Without a handler the lambda returns early and the holder stays null, so the wait below
    // still runs and the caller gets null besides the recorded failure.
    inEventLoop([&]() {
        RequestHandler* handler
            = network_message_processor_impl::RequestHandlerFactory::tryCreateRequestHandler(
                request, userId, QByteArray(), server(), QByteArray());
        if (!handler) {
            ADD_FAILURE() << "no handler for " << request.toString().toStdString();
            return;
        }
        // Connected before the start, because a handler may answer within startAndDeleteLater()
        // and that signal would be lost. The holder owns the response from here on.
        QObject::connect(handler, &RequestHandler::responseCreated,
            [response](Response* created) { response->reset(created); });
        handler->startAndDeleteLater();
    });
    test_support::waitUntil([response]() { return !response->isNull(); });
    return *response;
}

} // namespace text_messages_test
