#pragma once

// The engine over the server's real storage stack on a fresh temporary database file, built in
// one place for every engine test: the database storage, the storage cache over it, and the
// engine over the cache. A recorder keeps every event that reaches `Engine::engineEvent`.

#include "engine/src/Engine.h"
#include "engine/src/EngineEvent.h"
#include "engine/src/impl/EngineImpl.h"
#include "storage/src/StorageImpl.h"
#include "storage_cache/src/StorageCache.h"
#include "test_support/src/TempDir.h"

#include <QCoreApplication>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

namespace engine_test {

/// The server runs the engine over the storage cache; false builds it over the database
/// storage alone.
inline constexpr bool kEngineOverStorageCache = true;

/// Keeps the type and the log form of every event of one engine, in arrival order, from its
/// construction on. `onEvent` (optional) runs inside the emission, where the event is live, so
/// a test can check its fields or read the engine's state at that moment.
class EngineEventRecorder
{
public:
    explicit EngineEventRecorder(Engine* engine)
    {
        m_connection = QObject::connect(
            engine, &Engine::engineEvent, engine, [this](const EngineEvent& event) {
                m_types.append(event.type().value());
                m_texts.append(event.toString());
                if (onEvent)
                    onEvent(event);
            });
    }
    ~EngineEventRecorder() { QObject::disconnect(m_connection); }
    EngineEventRecorder(const EngineEventRecorder&) = delete;
    EngineEventRecorder& operator=(const EngineEventRecorder&) = delete;

    const QList<EngineEventType::Value>& types() const { return m_types; }
    const QStringList& texts() const { return m_texts; }
    qsizetype count() const { return m_types.size(); }
    void clear()
    {
        m_types.clear();
        m_texts.clear();
    }

    std::function<void(const EngineEvent&)> onEvent;

private:
    QMetaObject::Connection m_connection;
    QList<EngineEventType::Value> m_types;
    QStringList m_texts;
};

class EngineTestStack
{
public:
    EngineTestStack()
        : m_databaseFilePathName(m_dir.filePath(QStringLiteral("engine_test.db")))
    {
        m_databaseStorage = new StorageImpl(m_databaseFilePathName, nullptr);
        Storage* engineStorage = m_databaseStorage;
        if constexpr (kEngineOverStorageCache)
            engineStorage = StorageCache::createImpl(m_databaseStorage, nullptr);
        m_storage = engineStorage;
        m_engine = new engine_impl::EngineImpl(m_storage, nullptr);
    }
    ~EngineTestStack()
    {
        // The engine owns the storage stack and takes it down with itself.
        delete m_engine;
    }
    EngineTestStack(const EngineTestStack&) = delete;
    EngineTestStack& operator=(const EngineTestStack&) = delete;

    Engine* engine() const { return m_engine; }
    /// What the engine is built over: the storage cache, or the database storage alone.
    Storage* storage() const { return m_storage; }
    /// The database storage at the bottom of the stack, for reads that bypass the cache.
    StorageImpl* databaseStorage() const { return m_databaseStorage; }
    const QString& databaseFilePathName() const { return m_databaseFilePathName; }

    /// Ends the event-loop pass, which commits the storage's open transaction.
    static void endPass() { QCoreApplication::processEvents(); }

private:
    test_support::TempDir m_dir;
    QString m_databaseFilePathName;
    StorageImpl* m_databaseStorage = nullptr;
    Storage* m_storage = nullptr;
    Engine* m_engine = nullptr;
};

} // namespace engine_test
