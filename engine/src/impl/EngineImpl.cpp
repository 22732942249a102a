/*
 * Builds the engine out of one storage and twelve sub-engines and gives out access to them. The
 * constructor adopts the storage, then creates the sub-engines, each of which gets the same
 * storage and a pointer back to this engine, through which it can reach its siblings. Events run
 * the other way: a sub-engine emits its own engineEvent, the slot here repeats it, and a listener
 * needs to connect only to the engine to hear all twelve.
 */
#include "engine/src/impl/EngineImpl.h"

#include "engine/src/impl/AttachmentDownloadTaskEngineImpl.h"
#include "engine/src/impl/AttachmentEngineImpl.h"
#include "engine/src/impl/AttachmentUploadTaskEngineImpl.h"
#include "engine/src/impl/LocalDataItemEngineImpl.h"
#include "engine/src/impl/RoomEngineImpl.h"
#include "engine/src/impl/RoomPictureEngineImpl.h"
#include "engine/src/impl/ServerPropertyEngineImpl.h"
#include "engine/src/impl/TextMessageEngineImpl.h"
#include "engine/src/impl/UserEngineImpl.h"
#include "engine/src/impl/UserPictureEngineImpl.h"
#include "engine/src/impl/UserSessionSnapshotEngineImpl.h"
#include "engine/src/impl/UserToRoomRelationEngineImpl.h"
#include "storage/src/Storage.h"

namespace engine_impl {

namespace {

// A template because each sub-engine class declares an engineEvent signal of its own, and the
// connection is checked against that class at compile time. The slot comes in as an argument since
// emitEngineEvent is private: the constructor may take its address, this free function may not.
template <typename SubEngineImpl>
SubEngineImpl* createSubEngine(
    Storage* storage, EngineImpl* engine, void (EngineImpl::*slot)(const EngineEvent&))
{
    auto* subEngine = new SubEngineImpl(storage, engine);
    // Sender and receiver share a thread, so the slot runs inside the emit. The sub-engines rely
    // on that, as they emit events that are local variables of the emitting method.
    QObject::connect(subEngine, &SubEngineImpl::engineEvent, engine, slot);
    return subEngine;
}

} // namespace

// The storage must not be null and must live in this object's thread, or Qt refuses to make it a
// child. The sub-engine pointers are unset until their line below has run, so a sub-engine's
// constructor may keep the engine pointer but must not ask it for a sibling.
EngineImpl::EngineImpl(Storage* storage, QObject* parent)
    : Engine(parent)
    , m_storage(storage)
{
    // Before any sub-engine exists: the first child is destroyed first, so the storage (and a
    // cache's snapshot) is gone before the sub-engines that used it.
    m_storage->setParent(this);

    m_userEngine = createSubEngine<UserEngineImpl>(m_storage, this, &EngineImpl::emitEngineEvent);
    m_userPictureEngine
        = createSubEngine<UserPictureEngineImpl>(m_storage, this, &EngineImpl::emitEngineEvent);
    m_roomEngine = createSubEngine<RoomEngineImpl>(m_storage, this, &EngineImpl::emitEngineEvent);
    m_roomPictureEngine
        = createSubEngine<RoomPictureEngineImpl>(m_storage, this, &EngineImpl::emitEngineEvent);
    m_userToRoomRelationEngine = createSubEngine<UserToRoomRelationEngineImpl>(
        m_storage, this, &EngineImpl::emitEngineEvent);
    m_textMessageEngine
        = createSubEngine<TextMessageEngineImpl>(m_storage, this, &EngineImpl::emitEngineEvent);
    m_attachmentEngine
        = createSubEngine<AttachmentEngineImpl>(m_storage, this, &EngineImpl::emitEngineEvent);
    m_attachmentUploadTaskEngine = createSubEngine<AttachmentUploadTaskEngineImpl>(
        m_storage, this, &EngineImpl::emitEngineEvent);
    m_attachmentDownloadTaskEngine = createSubEngine<AttachmentDownloadTaskEngineImpl>(
        m_storage, this, &EngineImpl::emitEngineEvent);
    m_localDataItemEngine
        = createSubEngine<LocalDataItemEngineImpl>(m_storage, this, &EngineImpl::emitEngineEvent);
    m_serverPropertyEngine
        = createSubEngine<ServerPropertyEngineImpl>(m_storage, this, &EngineImpl::emitEngineEvent);
    m_userSessionSnapshotEngine = createSubEngine<UserSessionSnapshotEngineImpl>(
        m_storage, this, &EngineImpl::emitEngineEvent);

    // A database of an older version may still hold unsalted password hashes; none may remain
    // by the time anything reads a user.
    m_userEngine->upgradeLegacyPasswordHashes();
}

// The getters hand out pointers that stay owned by the engine; callers must not delete them or
// keep them beyond its life.
UserEngine* EngineImpl::userEngine() const { return m_userEngine; }

UserPictureEngine* EngineImpl::userPictureEngine() const { return m_userPictureEngine; }

RoomEngine* EngineImpl::roomEngine() const { return m_roomEngine; }

RoomPictureEngine* EngineImpl::roomPictureEngine() const { return m_roomPictureEngine; }

UserToRoomRelationEngine* EngineImpl::userToRoomRelationEngine() const
{
    return m_userToRoomRelationEngine;
}

TextMessageEngine* EngineImpl::textMessageEngine() const { return m_textMessageEngine; }

AttachmentEngine* EngineImpl::attachmentEngine() const { return m_attachmentEngine; }

AttachmentUploadTaskEngine* EngineImpl::attachmentUploadTaskEngine() const
{
    return m_attachmentUploadTaskEngine;
}

AttachmentDownloadTaskEngine* EngineImpl::attachmentDownloadTaskEngine() const
{
    return m_attachmentDownloadTaskEngine;
}

LocalDataItemEngine* EngineImpl::localDataItemEngine() const { return m_localDataItemEngine; }

QString EngineImpl::databaseFilePathName() const { return m_storage->databaseFilePathName(); }

ServerPropertyEngine* EngineImpl::serverPropertyEngine() const { return m_serverPropertyEngine; }

UserSessionSnapshotEngine* EngineImpl::userSessionSnapshotEngine() const
{
    return m_userSessionSnapshotEngine;
}

void EngineImpl::clearStorageCache() { m_storage->clearCache(); }

// Repeats the event by reference, without a copy, so a listener that wants to keep it must copy
// what it needs before returning.
void EngineImpl::emitEngineEvent(const EngineEvent& event) { emit engineEvent(event); }

} // namespace engine_impl
