/*
 * Checks a progress broadcast and passes it on unchanged to the connections of the attachment's
 * room. The message type and session are checked first, then the stored attachment, then the
 * upload permission, and the first check to fail ends the handling. The room is taken from the
 * stored attachment.
 */
#include "network_message_processor/attachments/src/impl/AttachmentChecksumCalculationProgressBroadcastHandler.h"

#include "client_server_protocol/src/ServerErrorEvent.h"
#include "client_server_protocol/src/attachment/upload/AttachmentChecksumCalculationProgressBroadcast.h"
#include "engine/src/AttachmentEngine.h"
#include "engine/src/Engine.h"
#include "model/media_attachments/src/Attachment.h"
#include "permissions/src/UploadAttachmentPermissionWatcher.h"
#include "server/src/ConnectionSelector.h"
#include "server/src/OrlimoServer.h"
#include "server/src/UserSession.h"
#include "server/tcp_connection/src/TcpConnection.h"
#include "server/tcp_connection/src/TcpConnectionList.h"

#include <QDebug>

namespace network_message_processor_impl {

using namespace client_server_protocol;

void AttachmentChecksumCalculationProgressBroadcastHandler::handle(const NetworkMessage& message,
    OrlimoServer* server, UserSession* session, TcpConnection* connection)
{
    const auto* broadcast
        = dynamic_cast<const AttachmentChecksumCalculationProgressBroadcast*>(&message);
    // The cast gives null for a message of another type, and the permission check below needs the
    // session's user id. Either case is dropped without an answer.
    if (!broadcast || !session) {
        return;
    }
    Engine* const engine = server->engine();
    const qint64 attachmentId = broadcast->attachmentId();
    const Attachment attachment
        = engine->attachmentEngine()->findAttachmentByAttachmentId(attachmentId);
    if (attachment.isNull()) {
        qCritical().noquote()
            << QStringLiteral("Attachment not fount by attachmentId=%1").arg(attachmentId);
        return;
    }
    const Permission permission
        = UploadAttachmentPermissionWatcher(attachmentId, session->userId(), engine).permission();
    if (permission.isDenied()) {
        // The connection may be null; the refusal then goes unreported, but the broadcast is still
        // not relayed.
        if (connection) {
            connection->sendToClient(ServerErrorEvent(permission.displayText()));
        }
        return;
    }
    ConnectionSelector(server).connectionsByRoomId(attachment.roomId()).sendToAll(*broadcast);
}

} // namespace network_message_processor_impl
