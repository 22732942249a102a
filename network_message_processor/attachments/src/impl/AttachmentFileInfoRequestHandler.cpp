/*
 * Reports whether the server holds a file for an attachment and how large it is. The stored
 * attachment is looked up first, then the download permission, and only then the file system. An
 * unknown attachment, a refused permission and an absent file all give the same answer, so the
 * response does not tell them apart; only the unknown attachment is logged.
 */
#include "network_message_processor/attachments/src/impl/AttachmentFileInfoRequestHandler.h"

#include "attachment_file_storage/src/AttachmentFileStorage.h"
#include "client_server_protocol/src/attachment/upload/AttachmentFileInfoResponse.h"
#include "engine/src/AttachmentEngine.h"
#include "engine/src/Engine.h"
#include "engine/src/EngineError.h"
#include "model/media_attachments/src/Attachment.h"
#include "permissions/src/DownloadAttachmentPermissionWatcher.h"
#include "server/src/OrlimoServer.h"

#include <QDebug>
#include <QFileInfo>

namespace network_message_processor_impl {

using namespace client_server_protocol;

AttachmentFileInfoRequestHandler::AttachmentFileInfoRequestHandler(
    const AttachmentFileInfoRequest& request)
    : m_request(request)
{ }

Response* AttachmentFileInfoRequestHandler::handle()
{
    const qint64 attachmentId = m_request.attachmentId();
    Engine* const engine = server()->engine();
    const Attachment attachment
        = engine->attachmentEngine()->findAttachmentByAttachmentId(attachmentId);
    if (attachment.isNull()) {
        qCritical().noquote()
            << QStringLiteral("Attachment not fount by attachmentId=%1").arg(attachmentId);
        return new AttachmentFileInfoResponse(m_request.requestId(), attachmentId, false, 0);
    }
    // The size of a file tells how far someone else's upload has come: only those who may
    // download the attachment learn it.
    if (DownloadAttachmentPermissionWatcher(attachmentId, userId(), engine)
            .permission()
            .isDenied()) {
        return new AttachmentFileInfoResponse(m_request.requestId(), attachmentId, false, 0);
    }
    const QFileInfo file(
        AttachmentFileStorage::instance(server())->attachmentFilePathName(attachmentId));
    // False for a missing path and for a directory, which both report size 0. A file of 5000 bytes
    // gives true and 5000, an empty file true and 0, so the flag and not the size says whether a
    // file exists.
    const bool isFile = file.isFile();
    return new AttachmentFileInfoResponse(
        m_request.requestId(), attachmentId, isFile, isFile ? file.size() : 0);
}

} // namespace network_message_processor_impl
