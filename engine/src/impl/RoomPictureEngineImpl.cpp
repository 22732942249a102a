/*
 * Stores, replaces, deletes and looks up the pictures of rooms, one per room id. Both public ways
 * to save a picture check that the room exists and then meet in one private method that writes and
 * emits the event. Lookups go straight to the storage.
 */
#include "engine/src/impl/RoomPictureEngineImpl.h"

#include "engine/src/Engine.h"
#include "engine/src/EngineError.h"
#include "engine/src/RoomPictureDeletedEngineEvent.h"
#include "engine/src/RoomPictureUpdatedEngineEvent.h"
#include "model/users_rooms/src/Room.h"
#include "model/users_rooms/src/RoomPicture.h"
#include "serialization/src/FlatSet.h"
#include "storage/src/RoomDao.h"
#include "storage/src/RoomPictureDao.h"
#include "storage/src/Storage.h"

#include <QDateTime>
#include <QtDebug>

namespace engine_impl {

RoomPictureEngineImpl::RoomPictureEngineImpl(Storage* storage, Engine* engine)
    : RoomPictureEngine(engine)
    , m_storage(storage)
    , m_engine(engine)
{ }

// For a picture given as bare image data: the timestamps are set here. An unknown room is logged
// and nothing is stored.
void RoomPictureEngineImpl::createOrUpdateRoomPicture(
    qint64 roomId, const QByteArray& imageData, const RoomPictureProperties& properties)
{
    if (m_storage->roomDao()->findRoomByRoomId(roomId).isNull()) {
        qCritical() << EngineError::msgRoomNotFoundByRoomId(roomId);
        return;
    }
    const RoomPicture stored = m_storage->roomPictureDao()->findRoomPictureByRoomId(roomId);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // Replacing a picture keeps its creation time. One first saved at 1000 and replaced at 5000 is
    // stored as created at 1000 and modified at 5000; a first picture gets the same value for
    // both.
    const qint64 created = stored.isNull() ? now : stored.createdUtcMillis();
    doCreateOrUpdateRoomPicture(RoomPicture(roomId, imageData, properties, created, now));
}

// For a picture that is already complete: its own timestamps are stored unchanged, with no look at
// the picture being replaced.
void RoomPictureEngineImpl::createOrUpdateRoomPicture(const RoomPicture& roomPicture)
{
    if (m_storage->roomDao()->findRoomByRoomId(roomPicture.roomId()).isNull()) {
        qCritical() << EngineError::msgRoomNotFoundByRoomId(roomPicture.roomId());
        return;
    }
    doCreateOrUpdateRoomPicture(roomPicture);
}

// Does not check the room itself, so each caller must have done so. The write comes before the
// event, so that a listener reads the new picture.
void RoomPictureEngineImpl::doCreateOrUpdateRoomPicture(const RoomPicture& roomPicture)
{
    m_storage->roomPictureDao()->insertOrReplaceRoomPicture(roomPicture);
    const RoomPictureUpdatedEngineEvent event(roomPicture.roomId());
    emit engineEvent(event);
}

// Emits the event even if the room had no picture, so listeners must cope with a deletion that
// changed nothing. RoomEngineImpl calls this for every room it deletes, while the room's row still
// exists.
void RoomPictureEngineImpl::deleteRoomPictureByRoomId(qint64 roomId)
{
    m_storage->roomPictureDao()->deleteRoomPictureByRoomId(roomId);
    const RoomPictureDeletedEngineEvent event(roomId);
    emit engineEvent(event);
}

RoomPicture RoomPictureEngineImpl::findRoomPictureByRoomId(qint64 roomId) const
{
    return m_storage->roomPictureDao()->findRoomPictureByRoomId(roomId);
}

QByteArray RoomPictureEngineImpl::roomPicturesChecksumByRoomIds(
    const FlatSet<qint64>& roomIds) const
{
    return m_storage->roomPictureDao()->roomPicturesChecksumByRoomIds(roomIds);
}

qint64 RoomPictureEngineImpl::roomPictureLastModifiedUtcMillisByRoomId(qint64 roomId) const
{
    return m_storage->roomPictureDao()->roomPictureLastModifiedUtcMillisByRoomId(roomId);
}

qint64 RoomPictureEngineImpl::roomPictureCount() const
{
    return m_storage->roomPictureDao()->roomPictureCount();
}

} // namespace engine_impl
