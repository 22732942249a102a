#pragma once

// The call and media handlers through the real processor: a server on loopback with real TLS
// clients, users and rooms made through the engine, and everyone allowed to call and share
// screens in public rooms, so that what a test sees comes from the handlers' own rules.

#include "client_server_protocol/src/diagnostics/ping/TcpPingRequest.h"
#include "client_server_protocol/src/diagnostics/ping/TcpPingResponse.h"
#include "engine/src/ServerPropertyEngine.h"
#include "model/permissions_options/src/RoomPermissions.h"
#include "network_message_processor/tests/ProcessorServerFixture.h"

#include <QList>
#include <QSharedPointer>

namespace calls_media_test {

class CallsMediaTestFixture : public network_message_processor_test::ProcessorServerFixture
{
protected:
    void SetUp() override
    {
        ProcessorServerFixture::SetUp();
        engine()->serverPropertyEngine()->setBasicPublicRoomPermissions(
            RoomPermissions::allGranted());
    }

    /// A client bound to a fresh session of the user, with that session at hand.
    struct Device
    {
        Client client;
        UserSession* session = nullptr;
    };
    Device connectDevice(qint64 userId)
    {
        Device device;
        device.session = createSession(userId);
        device.client = connectClientFor(device.session);
        // As connectLoggedIn: what answered the fixture's own probe is dropped.
        countOfTypeUpToMarker(device.client, NetworkMessageType::ServerErrorEvent);
        device.client.client->clearMessages();
        return device;
    }

    /// A probe through the processor and its answer: whatever the client sent before has been
    /// handled (the server takes one connection's messages in order) once this returns true.
    bool roundTrip(const Client& client)
    {
        const int requestId = 900000 + ++m_roundTrips;
        client.client->send(client_server_protocol::TcpPingRequest(requestId, 0, 0));
        QSharedPointer<client_server_protocol::TcpPingResponse> answer;
        do {
            answer = next<client_server_protocol::TcpPingResponse>(
                client, NetworkMessageType::TcpPingResponse);
        } while (answer && answer->requestId() != requestId);
        EXPECT_TRUE(answer) << "the probe was not answered";
        return !answer.isNull();
    }

    /// Every message of the type that reached the client up to now (a marker makes sure that
    /// what the server queued before has arrived), cast to its class, in arrival order.
    template <typename Message>
    static QList<QSharedPointer<Message>> received(const Client& client, NetworkMessageType type)
    {
        countOfTypeUpToMarker(client, type);
        QList<QSharedPointer<Message>> result;
        for (const auto& message : client.client->messages()) {
            if (message->type() == type)
                result.append(message.template dynamicCast<Message>());
        }
        return result;
    }

    /// How many messages of the type reached the client up to now.
    static int countReceived(const Client& client, NetworkMessageType type)
    {
        return countOfTypeUpToMarker(client, type);
    }

    int m_roundTrips = 0;
};

} // namespace calls_media_test
