/*
 * Declares the SQLite-backed store of server properties, which works through a DaoImplNeeds
 * pointer it does not own.
 */
#pragma once

#include "storage/src/ServerPropertyDao.h"

class SQLiteStatementWrapper;

namespace storage_impl {

class DaoImplNeeds;

class ServerPropertyDaoImpl : public ServerPropertyDao
{
public:
    explicit ServerPropertyDaoImpl(DaoImplNeeds* needs);

    void insertOrReplaceServerProperty(const ServerProperty& serverProperty) override;
    ServerProperty findServerPropertyByServerPropertyType(
        const ServerPropertyType& serverPropertyType) override;

    // Expects a row that nextRow() has already reached, with no column read yet.
    static ServerProperty fromRow(SQLiteStatementWrapper* row);

private:
    DaoImplNeeds* m_needs;
};

} // namespace storage_impl
