/*
 * Keeps attachment rows in SQLite and turns them back into Attachment values, sets of ids and maps
 * from id to last-modified time. The constructor creates the table and its indexes first, so that
 * the statements prepared later find them in place. Reads and writes then prepare a text, bind
 * values in the order of its question marks, and execute it or step through its rows. Full rows
 * pass through fromRow() and pairs of id and time through readIdToLastModifiedMap(); the summary
 * checksum is computed from the room's whole map.
 */
#include "storage/src/impl/AttachmentDaoImpl.h"

#include "model/media_attachments/src/Attachment.h"
#include "model/media_attachments/src/AttachmentSet.h"
#include "model/users_rooms/src/EntityIdRange.h"
#include "model/users_rooms/src/EntityIdToLastModifiedMap.h"
#include "model/users_rooms/src/EntityType.h"
#include "storage/src/SQLiteStatement.h"
#include "storage/src/impl/DaoImplNeeds.h"
#include "storage/src/impl/EntityIdCounterDaoImpl.h"

#include <QString>

namespace storage_impl {

namespace {

// The column order is a contract with fromRow(), which reads a SELECT * by position: a column
// added or moved here needs the same change there. IF NOT EXISTS leaves an existing table as it
// is, so an edit of this text does not reach databases created earlier.
const char* const kCreateTableSql
    = "CREATE TABLE IF NOT EXISTS ATTACHMENT (ATTACHMENT_ID INTEGER PRIMARY KEY, TEXT_MESSAGE_ID "
      "INTEGER NOT NULL, ROOM_ID INTEGER NOT NULL, ATTACHMENT_STATE INTEGER NOT NULL, FILE_NAME "
      "TEXT, FILE_SIZE INTEGER NOT NULL, FILE_CHECKSUM BLOB, PROPERTIES BLOB, CREATED_UTC_MILLIS "
      "INTEGER NOT NULL, LAST_MODIFIED_UTC_MILLIS INTEGER NOT NULL, FOREIGN KEY (TEXT_MESSAGE_ID) "
      "REFERENCES TEXT_MESSAGE (TEXT_MESSAGE_ID), FOREIGN KEY (ROOM_ID) REFERENCES ROOM "
      "(ROOM_ID))";
// A plain INSERT on a primary key: an id that is already stored makes the statement fail instead
// of replacing the row.
const char* const kInsertSql
    = "INSERT INTO ATTACHMENT (ATTACHMENT_ID, TEXT_MESSAGE_ID, ROOM_ID, ATTACHMENT_STATE, "
      "FILE_NAME, FILE_SIZE, FILE_CHECKSUM, PROPERTIES, CREATED_UTC_MILLIS, "
      "LAST_MODIFIED_UTC_MILLIS ) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
const char* const kUpdateSql
    = "UPDATE ATTACHMENT SET TEXT_MESSAGE_ID = ?, ROOM_ID = ?, ATTACHMENT_STATE = ?, FILE_NAME "
      "= ?, FILE_SIZE = ?, FILE_CHECKSUM = ?, PROPERTIES = ?, CREATED_UTC_MILLIS = ?, "
      "LAST_MODIFIED_UTC_MILLIS = ? WHERE ATTACHMENT_ID = ?";
const char* const kDeleteByAttachmentIdSql = "DELETE FROM ATTACHMENT WHERE ATTACHMENT_ID = ?";
const char* const kSelectByAttachmentIdSql = "SELECT * FROM ATTACHMENT WHERE ATTACHMENT_ID = ?";
const char* const kCountSql = "SELECT COUNT (*) FROM ATTACHMENT";

// Expects exactly two columns, the id and then the time, as the room queries select them. It
// starts with nextRow(), so the caller hands over a statement that is bound but not yet stepped;
// no rows give an empty map.
EntityIdToLastModifiedMap readIdToLastModifiedMap(SQLiteStatementWrapper* statement)
{
    EntityIdToLastModifiedMap result;
    while (statement->nextRow()) {
        // Each read moves on to the next column, so the two values are taken in separate
        // statements: as arguments of one call they could be evaluated in either order and
        // swapped.
        const qint64 attachmentId = statement->nextInt64();
        const qint64 lastModifiedUtcMillis = statement->nextInt64();
        result.insert(attachmentId, lastModifiedUtcMillis);
    }
    return result;
}

} // namespace

AttachmentDaoImpl::AttachmentDaoImpl(DaoImplNeeds* needs)
    : m_needs(needs)
{
    m_needs->execSqlQuery(QByteArray(kCreateTableSql));
    // These serve the lookups and deletes by message and the deletes by room, which would
    // otherwise scan the whole table.
    m_needs->createIndexesIfNotExists(QStringLiteral("ATTACHMENT"),
        { QStringLiteral("TEXT_MESSAGE_ID"), QStringLiteral("ROOM_ID") });
    // A room's ids with their times in id order, read from the index alone, as the message
    // table's twin index does for its rows: through the room index each is a random table page.
    m_needs->execSqlQuery(QByteArrayLiteral(
        "CREATE INDEX IF NOT EXISTS IDX_ATTACHMENT_ROOM_ID_ATTACHMENT_ID_LAST_MODIFIED_UTC_MILLIS "
        "ON ATTACHMENT(ROOM_ID, ATTACHMENT_ID, LAST_MODIFIED_UTC_MILLIS)"));
}

// Takes the id from the counter kept for attachments and writes no attachment row; the caller puts
// the id into the value it inserts.
qint64 AttachmentDaoImpl::nextAttachmentId()
{
    return m_needs->idCounter()->nextEntityId(EntityType(EntityType::Attachment));
}

void AttachmentDaoImpl::insertAttachment(const Attachment& attachment)
{
    SQLiteStatementWrapper statement(m_needs->preparedStatement(kInsertSql));
    statement.bind(attachment.attachmentId());
    statement.bind(attachment.textMessageId());
    statement.bind(attachment.roomId());
    // The state is stored as its number and turned back by AttachmentState::fromInt() in
    // fromRow(), so renumbering the states would change the meaning of stored rows.
    statement.bind(static_cast<qint32>(attachment.attachmentState().value()));
    statement.bind(attachment.fileName());
    statement.bind(attachment.fileSize());
    statement.bind(attachment.fileChecksum());
    statement.bind(attachment.properties().toByteArray());
    statement.bind(attachment.createdUtcMillis());
    statement.bind(attachment.lastModifiedUtcMillis());
    statement.exec();
}

// The nine SET columns are bound in table order and the id last, because its placeholder stands in
// the WHERE clause. An id without a row updates nothing and is no error to SQLite. The
// last-modified time is written as the value carries it, so an edit shows up in the maps and the
// checksum only if the caller has changed that time.
void AttachmentDaoImpl::updateAttachment(const Attachment& attachment)
{
    SQLiteStatementWrapper statement(m_needs->preparedStatement(kUpdateSql));
    statement.bind(attachment.textMessageId());
    statement.bind(attachment.roomId());
    statement.bind(static_cast<qint32>(attachment.attachmentState().value()));
    statement.bind(attachment.fileName());
    statement.bind(attachment.fileSize());
    statement.bind(attachment.fileChecksum());
    statement.bind(attachment.properties().toByteArray());
    statement.bind(attachment.createdUtcMillis());
    statement.bind(attachment.lastModifiedUtcMillis());
    statement.bind(attachment.attachmentId());
    statement.exec();
}

void AttachmentDaoImpl::deleteAttachmentByAttachmentId(qint64 attachmentId)
{
    SQLiteStatementWrapper statement(m_needs->preparedStatement(kDeleteByAttachmentIdSql));
    statement.bind(attachmentId);
    statement.exec();
}

void AttachmentDaoImpl::deleteAttachmentsByRoomId(qint64 roomId)
{
    SQLiteStatementWrapper statement(m_needs->preparedStatement(kDeleteAttachmentsByRoomIdSql));
    statement.bind(roomId);
    statement.exec();
}

Attachment AttachmentDaoImpl::findAttachmentByAttachmentId(qint64 attachmentId)
{
    SQLiteStatementWrapper statement(m_needs->preparedStatement(kSelectByAttachmentIdSql));
    statement.bind(attachmentId);
    if (statement.nextRow()) {
        return fromRow(&statement);
    }
    // A missing row is answered with a default-constructed attachment, not with an error.
    return Attachment();
}

AttachmentSet AttachmentDaoImpl::selectAttachmentsByTextMessageId(qint64 textMessageId)
{
    AttachmentSet result;
    SQLiteStatementWrapper statement(
        m_needs->preparedStatement(kSelectAttachmentsByTextMessageIdSql));
    statement.bind(textMessageId);
    while (statement.nextRow()) {
        result.insert(fromRow(&statement));
    }
    return result;
}

// Ids without a row are simply absent from the result, so it can be smaller than the request.
AttachmentSet AttachmentDaoImpl::selectAttachmentsByAttachmentIds(
    const FlatSet<qint64>& attachmentIds)
{
    // Only integers enter the text, and all ids go into one statement: a query per id would
    // cost a round through the library for every attachment of a large request.
    const QString sql = QStringLiteral("SELECT * FROM ATTACHMENT WHERE ATTACHMENT_ID IN (")
        + DaoImplNeeds::idListText(attachmentIds) + QStringLiteral(") ORDER BY ATTACHMENT_ID ASC");

    AttachmentSet result;
    // The text differs with the ids, so this statement is built directly on the database and not
    // through preparedStatement(), which the fixed texts use.
    SQLiteStatementWrapper statement(sql, m_needs->database());
    while (statement.nextRow()) {
        result.insert(fromRow(&statement));
    }
    return result;
}

EntityIdToLastModifiedMap AttachmentDaoImpl::attachmentIdToLastModifiedMap(qint64 roomId)
{
    SQLiteStatementWrapper statement(
        m_needs->preparedStatement(kSelectIdToLastModifiedByRoomIdSql));
    statement.bind(roomId);
    return readIdToLastModifiedMap(&statement);
}

// Both bounds belong to the range: with ids 4, 5, 7 and 9 stored in the room, the range 5 to 9
// gives 5, 7 and 9. A minimum above the maximum matches nothing.
EntityIdToLastModifiedMap AttachmentDaoImpl::attachmentIdToLastModifiedMap(
    qint64 roomId, const EntityIdRange& range)
{
    SQLiteStatementWrapper statement(
        m_needs->preparedStatement(kSelectIdToLastModifiedByRoomIdAndRangeSql));
    statement.bind(roomId);
    statement.bind(range.minEntityId());
    statement.bind(range.maxEntityId());
    return readIdToLastModifiedMap(&statement);
}

// The ascending order is applied before the limit, so the lowest ids of the range are kept: ids 5,
// 7 and 9 with limit 2 give 5 and 7. A limit of 0 gives an empty map, and SQLite takes a negative
// one as no limit.
EntityIdToLastModifiedMap AttachmentDaoImpl::attachmentIdToLastModifiedMapFirst(
    qint64 roomId, const EntityIdRange& range, qint64 limit)
{
    SQLiteStatementWrapper statement(
        m_needs->preparedStatement(kSelectFirstIdToLastModifiedByRoomIdAndRangeSql));
    statement.bind(roomId);
    statement.bind(range.minEntityId());
    statement.bind(range.maxEntityId());
    statement.bind(limit);
    return readIdToLastModifiedMap(&statement);
}

// The attachment table has no author column; the author is that of the message the attachment
// belongs to.
FlatSet<qint64> AttachmentDaoImpl::attachmentIdsByUserId(qint64 userId)
{
    FlatSet<qint64> result;
    SQLiteStatementWrapper statement(m_needs->preparedStatement(kSelectAttachmentIdsByUserIdSql));
    statement.bind(userId);
    while (statement.nextRow()) {
        result.insert(statement.nextInt64());
    }
    return result;
}

void AttachmentDaoImpl::deleteAttachmentsByTextMessageId(qint64 textMessageId)
{
    SQLiteStatementWrapper statement(
        m_needs->preparedStatement(kDeleteAttachmentsByTextMessageIdSql));
    statement.bind(textMessageId);
    statement.exec();
}

// The author is looked up in the message table while this runs, so call it before the user's
// messages are deleted; afterwards the subquery finds no messages and the attachments stay.
void AttachmentDaoImpl::deleteAttachmentsByUserId(qint64 userId)
{
    SQLiteStatementWrapper statement(m_needs->preparedStatement(kDeleteAttachmentsByUserIdSql));
    statement.bind(userId);
    statement.exec();
}

QByteArray AttachmentDaoImpl::attachmentSummaryChecksum(qint64 roomId, int pageSize)
{
    // Through the virtual map, so that an override of the map is what the checksum covers.
    return attachmentIdToLastModifiedMap(roomId).paginate(pageSize).calculateChecksum();
}

// Reads a room in steps, with the last id of one step as `afterId` of the next. With ids 5, 7, 8
// and 12 and limit 2, starting after 0 gives 5 and 7, and starting after 7 gives 8 and 12. The
// bound itself is left out, so no entry comes twice.
EntityIdToLastModifiedMap AttachmentDaoImpl::attachmentIdToLastModifiedMapAfter(
    qint64 roomId, qint64 afterId, qint64 limit)
{
    SQLiteStatementWrapper statement(
        m_needs->preparedStatement(kSelectIdToLastModifiedByRoomIdAfterIdSql));
    statement.bind(roomId);
    statement.bind(afterId);
    statement.bind(limit);
    return readIdToLastModifiedMap(&statement);
}

qint64 AttachmentDaoImpl::attachmentCount()
{
    SQLiteStatementWrapper statement(m_needs->preparedStatement(kCountSql));
    if (statement.nextRow()) {
        return statement.nextInt64();
    }
    // COUNT yields one row even for an empty table, so this is only a fallback.
    return 0;
}

// Needs a row that nextRow() has just reached, with none of its columns read yet.
Attachment AttachmentDaoImpl::fromRow(SQLiteStatementWrapper* row)
{
    // Each value goes into a local first because the reads advance through the columns, while C++
    // leaves the order in which constructor arguments are evaluated open.
    const qint64 attachmentId = row->nextInt64();
    const qint64 textMessageId = row->nextInt64();
    const qint64 roomId = row->nextInt64();
    const qint32 attachmentState = row->nextInt32();
    const QString fileName = row->nextString();
    const qint64 fileSize = row->nextInt64();
    const QByteArray fileChecksum = row->nextByteArray();
    const QByteArray properties = row->nextByteArray();
    const qint64 createdUtcMillis = row->nextInt64();
    const qint64 lastModifiedUtcMillis = row->nextInt64();
    return Attachment(attachmentId, textMessageId, roomId,
        AttachmentState::fromInt(attachmentState), fileName, fileSize, fileChecksum,
        AttachmentProperties::fromByteArray(properties), createdUtcMillis, lastModifiedUtcMillis);
}

} // namespace storage_impl
