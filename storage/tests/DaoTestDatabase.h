#pragma once

#include "storage/src/SQLiteDatabase.h"
#include "storage/src/impl/DaoImplNeeds.h"
#include "storage/src/impl/EntityIdCounterDaoImpl.h"
#include "storage/src/impl/PreparedStatementPool.h"
#include "test_support/src/TempDir.h"

#include <memory>

namespace storage_test {

/// The machinery the storage gives its data-access objects, on a fresh database file, so that
/// one table's DAO can be tested alone. Foreign keys stay off (the storage switches them on),
/// so a table can be filled without the tables it references.
class DaoTestDatabase
{
public:
    explicit DaoTestDatabase(bool foreignKeys = false)
        : m_filePath(m_tempDir.filePath(QStringLiteral("test.db")))
        , m_database(std::make_unique<SQLiteDatabase>(m_filePath))
    {
        if (foreignKeys) {
            m_database->configure(QStringLiteral("PRAGMA foreign_keys = ON"));
        }
        m_pool = std::make_unique<storage_impl::PreparedStatementPool>(m_database.get());
        m_idCounter = std::make_unique<storage_impl::EntityIdCounterDaoImpl>(m_pool.get());
        m_needs = std::make_unique<storage_impl::DaoImplNeeds>(m_pool.get(), m_idCounter.get());
    }

    ~DaoTestDatabase()
    {
        m_needs.reset();
        m_idCounter.reset();
        m_pool.reset();
        m_database.reset();
    }

    storage_impl::DaoImplNeeds* needs() const { return m_needs.get(); }
    storage_impl::PreparedStatementPool* pool() const { return m_pool.get(); }
    SQLiteDatabase* database() const { return m_database.get(); }
    const QString& filePath() const { return m_filePath; }
    /// Commits the pass's writes now instead of at the end of the event-loop pass.
    void commit() { m_pool->forceCommitTransaction(); }

private:
    test_support::TempDir m_tempDir;
    QString m_filePath;
    std::unique_ptr<SQLiteDatabase> m_database;
    std::unique_ptr<storage_impl::PreparedStatementPool> m_pool;
    std::unique_ptr<storage_impl::EntityIdCounterDaoImpl> m_idCounter;
    std::unique_ptr<storage_impl::DaoImplNeeds> m_needs;
};

} // namespace storage_test
