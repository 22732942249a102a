/*
 * Passes one uploaded chunk to the file storage and turns the storage's signal into the response.
 * The attachment must exist and be in the in-progress upload state before the storage sees the
 * chunk; otherwise the request is answered with an error at once. A storage error moves the stored
 * attachment to the failed state before the response goes out.
 */
#include "network_message_processor/attachments/src/impl/AppendAttachmentChunkRequestHandler.h"

#include "attachment_file_storage/src/AttachmentFileStorage.h"
#include "client_server_protocol/src/attachment/upload/AppendAttachmentChunkResponse.h"
#include "engine/src/AttachmentEngine.h"
#include "engine/src/Engine.h"
#include "network_message_processor/attachments/src/impl/AttachmentChange.h"
#include "server/src/OrlimoServer.h"

namespace network_message_processor_impl {

using namespace client_server_protocol;

AppendAttachmentChunkRequestHandler::AppendAttachmentChunkRequestHandler(
    const AppendAttachmentChunkRequest& request)
    : m_request(request)
{ }

void AppendAttachmentChunkRequestHandler::startAndDeleteLater()
{
    const qint64 attachmentId = m_request.attachmentId();
    const Attachment stored
        = server()->engine()->attachmentEngine()->findAttachmentByAttachmentId(attachmentId);
    if (stored.isNull()) {
        finalize(new AppendAttachmentChunkResponse(m_request.requestId(), attachmentId,
            AppendAttachmentChunkError::AttachmentNotFoundByAttachmentIdError));
        return;
    }
    if (stored.attachmentState() != AttachmentState::UploadFromClientToServerInProgress) {
        finalize(new AppendAttachmentChunkResponse(m_request.requestId(), attachmentId,
            AppendAttachmentChunkError::WrongAttachmentStateError));
        return;
    }
    AttachmentFileStorage* const storage = AttachmentFileStorage::instance(server());
    // The storage answers a chunk it can write at once before appendAttachmentChunk returns.
    m_storageConnection = connect(storage, &AttachmentFileStorage::appendAttachmentChunkDone, this,
        &AppendAttachmentChunkRequestHandler::onAppendAttachmentChunkDone);
    storage->appendAttachmentChunk(m_request);
}

void AppendAttachmentChunkRequestHandler::onAppendAttachmentChunkDone(
    const AppendAttachmentChunkResponse& response)
{
    // Both ids must match: a handler for request 7 on attachment 40 ignores the answer to request
    // 8 on attachment 40. An empty connection means the answer was already taken.
    if (!m_storageConnection || response.requestId() != m_request.requestId()
        || response.attachmentId() != m_request.attachmentId()) {
        return;
    }
    disconnect(m_storageConnection);
    m_storageConnection = {};
    if (response.appendAttachmentChunkError() != AppendAttachmentChunkError::NoError) {
        Engine* const engine = server()->engine();
        // Looked up again because the answer can come after other requests have run. An attachment
        // that has since gone or left the in-progress state is left alone, so its newer state is
        // not overwritten with a failure.
        const Attachment stored
            = engine->attachmentEngine()->findAttachmentByAttachmentId(m_request.attachmentId());
        if (!stored.isNull()
            && stored.attachmentState() == AttachmentState::UploadFromClientToServerInProgress) {
            AttachmentChange change;
            change.state = AttachmentState::UploadFromClientToServerFailed;
            updateAttachment(engine, stored, change);
        }
    }
    finalize(new AppendAttachmentChunkResponse(response));
}

} // namespace network_message_processor_impl
