#pragma once

#include "engine/src/LocalDataItemEngine.h"

class Engine;
class EngineEvent;
class Storage;

namespace engine_impl {

/// Keeps no state: every call reads or writes the storage's local data item table.
class LocalDataItemEngineImpl : public LocalDataItemEngine
{
    Q_OBJECT

public:
    LocalDataItemEngineImpl(Storage* storage, Engine* engine);

    void scheduleSendingTextMessagesReadTimestampsToServer(
        const FlatSet<qint64>& textMessageIds, qint64 readUtcMillis) override;
    QList<LocalDataItem> localDataItemsByDataType(
        const LocalDataItemDataType& dataType, int limit) override;
    void deleteLocalDataItemByLocalDataItemId(qint64 localDataItemId) override;

signals:
    void engineEvent(const EngineEvent& event);

private:
    Storage* m_storage;
    // Every sub-engine can reach its siblings through the engine; this one needs none yet.
    [[maybe_unused]] Engine* m_engine;
};

} // namespace engine_impl
