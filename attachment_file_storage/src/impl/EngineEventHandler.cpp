#include "attachment_file_storage/src/impl/EngineEventHandler.h"

#include "attachment_file_storage/src/impl/AttachmentFileStorageImpl.h"
#include "engine/src/AttachmentDeletedEngineEvent.h"
#include "engine/src/ChatHistoryClearedEngineEvent.h"
#include "engine/src/Engine.h"
#include "engine/src/EngineEvent.h"
#include "engine/src/RoomDeletedEngineEvent.h"
#include "engine/src/UserDeletedEngineEvent.h"

#include <QDebug>

namespace attachment_file_storage_impl {

EngineEventHandler::EngineEventHandler(Engine* engine, AttachmentFileStorageImpl* storage)
    : QObject(storage)
    , m_storage(storage)
{
    connect(engine, &Engine::engineEvent, this, &EngineEventHandler::onEngineEvent);
}

void EngineEventHandler::onEngineEvent(const EngineEvent& event)
{
    switch (event.type().value()) {
    case EngineEventType::UserDeleted:
        for (const qint64 attachmentId :
            static_cast<const UserDeletedEngineEvent&>(event).m_deletedAttachmentIds) {
            m_storage->deleteAttachmentFileAlongWithThumbnail(attachmentId);
            qDebug() << "Attachment file deleted for attachmentId:" << attachmentId;
        }
        break;
    case EngineEventType::RoomDeleted:
        for (const qint64 attachmentId :
            static_cast<const RoomDeletedEngineEvent&>(event).m_deletedAttachmentIds)
            m_storage->deleteAttachmentFileAlongWithThumbnail(attachmentId);
        break;
    case EngineEventType::ChatHistoryCleared:
        for (const qint64 attachmentId :
            static_cast<const ChatHistoryClearedEngineEvent&>(event).m_deletedAttachmentIds)
            m_storage->deleteAttachmentFileAlongWithThumbnail(attachmentId);
        break;
    case EngineEventType::AttachmentDeleted:
        m_storage->deleteAttachmentFileAlongWithThumbnail(
            static_cast<const AttachmentDeletedEngineEvent&>(event).m_attachmentId);
        break;
    default:
        break;
    }
}

} // namespace attachment_file_storage_impl
