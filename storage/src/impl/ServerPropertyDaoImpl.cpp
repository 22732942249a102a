/*
 * Stores server properties as one blob per type in SERVER_PROPERTY. Construction creates the
 * table, a write replaces the row of the same type, and a lookup decodes its row through
 * fromRow().
 */
#include "storage/src/impl/ServerPropertyDaoImpl.h"

#include "model/permissions_options/src/ServerProperty.h"
#include "storage/src/SQLiteStatement.h"
#include "storage/src/impl/DaoImplNeeds.h"

namespace storage_impl {

ServerPropertyDaoImpl::ServerPropertyDaoImpl(DaoImplNeeds* needs)
    : m_needs(needs)
{
    m_needs->execSqlQuery(
        "CREATE TABLE IF NOT EXISTS SERVER_PROPERTY (TYPE INTEGER PRIMARY KEY, DATA BLOB)");
}

void ServerPropertyDaoImpl::insertOrReplaceServerProperty(const ServerProperty& serverProperty)
{
    // TYPE is the primary key, so writing a type twice leaves one row with the later data.
    SQLiteStatementWrapper statement(m_needs->preparedStatement(
        "INSERT OR REPLACE INTO SERVER_PROPERTY (TYPE, DATA) VALUES (?, ?)"));
    statement.bind(qint32(serverProperty.type().value()));
    statement.bind(serverProperty.data());
    statement.exec();
}

ServerProperty ServerPropertyDaoImpl::findServerPropertyByServerPropertyType(
    const ServerPropertyType& serverPropertyType)
{
    SQLiteStatementWrapper statement(
        m_needs->preparedStatement("SELECT * FROM SERVER_PROPERTY WHERE TYPE = ?"));
    statement.bind(qint32(serverPropertyType.value()));
    if (!statement.nextRow()) {
        // A type that was never stored yields a default-constructed property.
        return ServerProperty();
    }
    return fromRow(&statement);
}

ServerProperty ServerPropertyDaoImpl::fromRow(SQLiteStatementWrapper* row)
{
    // TYPE has to be read before DATA, in the order of the table's columns, because each read
    // advances to the next one.
    const ServerPropertyType type = ServerPropertyType::fromInt(row->nextInt32());
    const QByteArray data = row->nextByteArray();
    return ServerProperty::fromTypeAndData(type, data);
}

} // namespace storage_impl
