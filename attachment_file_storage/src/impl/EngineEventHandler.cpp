/*
 * Routes engine events to the attachment storage: deletions hand over the ids of the attachments
 * they took, and a creation clears what is left at the new attachment's path. The event's type
 * selects the static_cast, so each case must name the class that belongs to that type, as nothing
 * checks the cast at run time. Events of other types are ignored.
 */
#include "attachment_file_storage/src/impl/EngineEventHandler.h"

#include "attachment_file_storage/src/impl/AttachmentFileStorageImpl.h"
#include "engine/src/AttachmentCreatedEngineEvent.h"
#include "engine/src/AttachmentDeletedEngineEvent.h"
#include "engine/src/ChatHistoryClearedEngineEvent.h"
#include "engine/src/Engine.h"
#include "engine/src/EngineEvent.h"
#include "engine/src/RoomDeletedEngineEvent.h"
#include "engine/src/UserDeletedEngineEvent.h"

namespace attachment_file_storage_impl {

EngineEventHandler::EngineEventHandler(Engine* engine, AttachmentFileStorageImpl* storage)
    : QObject(storage)
    , m_storage(storage)
{
    // Qt drops the connection when either object is destroyed, so no disconnect is needed.
    connect(engine, &Engine::engineEvent, this, &EngineEventHandler::onEngineEvent);
}

void EngineEventHandler::onEngineEvent(const EngineEvent& event)
{
    switch (event.type().value()) {
    case EngineEventType::UserDeleted:
        m_storage->deleteAttachmentFilesOnceCommitted(
            static_cast<const UserDeletedEngineEvent&>(event).m_deletedAttachmentIds.list(), true);
        break;
    case EngineEventType::RoomDeleted:
        m_storage->deleteAttachmentFilesOnceCommitted(
            static_cast<const RoomDeletedEngineEvent&>(event).m_deletedAttachmentIds.list(), false);
        break;
    case EngineEventType::ChatHistoryCleared:
        m_storage->deleteAttachmentFilesOnceCommitted(
            static_cast<const ChatHistoryClearedEngineEvent&>(event).m_deletedAttachmentIds.list(),
            false);
        break;
    case EngineEventType::AttachmentDeleted:
        // The single id is wrapped in a list to take the same path as the bulk deletions.
        m_storage->deleteAttachmentFilesOnceCommitted(
            { static_cast<const AttachmentDeletedEngineEvent&>(event).m_attachmentId }, false);
        break;
    case EngineEventType::AttachmentCreated: {
        const auto& created = static_cast<const AttachmentCreatedEngineEvent&>(event);
        // An attachment can also be created again under its old id, as when it moves to another
        // message; clearing its path then would destroy its content.
        if (created.m_isNewlyCreated)
            m_storage->removeLeftoverFiles(created.m_attachment.attachmentId());
        break;
    }
    default:
        break;
    }
}

} // namespace attachment_file_storage_impl
