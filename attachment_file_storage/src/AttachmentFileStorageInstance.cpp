// The one part of the storage that knows the server object, kept apart so that the storage
// itself builds and runs on an engine alone.
#include "attachment_file_storage/src/AttachmentFileStorage.h"

#include "attachment_file_storage/src/impl/AttachmentFileStorageImpl.h"
#include "server/src/ConnectionSelector.h"
#include "server/src/OrlimoServer.h"
#include "server/tcp_connection/src/TcpConnectionList.h"

AttachmentFileStorage* AttachmentFileStorage::instance(OrlimoServer* server)
{
    using attachment_file_storage_impl::AttachmentFileStorageImpl;
    const QString objectName = AttachmentFileStorageImpl::staticObjectName();
    auto* storage
        = server->findChild<AttachmentFileStorageImpl*>(objectName, Qt::FindDirectChildrenOnly);
    if (storage == nullptr) {
        storage = new AttachmentFileStorageImpl(
            server->engine(), server->config().attachmentsDir(),
            [server](qint64 roomId, const client_server_protocol::NetworkMessage& message) {
                ConnectionSelector(server).connectionsByRoomId(roomId).sendToAll(message);
            },
            server);
        storage->setObjectName(objectName);
    }
    return storage;
}
