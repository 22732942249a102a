/*
 * Stores, finds and summarises pictures, one table per Traits type, without state of its own: the
 * caller passes DaoImplNeeds to each method that reaches the database. Fixed texts run as pooled
 * statements, while the checksum query is built for each call from two Traits pieces around an id
 * list. createTable has to run before the other queries. The bind order in insertOrReplace, the
 * SQL in Traits and the read order in fromRow must agree.
 */
#pragma once

#include "serialization/src/FlatSet.h"
#include "storage/src/SQLiteStatement.h"
#include "storage/src/impl/DaoImplNeeds.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QString>
#include <QtEndian>

namespace storage_impl {

/// The logic shared by the picture tables, which differ only in their names and model types.
/// `Traits` names the `Picture` and `Properties` types, `ownerId(picture)`, and the table's SQL
/// texts as literals: the statement pool keys statements by the literal's address.
template <typename Traits> class PictureTable
{
public:
    using Picture = typename Traits::Picture;

    static void createTable(DaoImplNeeds* needs)
    {
        needs->execSqlQuery(QByteArray(Traits::kCreateTable));
    }

    static void insertOrReplace(DaoImplNeeds* needs, const Picture& picture)
    {
        SQLiteStatementWrapper statement(needs->preparedStatement(Traits::kInsertOrReplace));
        statement.bind(Traits::ownerId(picture));
        statement.bind(picture.imageData());
        statement.bind(picture.properties().toByteArray());
        statement.bind(picture.createdUtcMillis());
        statement.bind(picture.lastModifiedUtcMillis());
        statement.exec();
    }

    static void deleteByOwnerId(DaoImplNeeds* needs, qint64 ownerId)
    {
        SQLiteStatementWrapper statement(needs->preparedStatement(Traits::kDeleteByOwnerId));
        statement.bind(ownerId);
        statement.exec();
    }

    // A missing picture comes back as a default-constructed Picture.
    static Picture findByOwnerId(DaoImplNeeds* needs, qint64 ownerId)
    {
        SQLiteStatementWrapper statement(needs->preparedStatement(Traits::kSelectByOwnerId));
        statement.bind(ownerId);
        if (statement.nextRow()) {
            return fromRow(&statement);
        }
        return Picture();
    }

    // The digest depends on the order of the rows, so the SQL in Traits must return them in the
    // order the clients use. When no row matches, the result is the 20-byte SHA-1 of empty input,
    // not an empty array.
    static QByteArray checksumByOwnerIds(DaoImplNeeds* needs, const FlatSet<qint64>& ownerIds)
    {
        // Not pooled: the id list makes every text different.
        const QString sql = QString::fromLatin1(Traits::kChecksumSelectHead)
            + DaoImplNeeds::idListText(ownerIds) + QString::fromLatin1(Traits::kChecksumSelectTail);
        SQLiteStatementWrapper statement(sql, needs->database());
        QCryptographicHash hash(QCryptographicHash::Sha1);
        while (statement.nextRow()) {
            // Clients compute the same digest from their copies: 16 little-endian bytes per
            // picture.
            uchar entry[16];
            // The first column fills bytes 0 to 7 and the second bytes 8 to 15. The value 1
            // becomes 01 followed by seven zero bytes on any processor, so the digest does not
            // depend on the machine's byte order.
            qToLittleEndian<qint64>(statement.nextInt64(), entry);
            qToLittleEndian<qint64>(statement.nextInt64(), entry + 8);
            hash.addData(QByteArrayView(reinterpret_cast<const char*>(entry), sizeof(entry)));
        }
        return hash.result();
    }

    static qint64 lastModifiedUtcMillisByOwnerId(DaoImplNeeds* needs, qint64 ownerId)
    {
        SQLiteStatementWrapper statement(needs->preparedStatement(Traits::kSelectLastModified));
        statement.bind(ownerId);
        if (statement.nextRow()) {
            return statement.nextInt64();
        }
        // Tells a missing picture apart from one whose stored time is 0.
        return -1;
    }

    static qint64 count(DaoImplNeeds* needs)
    {
        SQLiteStatementWrapper statement(needs->preparedStatement(Traits::kCount));
        if (statement.nextRow()) {
            return statement.nextInt64();
        }
        return 0;
    }

    static Picture fromRow(SQLiteStatementWrapper* row)
    {
        // Each read moves to the next column, so the order of these lines must follow the select's
        // columns; inside the constructor call the order of evaluation would be unspecified.
        const qint64 ownerId = row->nextInt64();
        const QByteArray imageData = row->nextByteArray();
        const QByteArray properties = row->nextByteArray();
        const qint64 createdUtcMillis = row->nextInt64();
        const qint64 lastModifiedUtcMillis = row->nextInt64();
        return Picture(ownerId, imageData, Traits::Properties::fromByteArray(properties),
            createdUtcMillis, lastModifiedUtcMillis);
    }
};

} // namespace storage_impl
