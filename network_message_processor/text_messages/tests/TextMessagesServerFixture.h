#pragma once

// The whole server with the processor, two members of one public room logged in over TLS on
// 127.0.0.1, and ways to send a request and take its answer.

#include "client_server_protocol/src/core/Request.h"
#include "client_server_protocol/src/core/Response.h"
#include "network_message_processor/tests/ProcessorServerFixture.h"

#include <QSharedPointer>

#include <functional>
#include <ostream>

class TextMessage;
/// Failed comparisons of messages show their log form.
void PrintTo(const TextMessage& textMessage, std::ostream* os);

namespace text_messages_test {

class TextMessagesServerFixture : public network_message_processor_test::ProcessorServerFixture
{
protected:
    void SetUp() override;

    /// Sends the request from the client and returns the next answer of the type.
    template <typename ResponseType>
    QSharedPointer<ResponseType> ask(const Client& client,
        const client_server_protocol::Request& request, NetworkMessageType type)
    {
        client.client->send(request);
        return next<ResponseType>(client, type);
    }

    /// Runs the request's handler from the factory on the event loop as the user, past the
    /// guard, as the web API and requests built inside the server do; null when no answer came.
    QSharedPointer<client_server_protocol::Response> runHandler(
        const client_server_protocol::Request& request, qint64 userId);
    template <typename ResponseType>
    QSharedPointer<ResponseType> runHandlerFor(
        const client_server_protocol::Request& request, qint64 userId)
    {
        return runHandler(request, userId).template dynamicCast<ResponseType>();
    }

    /// Takes the client's messages of the type until one satisfies the predicate: the entities
    /// a test makes through the engine send events of their own first. False when none comes.
    template <typename Message>
    static bool receives(const Client& client, NetworkMessageType type,
        const std::function<bool(const Message&)>& matches)
    {
        while (const auto message = next<Message>(client, type)) {
            if (matches(*message)) {
                return true;
            }
        }
        return false;
    }

    /// The number of messages of the type that reached the client up to now.
    static int countOf(const Client& client, NetworkMessageType type)
    {
        return countOfTypeUpToMarker(client, type);
    }

    qint64 m_alice = 0;
    qint64 m_bob = 0;
    /// A user of the server who is in no room.
    qint64 m_carol = 0;
    qint64 m_roomId = 0;
    Client m_aliceClient;
    Client m_bobClient;
};

} // namespace text_messages_test
