/*
 * Maps event types to the names of their event classes, which the base event's log form prints in
 * front of "[]". Every case returns at once, so only a value without a case reaches the end, where
 * it is logged as critical and returned as a decimal number instead of a name.
 */
#include "engine/src/EngineEventType.h"

#include <QDebug>

QString EngineEventType::name() const
{
    // There is no default label, so a new event type needs its own case here or it ends up in the
    // critical branch below.
    switch (m_value) {
    case UserCreated:
        // These names are literals, so renaming an event class does not change them and its log
        // text would keep the old name.
        return QStringLiteral("UserCreatedEngineEvent");
    case UserUpdated:
        return QStringLiteral("UserUpdatedEngineEvent");
    case UserDeleted:
        return QStringLiteral("UserDeletedEngineEvent");
    case UserPictureCreated:
        return QStringLiteral("UserPictureCreatedEngineEvent");
    // User pictures are "Changed" while room pictures are "Updated"; a log search has to use the
    // right word.
    case UserPictureChanged:
        return QStringLiteral("UserPictureChangedEngineEvent");
    case UserPictureDeleted:
        return QStringLiteral("UserPictureDeletedEngineEvent");
    case RoomCreated:
        return QStringLiteral("RoomCreatedEngineEvent");
    case RoomUpdated:
        return QStringLiteral("RoomUpdatedEngineEvent");
    case RoomDeleted:
        return QStringLiteral("RoomDeletedEngineEvent");
    case RoomPictureCreated:
        return QStringLiteral("RoomPictureCreatedEngineEvent");
    case RoomPictureUpdated:
        return QStringLiteral("RoomPictureUpdatedEngineEvent");
    case RoomPictureDeleted:
        return QStringLiteral("RoomPictureDeletedEngineEvent");
    case ChatHistoryCleared:
        return QStringLiteral("ChatHistoryClearedEngineEvent");
    case UserToRoomRelationCreated:
        return QStringLiteral("UserToRoomRelationCreatedEngineEvent");
    case UserToRoomRelationUpdated:
        return QStringLiteral("UserToRoomRelationUpdatedEngineEvent");
    case UserToRoomRelationDeleted:
        return QStringLiteral("UserToRoomRelationDeletedEngineEvent");
    case TextMessagesCreated:
        return QStringLiteral("TextMessagesCreatedEngineEvent");
    case TextMessagesUpdated:
        return QStringLiteral("TextMessagesUpdatedEngineEvent");
    // Singular, unlike the created and updated events for text messages.
    case TextMessageDeleted:
        return QStringLiteral("TextMessageDeletedEngineEvent");
    case AttachmentCreated:
        return QStringLiteral("AttachmentCreatedEngineEvent");
    case AttachmentUpdated:
        return QStringLiteral("AttachmentUpdatedEngineEvent");
    case AttachmentDeleted:
        return QStringLiteral("AttachmentDeletedEngineEvent");
    // The upload and download task events override toString() and take their name from
    // Q_FUNC_INFO, so these literals must be kept equal to the class names for both ways to agree.
    case AttachmentUploadTaskCreated:
        return QStringLiteral("AttachmentUploadTaskCreatedEngineEvent");
    case AttachmentUploadTaskUpdated:
        return QStringLiteral("AttachmentUploadTaskUpdatedEngineEvent");
    case AttachmentUploadTaskDeleted:
        return QStringLiteral("AttachmentUploadTaskDeletedEngineEvent");
    case AttachmentDownloadTaskCreated:
        return QStringLiteral("AttachmentDownloadTaskCreatedEngineEvent");
    case AttachmentDownloadTaskUpdated:
        return QStringLiteral("AttachmentDownloadTaskUpdatedEngineEvent");
    case AttachmentDownloadTaskDeleted:
        return QStringLiteral("AttachmentDownloadTaskDeletedEngineEvent");
    case LocalDataItemCreated:
        return QStringLiteral("LocalDataItemCreatedEngineEvent");
    case LocalDataItemUpdated:
        return QStringLiteral("LocalDataItemUpdatedEngineEvent");
    case LocalDataItemDeleted:
        return QStringLiteral("LocalDataItemDeletedEngineEvent");
    case ServerPropertyChanged:
        return QStringLiteral("ServerPropertyChangedEngineEvent");
    case TextMessagesMarkedAsRead:
        return QStringLiteral("TextMessagesMarkedAsReadEngineEvent");
    }
    // Execution goes on after the message: a value of 1000 without a case is logged and returned
    // as "1000", which the base event then prints as "1000[]".
    qCritical() << "Unexpected m_value:" << m_value;
    return QString::number(m_value);
}
