#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class SQLiteDatabase;
class SQLiteStatement;

template <typename T> class FlatSet;

namespace storage_impl {

class EntityIdCounterDaoImpl;
class PreparedStatementPool;

/// What every data-access object is given: pooled statements, direct schema execution, index
/// creation, the forced commit and the id counter. Owned by the storage, shared by all DAOs.
class DaoImplNeeds
{
public:
    DaoImplNeeds(PreparedStatementPool* pool, EntityIdCounterDaoImpl* idCounter);

    SQLiteDatabase* database() const;
    /// For fixed SQL literals only; opens the pass's transaction unless the text is a SELECT.
    SQLiteStatement* preparedStatement(const char* sql);
    void forceCommitTransaction();
    /// Runs the text directly on the database; joins an open transaction, never begins one.
    void execSqlQuery(const QByteArray& sql);
    /// One single-column index "IDX_<table>_<column>" per listed column.
    void createIndexesIfNotExists(const QString& tableName, const QList<QString>& columnNames);

    EntityIdCounterDaoImpl* idCounter() const { return m_idCounter; }

    /// The ids as they go into a statement built at run time: decimal, ascending, joined by
    /// single commas. Only integers reach such a text, so no outside input can change what the
    /// statement does.
    static QString idListText(const FlatSet<qint64>& ids);

private:
    PreparedStatementPool* m_pool;
    EntityIdCounterDaoImpl* m_idCounter;
};

} // namespace storage_impl
