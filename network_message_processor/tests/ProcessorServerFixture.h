#pragma once

// The whole server over a real engine with the network message processor wired as the
// application shell wires it, and real TLS clients on 127.0.0.1.

#include "server/tests/SessionsServerFixture.h"

#include <QSharedPointer>

class NetworkMessageProcessor;

namespace network_message_processor_test {

class ProcessorServerFixture : public sessions_test::SessionsServerFixture
{
protected:
    void SetUp() override;

    /// A connected client bound to a fresh session of the user.
    Client connectLoggedIn(qint64 userId);
    /// The next message of the type that reaches the client, cast to its class; null when none
    /// arrives.
    template <typename Message>
    static QSharedPointer<Message> next(const Client& client, NetworkMessageType type)
    {
        return client.client->waitFor<Message>(type);
    }
    /// The explanation of the next ServerErrorEvent, or "<none>".
    static QString nextServerError(const Client& client);

    NetworkMessageProcessor* m_processor = nullptr;
};

} // namespace network_message_processor_test
