/*
 * Declares the engine that ties one storage to its sub-engines. Callers get at each sub-engine
 * through a getter typed as the abstract interface, while the members hold the concrete classes.
 * Events of the sub-engines arrive at a private slot and leave through the engine's own signal.
 */
#pragma once

#include "engine/src/Engine.h"

class Storage;

namespace engine_impl {

// Forward declarations are enough for the pointer members, but turning such a pointer into its
// interface type needs the full class. The getters are therefore defined in the .cpp file and
// cannot be moved inline here.
class AttachmentDownloadTaskEngineImpl;
class AttachmentEngineImpl;
class AttachmentUploadTaskEngineImpl;
class LocalDataItemEngineImpl;
class RoomEngineImpl;
class RoomPictureEngineImpl;
class ServerPropertyEngineImpl;
class TextMessageEngineImpl;
class UserEngineImpl;
class UserPictureEngineImpl;
class UserSessionSnapshotEngineImpl;
class UserToRoomRelationEngineImpl;

/// The engine over any storage (in the server, the storage cache). Takes the storage over as its
/// first child, so that at destruction the storage goes (and a cache saves its snapshot) before
/// the sub-engines, which follow in creation order.
class EngineImpl : public Engine
{
    Q_OBJECT

public:
    // Takes ownership of the storage, so the caller must not delete it afterwards.
    EngineImpl(Storage* storage, QObject* parent);

    UserEngine* userEngine() const override;
    UserPictureEngine* userPictureEngine() const override;
    RoomEngine* roomEngine() const override;
    RoomPictureEngine* roomPictureEngine() const override;
    UserToRoomRelationEngine* userToRoomRelationEngine() const override;
    TextMessageEngine* textMessageEngine() const override;
    AttachmentEngine* attachmentEngine() const override;
    AttachmentUploadTaskEngine* attachmentUploadTaskEngine() const override;
    AttachmentDownloadTaskEngine* attachmentDownloadTaskEngine() const override;
    LocalDataItemEngine* localDataItemEngine() const override;
    QString databaseFilePathName() const override;
    ServerPropertyEngine* serverPropertyEngine() const override;
    UserSessionSnapshotEngine* userSessionSnapshotEngine() const override;
    void clearStorageCache() override;

private slots:
    void emitEngineEvent(const EngineEvent& event);

private:
    // Owned through the QObject parent link, as are the sub-engines below, so there is no
    // destructor that deletes them.
    Storage* m_storage;
    // Set once in the constructor body and not changed afterwards.
    UserEngineImpl* m_userEngine;
    UserPictureEngineImpl* m_userPictureEngine;
    RoomEngineImpl* m_roomEngine;
    RoomPictureEngineImpl* m_roomPictureEngine;
    UserToRoomRelationEngineImpl* m_userToRoomRelationEngine;
    TextMessageEngineImpl* m_textMessageEngine;
    AttachmentEngineImpl* m_attachmentEngine;
    AttachmentUploadTaskEngineImpl* m_attachmentUploadTaskEngine;
    AttachmentDownloadTaskEngineImpl* m_attachmentDownloadTaskEngine;
    LocalDataItemEngineImpl* m_localDataItemEngine;
    ServerPropertyEngineImpl* m_serverPropertyEngine;
    UserSessionSnapshotEngineImpl* m_userSessionSnapshotEngine;
};

} // namespace engine_impl
