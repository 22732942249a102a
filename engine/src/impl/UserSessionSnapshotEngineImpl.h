#pragma once

#include "engine/src/UserSessionSnapshotEngine.h"

class Engine;
class EngineEvent;
class Storage;

namespace engine_impl {

/// Keeps no state: every call reads or writes the storage's session snapshot table. Its signal
/// is connected like every sub-engine's but never emitted.
class UserSessionSnapshotEngineImpl : public UserSessionSnapshotEngine
{
    Q_OBJECT

public:
    UserSessionSnapshotEngineImpl(Storage* storage, Engine* engine);

    QList<UserSessionSnapshot> takeAllUserSessionSnapshots() override;
    void syncUserSessionSnapshots(const QList<UserSessionSnapshot>& userSessionSnapshots) override;
    void setUserSessionSnapshot(const UserSessionSnapshot& userSessionSnapshot) override;
    void deleteUserSessionSnapshotByUserSessionId(const QByteArray& userSessionId) override;

signals:
    void engineEvent(const EngineEvent& event);

private:
    bool isUserStored(qint64 userId) const;

    Storage* m_storage;
    // Every sub-engine can reach its siblings through the engine; this one needs none yet.
    [[maybe_unused]] Engine* m_engine;
};

} // namespace engine_impl
