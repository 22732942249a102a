#pragma once

#include "serialization/src/FlatSet.h"

#include <QObject>
#include <QtGlobal>

class Attachment;
class AttachmentCreatedEngineEvent;
class AttachmentDeletedEngineEvent;
class AttachmentUpdatedEngineEvent;
class DataSyncRequiredEventSender;
class EngineEvent;
class OrlimoServer;
class RoomPictureDeletedEngineEvent;
class ServerPropertyChangedEngineEventHandler;
class TextMessage;
class TextMessageDeletedEngineEvent;
class TextMessagesCreatedEngineEvent;
class TextMessagesUpdatedEngineEvent;
class UserCreatedEngineEvent;
class UserSession;
class UserUpdatedEngineEvent;

namespace client_server_protocol {
class NetworkMessage;
}

/// Turns engine events into the binary protocol's client events and sends each to exactly the
/// connections that must see it, the sender's own included; hands new text messages to the push
/// sender for every eligible session; adds new users to the rooms flagged for them and ends the
/// sessions of users whose credentials or status changed. Main thread only, inside the engine
/// call that made the change, so the events reach the connections before its response.
class EngineEventHandler : public QObject
{
    Q_OBJECT

public:
    /// A child of the server; listens to the engine from here on.
    explicit EngineEventHandler(OrlimoServer* server);

public slots:
    void onEngineEvent(const EngineEvent& event);

private:
    friend class EngineEventHandlerTestAccess;

    void handle(const UserCreatedEngineEvent& event);
    void handle(const UserUpdatedEngineEvent& event);
    void handle(const RoomPictureDeletedEngineEvent& event);
    void handle(const TextMessagesCreatedEngineEvent& event);
    void handle(const TextMessagesUpdatedEngineEvent& event);
    void handle(const TextMessageDeletedEngineEvent& event);
    void handle(const AttachmentCreatedEngineEvent& event);
    void handle(const AttachmentUpdatedEngineEvent& event);
    void handle(const AttachmentDeletedEngineEvent& event);

    void sendDataSyncRequiredEvent(const FlatSet<qint64>& userIds);
    void sendUserPictureChangedEvent(qint64 userId);
    void sendRoomPictureUpdatedEvent(qint64 roomId);
    void handleCreatedTextMessage(const TextMessage& textMessage);
    bool isEligibleForTextMessagePushNotification(
        UserSession* userSession, const TextMessage& textMessage);
    /// Each connection of the room gets its own copy, handshake or not.
    void sendToEachConnectionOfRoom(
        qint64 roomId, const client_server_protocol::NetworkMessage& message);
    /// Through `TcpConnectionList::sendToAll`: only connections past their handshake.
    void sendToAllConnectionsOfRoom(
        qint64 roomId, const client_server_protocol::NetworkMessage& message);

    OrlimoServer* m_server;
    DataSyncRequiredEventSender* m_dataSyncRequiredEventSender = nullptr;
    ServerPropertyChangedEngineEventHandler* m_serverPropertyChangedEngineEventHandler = nullptr;
};
