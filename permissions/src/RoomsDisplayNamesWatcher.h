#pragma once

#include "permissions/src/RoomDisplayNameHash.h"

#include <QObject>
#include <QString>
#include <QtGlobal>

class Engine;
class EngineEvent;

/// The name under which each user sees a room, cached per room and viewer and kept current as
/// rooms and users change. One per engine, which owns it.
class RoomsDisplayNamesWatcher : public QObject
{
    Q_OBJECT

public:
    static RoomsDisplayNamesWatcher* instance(Engine* engine);

    explicit RoomsDisplayNamesWatcher(Engine* engine);

    QString roomDisplayName(qint64 roomId, qint64 userId);
    static QString composeRoomDisplayName(qint64 roomId, qint64 userId, Engine* engine);

signals:
    void roomDisplayNameChanged(qint64 roomId, qint64 userId);

private slots:
    void onEngineEvent(const EngineEvent& event);

private:
    void checkRoomDisplayNameChanged(qint64 roomId);

    Engine* m_engine;
    RoomDisplayNameHash m_roomDisplayNameHash;
};
