/*
 * Routes the DAOs' pooled statements and commits through one statement pool, runs schema texts
 * directly on that pool's database, and composes the SQL pieces, such as index names and id lists,
 * that are built as text.
 */
#include "storage/src/impl/DaoImplNeeds.h"

#include "serialization/src/FlatSet.h"
#include "storage/src/SQLiteDatabase.h"
#include "storage/src/impl/PreparedStatementPool.h"

namespace storage_impl {

DaoImplNeeds::DaoImplNeeds(PreparedStatementPool* pool, EntityIdCounterDaoImpl* idCounter)
    : m_pool(pool)
    , m_idCounter(idCounter)
{ }

SQLiteDatabase* DaoImplNeeds::database() const { return m_pool->database(); }

SQLiteStatement* DaoImplNeeds::preparedStatement(const char* sql)
{
    return m_pool->preparedStatement(sql);
}

void DaoImplNeeds::forceCommitTransaction() { m_pool->forceCommitTransaction(); }

void DaoImplNeeds::execSqlQuery(const QByteArray& sql)
{
    m_pool->database()->exec(QString::fromUtf8(sql));
}

void DaoImplNeeds::createIndexesIfNotExists(
    const QString& tableName, const QList<QString>& columnNames)
{
    for (const QString& columnName : columnNames) {
        // For table LOCAL_DATA_ITEM and column DATA_TYPE the name is
        // IDX_LOCAL_DATA_ITEM_DATA_TYPE. The names enter the SQL unquoted, so they must be plain
        // identifiers.
        const QString indexName
            = QStringLiteral("IDX_") + tableName + QLatin1Char('_') + columnName;
        m_pool->database()->exec(QStringLiteral("CREATE INDEX IF NOT EXISTS ") + indexName
            + QStringLiteral(" ON ") + tableName + QLatin1Char('(') + columnName
            + QLatin1Char(')'));
    }
}

// The ids 3, 7 and 12 give 3,7,12; an empty set gives an empty text.
QString DaoImplNeeds::idListText(const FlatSet<qint64>& ids)
{
    QByteArray text;
    // Only a first guess at the size; longer ids make the array grow.
    text.reserve(ids.size() * 8);
    for (const qint64 id : ids) {
        if (!text.isEmpty()) {
            text.append(',');
        }
        text.append(QByteArray::number(id));
    }
    return QString::fromLatin1(text);
}

} // namespace storage_impl
