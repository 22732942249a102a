#include "storage/src/impl/RoomPictureDaoImpl.h"

#include "model/src/RoomPicture.h"
#include "serialization/src/FlatSet.h"
#include "storage/src/SQLiteStatement.h"
#include "storage/src/impl/DaoImplNeeds.h"

#include <QCryptographicHash>
#include <QtEndian>

namespace storage_impl {

namespace {

const char* const kCreateRoomPictureTable
    = "CREATE TABLE IF NOT EXISTS ROOM_PICTURE (ROOM_ID INTEGER PRIMARY KEY, IMAGE_DATA BLOB, "
      "PROPERTIES BLOB, CREATED_UTC_MILLIS INTEGER NOT NULL, LAST_MODIFIED_UTC_MILLIS INTEGER NOT "
      "NULL, FOREIGN KEY (ROOM_ID) REFERENCES ROOM (ROOM_ID))";
const char* const kInsertOrReplaceRoomPicture
    = "INSERT OR REPLACE INTO ROOM_PICTURE (ROOM_ID, IMAGE_DATA, PROPERTIES, CREATED_UTC_MILLIS, "
      "LAST_MODIFIED_UTC_MILLIS) VALUES (?, ?, ?, ?, ?)";
const char* const kDeleteRoomPictureByRoomId = "DELETE FROM ROOM_PICTURE WHERE ROOM_ID = ?";
const char* const kSelectRoomPictureByRoomId = "SELECT * FROM ROOM_PICTURE WHERE ROOM_ID = ?";
const char* const kSelectRoomPictureLastModified
    = "SELECT LAST_MODIFIED_UTC_MILLIS FROM ROOM_PICTURE WHERE ROOM_ID = ?";
const char* const kCountRoomPictures = "SELECT COUNT (*) FROM ROOM_PICTURE";

// Only integers reach the text, so no outside input can change what the statement does.
QString roomPictureIdListText(const FlatSet<qint64>& ids)
{
    QString text;
    text.reserve(ids.size() * 8);
    for (const qint64 id : ids) {
        if (!text.isEmpty()) {
            text += QLatin1Char(',');
        }
        text += QString::number(id);
    }
    return text;
}

} // namespace

RoomPictureDaoImpl::RoomPictureDaoImpl(DaoImplNeeds* needs)
    : m_needs(needs)
{
    m_needs->execSqlQuery(QByteArray(kCreateRoomPictureTable));
}

void RoomPictureDaoImpl::insertOrReplaceRoomPicture(const RoomPicture& roomPicture)
{
    SQLiteStatementWrapper statement(m_needs->preparedStatement(kInsertOrReplaceRoomPicture));
    statement.bind(roomPicture.roomId());
    statement.bind(roomPicture.imageData());
    statement.bind(roomPicture.properties().toByteArray());
    statement.bind(roomPicture.createdUtcMillis());
    statement.bind(roomPicture.lastModifiedUtcMillis());
    statement.exec();
}

void RoomPictureDaoImpl::deleteRoomPictureByRoomId(qint64 roomId)
{
    SQLiteStatementWrapper statement(m_needs->preparedStatement(kDeleteRoomPictureByRoomId));
    statement.bind(roomId);
    statement.exec();
}

RoomPicture RoomPictureDaoImpl::findRoomPictureByRoomId(qint64 roomId)
{
    SQLiteStatementWrapper statement(m_needs->preparedStatement(kSelectRoomPictureByRoomId));
    statement.bind(roomId);
    if (statement.nextRow()) {
        return fromRow(&statement);
    }
    return RoomPicture();
}

QByteArray RoomPictureDaoImpl::roomPicturesChecksumByRoomIds(const FlatSet<qint64>& roomIds)
{
    const QString sql
        = QStringLiteral(
              "SELECT ROOM_ID, LAST_MODIFIED_UTC_MILLIS FROM ROOM_PICTURE WHERE ROOM_ID IN (")
        + roomPictureIdListText(roomIds) + QStringLiteral(") ORDER BY ROOM_ID ASC");
    SQLiteStatementWrapper statement(sql, m_needs->database());
    QCryptographicHash hash(QCryptographicHash::Sha1);
    while (statement.nextRow()) {
        // Clients compute the same digest from their copies: 16 little-endian bytes per picture.
        uchar entry[16];
        qToLittleEndian<qint64>(statement.nextInt64(), entry);
        qToLittleEndian<qint64>(statement.nextInt64(), entry + 8);
        hash.addData(QByteArrayView(reinterpret_cast<const char*>(entry), sizeof(entry)));
    }
    return hash.result();
}

qint64 RoomPictureDaoImpl::roomPictureLastModifiedUtcMillisByRoomId(qint64 roomId)
{
    SQLiteStatementWrapper statement(m_needs->preparedStatement(kSelectRoomPictureLastModified));
    statement.bind(roomId);
    if (statement.nextRow()) {
        return statement.nextInt64();
    }
    return -1;
}

qint64 RoomPictureDaoImpl::roomPictureCount()
{
    SQLiteStatementWrapper statement(m_needs->preparedStatement(kCountRoomPictures));
    if (statement.nextRow()) {
        return statement.nextInt64();
    }
    return 0;
}

RoomPicture RoomPictureDaoImpl::fromRow(SQLiteStatementWrapper* row)
{
    const qint64 roomId = row->nextInt64();
    const QByteArray imageData = row->nextByteArray();
    const QByteArray properties = row->nextByteArray();
    const qint64 createdUtcMillis = row->nextInt64();
    const qint64 lastModifiedUtcMillis = row->nextInt64();
    return RoomPicture(roomId, imageData, RoomPictureProperties::fromByteArray(properties),
        createdUtcMillis, lastModifiedUtcMillis);
}

} // namespace storage_impl
