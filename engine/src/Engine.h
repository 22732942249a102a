#pragma once

#include <QObject>
#include <QString>

#include <memory>

class AttachmentDownloadTaskEngine;
class AttachmentEngine;
class AttachmentUploadTaskEngine;
class EngineEvent;
class LocalDataItemEngine;
class PasswordWorkPool;
class RoomEngine;
class RoomPictureEngine;
class ServerPropertyEngine;
class TextMessageEngine;
class UserEngine;
class UserPictureEngine;
class UserSessionSnapshotEngine;
class UserToRoomRelationEngine;

/// The domain interface of the server: hands out the sub-engines through which every change is
/// checked, stored and announced, and carries the one signal on which every change arrives.
/// Main thread only. The sub-engines belong to the engine and live as long as it does.
class Engine : public QObject
{
    Q_OBJECT

public:
    explicit Engine(QObject* parent);
    ~Engine() override;

    virtual UserEngine* userEngine() const = 0;
    virtual UserPictureEngine* userPictureEngine() const = 0;
    virtual RoomEngine* roomEngine() const = 0;
    virtual RoomPictureEngine* roomPictureEngine() const = 0;
    virtual UserToRoomRelationEngine* userToRoomRelationEngine() const = 0;
    virtual TextMessageEngine* textMessageEngine() const = 0;
    virtual AttachmentEngine* attachmentEngine() const = 0;
    virtual AttachmentUploadTaskEngine* attachmentUploadTaskEngine() const = 0;
    virtual AttachmentDownloadTaskEngine* attachmentDownloadTaskEngine() const = 0;
    virtual LocalDataItemEngine* localDataItemEngine() const = 0;
    /// The database file underneath the storage (and its cache).
    virtual QString databaseFilePathName() const = 0;
    virtual ServerPropertyEngine* serverPropertyEngine() const = 0;
    virtual UserSessionSnapshotEngine* userSessionSnapshotEngine() const = 0;
    /// Empties the storage's caches; stored data stays, later reads fill them again.
    virtual void clearStorageCache() = 0;
    /// Where every password stretch and check of this engine's users runs; lives as long as the
    /// engine.
    PasswordWorkPool* passwordWorkPool() const { return m_passwordWorkPool.get(); }

    /// Whether the process runs a GUI application (a client) or not (the server). Only while
    /// the application object exists.
    static bool isServerSide();
    static bool isClientSide();

signals:
    /// Every event of every sub-engine, emitted after its writes and delivered to each listener
    /// directly, in connect order, before the emitting operation returns.
    void engineEvent(const EngineEvent& event);

private:
    // Not a child object: the engine's children are its storage and its sub-engines. Goes
    // before them, once its running jobs are done; the jobs touch only their own copies.
    std::unique_ptr<PasswordWorkPool> m_passwordWorkPool;
};
