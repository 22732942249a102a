/*
 * Checks the attachment and the requester's right to upload it, stores the image in the file
 * storage and then marks the record. A denied permission is the one failure that reaches the
 * client as an error text. A missing attachment and a failed write are logged and answered like a
 * success, so the record's properties tell whether a thumbnail was set.
 */
#include "network_message_processor/attachments/src/impl/SetAttachmentThumbnailRequestHandler.h"

#include "attachment_file_storage/src/AttachmentFileStorage.h"
#include "engine/src/AttachmentEngine.h"
#include "engine/src/Engine.h"
#include "engine/src/EngineError.h"
#include "network_message_processor/attachments/src/impl/AttachmentChange.h"
#include "permissions/src/UploadAttachmentPermissionWatcher.h"
#include "server/src/OrlimoServer.h"

#include <QDebug>

namespace network_message_processor_impl {

using namespace client_server_protocol;

SetAttachmentThumbnailRequestHandler::SetAttachmentThumbnailRequestHandler(
    const SetAttachmentThumbnailRequest& request)
    : m_request(request)
{ }

Response* SetAttachmentThumbnailRequestHandler::handle()
{
    const qint64 attachmentId = m_request.attachmentId();
    Engine* const engine = server()->engine();
    const Attachment stored
        = engine->attachmentEngine()->findAttachmentByAttachmentId(attachmentId);
    if (stored.isNull()) {
        qCritical().noquote() << EngineError::msgAttachmentNotFoundByAttachmentId(attachmentId);
        return new SetAttachmentThumbnailResponse(m_request.requestId(), ResponseError());
    }
    // The thumbnail is what every member sees of the file: only its uploaders may set it.
    const Permission permission
        = UploadAttachmentPermissionWatcher(attachmentId, userId(), engine).permission();
    if (permission.isDenied()) {
        return new SetAttachmentThumbnailResponse(
            m_request.requestId(), ResponseError(permission.displayText()));
    }
    // The image is stored before the record is marked. The other way round, a failed write would
    // leave a record that promises a thumbnail nobody can read.
    if (!AttachmentFileStorage::instance(server())->setAttachmentThumbnail(
            attachmentId, m_request.thumbnailImageData())) {
        qCritical() << "Cannot set attachment thumbnail";
        return new SetAttachmentThumbnailResponse(m_request.requestId(), ResponseError());
    }
    // Marking goes through the same update as a rename or a state change, and only the properties
    // are set in it.
    AttachmentChange change;
    change.properties = AttachmentProperties(true);
    updateAttachment(engine, stored, change);
    return new SetAttachmentThumbnailResponse(m_request.requestId(), ResponseError());
}

} // namespace network_message_processor_impl
