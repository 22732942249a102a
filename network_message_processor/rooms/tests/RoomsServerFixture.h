#pragma once

// Three users on real TLS clients of a real server with the processor: alice and bob share a
// public room that alice moderates, carol shares no room with either, so that whatever reaches
// carol about that room is a leak.

#include "client_server_protocol/src/core/Request.h"
#include "client_server_protocol/src/core/Response.h"
#include "engine/src/EngineEventType.h"
#include "network_message_processor/tests/ProcessorServerFixture.h"

#include <QList>
#include <QSharedPointer>

#include <memory>

namespace rooms_test {

class RoomsServerFixture : public network_message_processor_test::ProcessorServerFixture
{
protected:
    void SetUp() override;
    /// The clients go before the server, as a test's own clients do.
    void TearDown() override;

    /// Sends the request and returns its answer of the given type, checked for its request id.
    template <typename ResponseType>
    static QSharedPointer<ResponseType> ask(const Client& client,
        const client_server_protocol::Request& request, NetworkMessageType responseType)
    {
        client.client->send(request);
        const auto response = next<ResponseType>(client, responseType);
        if (response) {
            EXPECT_EQ(response->requestId(), request.requestId());
        }
        return response;
    }

    /// The handler of the request run directly, without the permission check in front of it,
    /// for branches the check keeps a client from reaching. Null when it gave no answer.
    std::unique_ptr<client_server_protocol::Response> runHandler(
        const client_server_protocol::Request& request, qint64 requesterUserId);
    template <typename ResponseType>
    static const ResponseType* as(const std::unique_ptr<client_server_protocol::Response>& r)
    {
        return dynamic_cast<const ResponseType*>(r.get());
    }

    /// Whether a resync notice reaches the client.
    static bool resyncReaches(const Client& client);
    /// The resync notices that reached the client so far (a marker makes the count final).
    static int resyncCount(const Client& client);
    /// The types of the engine events since the test's entities were made.
    QList<EngineEventType> engineEventsSinceSetUp() const { return m_engineEvents; }
    void forgetEngineEvents() { m_engineEvents.clear(); }

    static int nextRequestId()
    {
        static int requestId = 500;
        return ++requestId;
    }

    qint64 m_alice = 0;
    qint64 m_bob = 0;
    qint64 m_carol = 0;
    qint64 m_roomId = 0;
    Client m_aliceClient;
    Client m_bobClient;
    Client m_carolClient;

private:
    QList<EngineEventType> m_engineEvents;
};

} // namespace rooms_test
