#pragma once

#include <QString>
#include <QtGlobal>

/// The kind of an engine event; listeners switch on it and cast to the matching event class.
class EngineEventType
{
public:
    enum Value : qint32 {
        UserCreated = 0,
        UserUpdated = 1,
        UserDeleted = 2,
        UserPictureCreated = 3,
        UserPictureChanged = 4,
        UserPictureDeleted = 5,
        RoomCreated = 6,
        RoomUpdated = 7,
        RoomDeleted = 8,
        RoomPictureCreated = 9,
        RoomPictureUpdated = 10,
        RoomPictureDeleted = 11,
        ChatHistoryCleared = 12,
        UserToRoomRelationCreated = 13,
        UserToRoomRelationUpdated = 14,
        UserToRoomRelationDeleted = 15,
        TextMessagesCreated = 16,
        TextMessagesUpdated = 17,
        TextMessageDeleted = 18,
        AttachmentCreated = 19,
        AttachmentUpdated = 20,
        AttachmentDeleted = 21,
        AttachmentUploadTaskCreated = 22,
        AttachmentUploadTaskUpdated = 23,
        AttachmentUploadTaskDeleted = 24,
        AttachmentDownloadTaskCreated = 25,
        AttachmentDownloadTaskUpdated = 26,
        AttachmentDownloadTaskDeleted = 27,
        LocalDataItemCreated = 28,
        LocalDataItemUpdated = 29,
        LocalDataItemDeleted = 30,
        ServerPropertyChanged = 31,
        TextMessagesMarkedAsRead = 32,
    };

    EngineEventType(Value value)
        : m_value(value)
    { }

    Value value() const { return static_cast<Value>(m_value); }
    /// The event class name; a value outside the table logs critically and gives its number.
    QString name() const;

    bool operator==(const EngineEventType& other) const { return m_value == other.m_value; }
    bool operator!=(const EngineEventType& other) const { return m_value != other.m_value; }

private:
    qint32 m_value;
};
