#pragma once

#include "engine/src/RoomPictureEngine.h"

class Engine;
class EngineEvent;
class Storage;

namespace engine_impl {

/// Room pictures over the storage's room picture table; the image bytes are stored as they
/// come. Main thread only.
class RoomPictureEngineImpl : public RoomPictureEngine
{
    Q_OBJECT

public:
    RoomPictureEngineImpl(Storage* storage, Engine* engine);

    void createOrUpdateRoomPicture(qint64 roomId, const QByteArray& imageData,
        const RoomPictureProperties& properties) override;
    void createOrUpdateRoomPicture(const RoomPicture& roomPicture) override;
    void deleteRoomPictureByRoomId(qint64 roomId) override;
    RoomPicture findRoomPictureByRoomId(qint64 roomId) const override;
    QByteArray roomPicturesChecksumByRoomIds(const FlatSet<qint64>& roomIds) const override;
    qint64 roomPictureLastModifiedUtcMillisByRoomId(qint64 roomId) const override;
    qint64 roomPictureCount() const override;

signals:
    void engineEvent(const EngineEvent& event);

private:
    void doCreateOrUpdateRoomPicture(const RoomPicture& roomPicture);

    Storage* m_storage;
    Engine* m_engine;
};

} // namespace engine_impl
