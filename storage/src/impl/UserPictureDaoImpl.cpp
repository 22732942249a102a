#include "storage/src/impl/UserPictureDaoImpl.h"

#include "model/src/UserPicture.h"
#include "serialization/src/FlatSet.h"
#include "storage/src/SQLiteStatement.h"
#include "storage/src/impl/DaoImplNeeds.h"

#include <QCryptographicHash>
#include <QtEndian>

namespace storage_impl {

namespace {

const char* const kCreateUserPictureTable
    = "CREATE TABLE IF NOT EXISTS USER_PICTURE (USER_ID INTEGER PRIMARY KEY, IMAGE_DATA BLOB, "
      "PROPERTIES BLOB, CREATED_UTC_MILLIS INTEGER NOT NULL, LAST_MODIFIED_UTC_MILLIS INTEGER NOT "
      "NULL, FOREIGN KEY (USER_ID) REFERENCES USER (USER_ID))";
const char* const kInsertOrReplaceUserPicture
    = "INSERT OR REPLACE INTO USER_PICTURE (USER_ID, IMAGE_DATA, PROPERTIES, CREATED_UTC_MILLIS, "
      "LAST_MODIFIED_UTC_MILLIS) VALUES (?, ?, ?, ?, ?)";
const char* const kDeleteUserPictureByUserId = "DELETE FROM USER_PICTURE WHERE USER_ID = ?";
const char* const kSelectUserPictureByUserId = "SELECT * FROM USER_PICTURE WHERE USER_ID = ?";
const char* const kSelectUserPictureLastModified
    = "SELECT LAST_MODIFIED_UTC_MILLIS FROM USER_PICTURE WHERE USER_ID = ?";
const char* const kCountUserPictures = "SELECT COUNT (*) FROM USER_PICTURE";

// Only integers reach the text, so no outside input can change what the statement does.
QString userPictureIdListText(const FlatSet<qint64>& ids)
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

UserPictureDaoImpl::UserPictureDaoImpl(DaoImplNeeds* needs)
    : m_needs(needs)
{
    m_needs->execSqlQuery(QByteArray(kCreateUserPictureTable));
}

void UserPictureDaoImpl::insertOrReplaceUserPicture(const UserPicture& userPicture)
{
    SQLiteStatementWrapper statement(m_needs->preparedStatement(kInsertOrReplaceUserPicture));
    statement.bind(userPicture.userId());
    statement.bind(userPicture.imageData());
    statement.bind(userPicture.properties().toByteArray());
    statement.bind(userPicture.createdUtcMillis());
    statement.bind(userPicture.lastModifiedUtcMillis());
    statement.exec();
}

void UserPictureDaoImpl::deleteUserPictureByUserId(qint64 userId)
{
    SQLiteStatementWrapper statement(m_needs->preparedStatement(kDeleteUserPictureByUserId));
    statement.bind(userId);
    statement.exec();
}

UserPicture UserPictureDaoImpl::findUserPictureByUserId(qint64 userId)
{
    SQLiteStatementWrapper statement(m_needs->preparedStatement(kSelectUserPictureByUserId));
    statement.bind(userId);
    if (statement.nextRow()) {
        return fromRow(&statement);
    }
    return UserPicture();
}

QByteArray UserPictureDaoImpl::usersPicturesChecksumByUsersIds(const FlatSet<qint64>& userIds)
{
    const QString sql
        = QStringLiteral(
              "SELECT USER_ID, LAST_MODIFIED_UTC_MILLIS FROM USER_PICTURE WHERE USER_ID IN (")
        + userPictureIdListText(userIds) + QStringLiteral(") ORDER BY USER_ID ASC");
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

qint64 UserPictureDaoImpl::userPictureLastModifiedUtcMillisByUserId(qint64 userId)
{
    SQLiteStatementWrapper statement(m_needs->preparedStatement(kSelectUserPictureLastModified));
    statement.bind(userId);
    if (statement.nextRow()) {
        return statement.nextInt64();
    }
    return -1;
}

qint64 UserPictureDaoImpl::userPictureCount()
{
    SQLiteStatementWrapper statement(m_needs->preparedStatement(kCountUserPictures));
    if (statement.nextRow()) {
        return statement.nextInt64();
    }
    return 0;
}

UserPicture UserPictureDaoImpl::fromRow(SQLiteStatementWrapper* row)
{
    const qint64 userId = row->nextInt64();
    const QByteArray imageData = row->nextByteArray();
    const QByteArray properties = row->nextByteArray();
    const qint64 createdUtcMillis = row->nextInt64();
    const qint64 lastModifiedUtcMillis = row->nextInt64();
    return UserPicture(userId, imageData, UserPictureProperties::fromByteArray(properties),
        createdUtcMillis, lastModifiedUtcMillis);
}

} // namespace storage_impl
