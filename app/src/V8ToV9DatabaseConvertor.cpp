/*
 * Builds a version 9 database beside a version 8 one and fills it table by table. The public entry
 * point decides whether there is work to do, and convert() then opens both files, creates the new
 * tables, copies the rows inside one transaction, closes the connections and gives the finished
 * file its real name. Errors travel upwards as thrown QSqlError values and are turned into a log
 * line and a false result in one place only. The table copies share one streaming routine, and
 * each supplies its column lists and, where the format changed, a function that maps one row.
 * Tables must be copied parents first, because foreign keys are enforced while the rows go in.
 */
#include "app/src/V8ToV9DatabaseConvertor.h"

#include "model/media_attachments/src/AttachmentProperties.h"
#include "model/text_messages/src/TextMarkupType.h"
#include "model/text_messages/src/TextMessagePriority.h"
#include "model/text_messages/src/TextMessageProperties.h"
#include "model/users_rooms/src/UserToRoomRelationProperties.h"

#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace {

// Names Qt's SQLite driver, used for both connections.
const QString kDriverName = QStringLiteral("QSQLITE");
const QString kV8FileName = QStringLiteral("orlimo_server_database_v8.db");
// The new file is written under this name beside its own and renamed only once committed, so
// that a run cut short leaves nothing that passes for a finished conversion.
const QString kTmpFileSuffix = QStringLiteral(".converting");
// SQLite names its rollback journal after the database file plus this suffix, so the journal of
// any database path can be found by appending it.
const QString kJournalFileSuffix = QStringLiteral("-journal");

/// Logs the start and the end of one table's copy, with the time the copy took.
class LogTableCvt
{
public:
    explicit LogTableCvt(const QString& tableName)
        : m_tableName(tableName)
    {
        qDebug().noquote().nospace() << "    Converting " << m_tableName << " table...";
        m_timer.start();
    }

    // Called only after the last row is in. When a copy throws, this line is skipped, so a
    // "Converting" entry without its "Done" entry shows which table failed.
    void end()
    {
        qDebug().noquote().nospace() << "    Done converting " << m_tableName << " table."
                                     << " (" << m_timer.elapsed() << " ms)";
    }

private:
    QString m_tableName;
    QElapsedTimer m_timer;
};

// Runs one statement that returns no rows of interest and turns Qt's false result into a throw, so
// callers can list statements one after the other without checking each.
void execOrThrow(const QSqlDatabase& database, const QString& sql)
{
    QSqlQuery query(database);
    if (!query.exec(sql)) {
        throw query.lastError();
    }
}

// Wraps a file failure in the same type that the SQL failures use, so one catch handler logs both.
// The text reads like "Cannot create <path>: <reason>", with the reason taken from the QFile,
// which must therefore be the object the failed call was made on.
QSqlError fileError(const QString& what, const QFile& file)
{
    return QSqlError(
        what + QLatin1Char(' ') + file.fileName() + QStringLiteral(": ") + file.errorString(),
        QString(), QSqlError::ConnectionError);
}

// A file that is not there counts as success. One that exists and cannot be deleted throws, since
// the steps that follow rely on the name being free.
void removeIfPresent(const QString& filePath)
{
    QFile file(filePath);
    if (file.exists() && !file.remove()) {
        throw fileError(QStringLiteral("Cannot remove"), file);
    }
}

// The database holds password hashes, session ids and keys: the file is the owner's alone from
// its first byte on, whatever the umask. SQLite gives its journal the same mode.
void createOwnerOnlyFile(const QString& filePath)
{
    // A stale journal beside a fresh file would be played back into it.
    removeIfPresent(filePath + kJournalFileSuffix);
    // A run cut short can leave its temporary file behind, and the NewOnly open below fails on an
    // existing file. Clearing it first lets the next start try again from nothing.
    removeIfPresent(filePath);
    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    QFile file(filePath);
    // Passing the mode to open() means the file never exists with wider rights. The umask can
    // still take bits away from that mode, so setPermissions() then sets it exactly. The file
    // stays empty, which SQLite accepts as a new database.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, ownerOnly)
        || !file.setPermissions(ownerOnly)) {
        throw fileError(QStringLiteral("Cannot create"), file);
    }
}

// Clean-up after a failure that is already being reported, so the results are ignored. Whatever
// cannot be deleted here is met again by createOwnerOnlyFile() on the next attempt, which does
// throw.
void removeQuietly(const QString& filePath)
{
    QFile::remove(filePath + kJournalFileSuffix);
    QFile::remove(filePath);
}

// The driver reads a zero-length blob as a null byte array, which it would bind as NULL.
QVariant passedThrough(const QVariant& value)
{
    // Only the case of a present value holding a null byte array is changed. A real SQL NULL has
    // isNull() true and stays NULL, and numbers and texts go through as they are.
    if (!value.isNull() && value.typeId() == QMetaType::QByteArray
        && value.toByteArray().isNull()) {
        // A byte array made from "" is empty but not null, so it is bound as a zero-length blob.
        return QVariant(QByteArray(""));
    }
    return value;
}

// A variant that has a type but no value, which is bound as SQL NULL. It fills the PROPERTIES
// column of tables whose old form has nothing to put there.
QVariant nullBlob() { return QVariant(QMetaType::fromType<QByteArray>()); }

/// Streams every row of one table from the source into the target; bindRow binds one source
/// row's values to the prepared INSERT by position. Any failure, a read error included, throws.
template <typename BindRow>
void copyTable(const QSqlDatabase& source, const QSqlDatabase& target, const QString& tableName,
    const QStringList& sourceColumns, const QStringList& targetColumns, BindRow bindRow)
{
    LogTableCvt log(tableName);
    const QString separator = QStringLiteral(", ");

    QSqlQuery select(source);
    // Must be set before exec(). Without it the result keeps the rows already read so that it can
    // move backwards, and a large table would pile up in memory.
    select.setForwardOnly(true);
    // The table has the same name in both files; only the columns may differ. The position of a
    // name in sourceColumns is the index that bindRow passes to row.value().
    if (!select.exec(QStringLiteral("SELECT ") + sourceColumns.join(separator)
            + QStringLiteral(" FROM ") + tableName)) {
        throw select.lastError();
    }

    QStringList placeholders;
    // One placeholder for each target column: three columns give "VALUES (?, ?, ?)". bindRow has
    // to bind each position from 0 to the column count less one.
    for (qsizetype i = 0; i < targetColumns.size(); ++i) {
        placeholders.append(QStringLiteral("?"));
    }
    // Prepared once and executed again for each row, so the statement is parsed a single time.
    // Rebinding all positions for each row keeps values of the previous row from carrying over.
    QSqlQuery insert(target);
    if (!insert.prepare(QStringLiteral("INSERT INTO ") + tableName + QStringLiteral(" (")
            + targetColumns.join(separator) + QStringLiteral(") VALUES (")
            + placeholders.join(separator) + QStringLiteral(")"))) {
        throw insert.lastError();
    }

    for (;;) {
        const bool hasRow = select.next();
        // next() returns false both at the end of the rows and on a read error. Checking the error
        // first keeps a damaged source from looking like a shorter table, which would be committed
        // with rows missing.
        if (select.lastError().isValid()) {
            throw select.lastError();
        }
        if (!hasRow) {
            break;
        }
        bindRow(select, &insert);
        if (!insert.exec()) {
            throw insert.lastError();
        }
    }
    log.end();
}

/// For the tables whose columns are the same in both versions.
void copyUnchangedTable(const QSqlDatabase& source, const QSqlDatabase& target,
    const QString& tableName, const QStringList& columns)
{
    // The same list serves as source and target columns, so position i means the same column on
    // both sides and the values need no mapping beyond keeping empty blobs.
    copyTable(source, target, tableName, columns, columns,
        [columnCount = columns.size()](const QSqlQuery& row, QSqlQuery* insert) {
            for (int i = 0; i < columnCount; ++i) {
                insert->bindValue(i, passedThrough(row.value(i)));
            }
        });
}

// Maps the old CONTENT_TYPE number to a markup type. Numbers other than 2, 3 and 4 fall back to
// plain text, so an unknown value such as 7, or a NULL read as 0, does not stop the conversion.
TextMarkupType markupTypeFromContentType(int contentType)
{
    switch (contentType) {
    case 2:
        return TextMarkupType::TextHtml;
    case 3:
        return TextMarkupType::TextMarkdown;
    case 4:
        return TextMarkupType::TextCode;
    default:
        return TextMarkupType::TextPlain;
    }
}

} // namespace

bool V8ToV9DatabaseConvertor::tryToConvertIfNotExists(const QString& storageDirPath)
{
    const QDir storageDir(storageDirPath);
    // A directory that does not exist yet holds no old data, so this is a success with nothing
    // done, and the directory is not created here.
    if (!storageDir.exists()) {
        return true;
    }
    const QString v8FilePath = storageDir.absoluteFilePath(kV8FileName);
    if (!QFileInfo::exists(v8FilePath)) {
        return true;
    }
    const QString v9FilePath = storageDir.absoluteFilePath(
        QString::fromLatin1(V8ToV9DatabaseConvertor::kDatabaseFileName));
    // Existence alone is enough and the content is not looked at, because a conversion gives its
    // file this name only after the commit. Data already in a version 9 file is never overwritten
    // from the old one.
    if (QFileInfo::exists(v9FilePath)) {
        return true;
    }
    const QString tmpFilePath = v9FilePath + kTmpFileSuffix;

    qDebug() << "Start converting database from v8 to v9...";
    QElapsedTimer timer;
    timer.start();
    try {
        // convert() has no return value and reports failure only by throwing. The queries it used
        // are destroyed while the exception unwinds, before the handlers below close the
        // connections.
        convert(v8FilePath, v9FilePath, tmpFilePath);
    } catch (const QSqlError& error) {
        qCritical() << "Database conversion failed:" << error.text();
        // Close before deleting: an open connection still holds the temporary file, and some
        // platforms refuse to delete an open file. Closing also rolls back a transaction that was
        // not committed.
        closeDatabases();
        removeQuietly(tmpFilePath);
        return false;
    } catch (...) {
        // Catches whatever is not a QSqlError, such as a failed allocation, so that the caller
        // gets false and the temporary file is removed in this case too.
        qCritical() << "Database conversion failed:"
                    << "unspecified error";
        closeDatabases();
        removeQuietly(tmpFilePath);
        return false;
    }
    qDebug("Done converting database. (%lld ms)", static_cast<long long>(timer.elapsed()));
    return true;
}

void V8ToV9DatabaseConvertor::convert(
    const QString& v8FilePath, const QString& v9FilePath, const QString& tmpFilePath)
{
    // The file path doubles as the connection name. The two paths differ, so the connections do
    // not replace each other, and neither takes the place of the application's default connection.
    m_v8Database = QSqlDatabase::addDatabase(kDriverName, v8FilePath);
    m_v8Database.setDatabaseName(v8FilePath);
    // Options take effect at open(), so they are set before it. Read-only mode keeps the old file
    // unchanged and also makes open() fail on a missing file instead of creating an empty one.
    m_v8Database.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    if (!m_v8Database.open()) {
        throw m_v8Database.lastError();
    }

    // Has to come before the open below: SQLite then finds an existing file and keeps its
    // permissions, whereas a file it created itself would get its default mode.
    createOwnerOnlyFile(tmpFilePath);
    m_v9Database = QSqlDatabase::addDatabase(kDriverName, tmpFilePath);
    m_v9Database.setDatabaseName(tmpFilePath);
    if (!m_v9Database.open()) {
        throw m_v9Database.lastError();
    }

    execOrThrow(m_v9Database, QStringLiteral("PRAGMA foreign_keys = ON"));
    // One transaction covers both the tables and their rows. The file is complete or empty, never
    // half filled, and the inserts avoid a disk sync for each row.
    execOrThrow(m_v9Database, QStringLiteral("BEGIN TRANSACTION"));
    createTables();
    convertTables();
    execOrThrow(m_v9Database, QStringLiteral("COMMIT"));
    // The connections must let go of the file before it is renamed, as some platforms do not
    // rename an open file. On a later failure the handler calls this again, which then does
    // nothing.
    closeDatabases();

    // Refuses to replace a file of that name, should one have appeared meanwhile.
    QFile tmpFile(tmpFilePath);
    if (!tmpFile.rename(v9FilePath)) {
        throw fileError(QStringLiteral("Cannot rename"), tmpFile);
    }
}

// Runs inside the transaction opened by convert(), so a failing statement leaves no partial schema
// behind. Each table that convertTables() fills must be created here first.
void V8ToV9DatabaseConvertor::createTables()
{
    qDebug() << "  Creating tables...";
    QElapsedTimer timer;
    timer.start();
    createIdCounterTable();
    createRoomTable();
    createUserTable();
    createUserToRoomRelationTable();
    createUserPictureTable();
    createTextMessageTable();
    createAttachmentTable();
    createAttachmentDownloadTaskTable();
    createAttachmentUploadTaskTable();
    createLocalDataItemTable();
    createServerPropertyTable();
    qDebug("  Done creating tables. (%lld ms)", static_cast<long long>(timer.elapsed()));
}

// Holds one row for each entity type with the next id to hand out.
void V8ToV9DatabaseConvertor::createIdCounterTable()
{
    execOrThrow(m_v9Database,
        QStringLiteral("CREATE TABLE IF NOT EXISTS ID_COUNTER (ENTITY_TYPE INTEGER PRIMARY KEY, "
                       "NEXT_ENTITY_ID INTEGER)"));
}

// PROPERTIES and CREATED_UTC_MILLIS are the columns that the old table is not read for. The second
// is NOT NULL, so the copy has to supply a value for it.
void V8ToV9DatabaseConvertor::createRoomTable()
{
    execOrThrow(m_v9Database,
        QStringLiteral("CREATE TABLE IF NOT EXISTS ROOM (ROOM_ID INTEGER PRIMARY KEY, "
                       "ROOM_TYPE INTEGER NOT NULL, ROOM_NAME TEXT, PROPERTIES BLOB, "
                       "CREATED_UTC_MILLIS INTEGER NOT NULL, "
                       "LAST_MODIFIED_UTC_MILLIS INTEGER NOT NULL)"));
}

// USER_NAME is UNIQUE, so two old rows with the same name would fail the insert and with it the
// whole conversion. IS_ADMIN takes the place of the old USER_ROLES bits.
void V8ToV9DatabaseConvertor::createUserTable()
{
    execOrThrow(m_v9Database,
        QStringLiteral("CREATE TABLE IF NOT EXISTS USER (USER_ID INTEGER PRIMARY KEY, "
                       "USER_NAME TEXT UNIQUE NOT NULL, PASSWORD_HASH TEXT NOT NULL, "
                       "ACCOUNT_STATUS INTEGER NOT NULL, IS_ADMIN INTEGER NOT NULL, "
                       "PROPERTIES BLOB, CREATED_UTC_MILLIS INTEGER NOT NULL, "
                       "LAST_MODIFIED_UTC_MILLIS INTEGER NOT NULL)"));
}

// The paired primary key allows one row for a given user and room. Both halves are foreign keys,
// so a relation to a user or room that was not copied is refused.
void V8ToV9DatabaseConvertor::createUserToRoomRelationTable()
{
    execOrThrow(m_v9Database,
        QStringLiteral("CREATE TABLE IF NOT EXISTS USER_TO_ROOM_RELATION ("
                       "USER_ID INTEGER NOT NULL, ROOM_ID INTEGER NOT NULL, PROPERTIES BLOB, "
                       "PRIMARY KEY (USER_ID, ROOM_ID), "
                       "FOREIGN KEY (USER_ID) REFERENCES USER (USER_ID), "
                       "FOREIGN KEY (ROOM_ID) REFERENCES ROOM (ROOM_ID))"));
}

// USER_ID is both primary key and foreign key, so a user has at most one picture and a picture
// cannot exist without its user.
void V8ToV9DatabaseConvertor::createUserPictureTable()
{
    execOrThrow(m_v9Database,
        QStringLiteral("CREATE TABLE IF NOT EXISTS USER_PICTURE (USER_ID INTEGER PRIMARY KEY, "
                       "IMAGE_DATA BLOB, PROPERTIES BLOB, CREATED_UTC_MILLIS INTEGER NOT NULL, "
                       "LAST_MODIFIED_UTC_MILLIS INTEGER NOT NULL, "
                       "FOREIGN KEY (USER_ID) REFERENCES USER (USER_ID))"));
}

// PARENT_TEXT_MESSAGE_ID carries no foreign key, unlike the user and the room. A reply can thus be
// inserted before its parent, or keep an id that matches no row. The old content type is split
// here into a message type and a markup type.
void V8ToV9DatabaseConvertor::createTextMessageTable()
{
    execOrThrow(m_v9Database,
        QStringLiteral("CREATE TABLE IF NOT EXISTS TEXT_MESSAGE ("
                       "TEXT_MESSAGE_ID INTEGER PRIMARY KEY, USER_ID INTEGER NOT NULL, "
                       "ROOM_ID INTEGER NOT NULL, PARENT_TEXT_MESSAGE_ID INTEGER NOT NULL, "
                       "TEXT_MESSAGE_TYPE INTEGER NOT NULL, TEXT_MARKUP_TYPE INTEGER NOT NULL, "
                       "TEXT_MESSAGE_TEXT TEXT, PROPERTIES BLOB, "
                       "CREATED_UTC_MILLIS INTEGER NOT NULL, "
                       "LAST_MODIFIED_UTC_MILLIS INTEGER NOT NULL, "
                       "FOREIGN KEY (USER_ID) REFERENCES USER (USER_ID), "
                       "FOREIGN KEY (ROOM_ID) REFERENCES ROOM (ROOM_ID))"));
}

// Each attachment must point to an existing message and an existing room, so both of those tables
// have to be filled before this one.
void V8ToV9DatabaseConvertor::createAttachmentTable()
{
    execOrThrow(m_v9Database,
        QStringLiteral("CREATE TABLE IF NOT EXISTS ATTACHMENT (ATTACHMENT_ID INTEGER PRIMARY KEY, "
                       "TEXT_MESSAGE_ID INTEGER NOT NULL, ROOM_ID INTEGER NOT NULL, "
                       "ATTACHMENT_STATE INTEGER NOT NULL, FILE_NAME TEXT, "
                       "FILE_SIZE INTEGER NOT NULL, FILE_CHECKSUM BLOB, PROPERTIES BLOB, "
                       "CREATED_UTC_MILLIS INTEGER NOT NULL, "
                       "LAST_MODIFIED_UTC_MILLIS INTEGER NOT NULL, "
                       "FOREIGN KEY (TEXT_MESSAGE_ID) REFERENCES TEXT_MESSAGE (TEXT_MESSAGE_ID), "
                       "FOREIGN KEY (ROOM_ID) REFERENCES ROOM (ROOM_ID))"));
}

// ATTACHMENT_ID is the primary key, so an attachment has at most one download task; its upload
// task lives in a table of the same shape.
void V8ToV9DatabaseConvertor::createAttachmentDownloadTaskTable()
{
    execOrThrow(m_v9Database,
        QStringLiteral("CREATE TABLE IF NOT EXISTS ATTACHMENT_DOWNLOAD_TASK ("
                       "ATTACHMENT_ID INTEGER PRIMARY KEY, FILE_PATH_NAME TEXT, "
                       "STATE INTEGER NOT NULL, "
                       "FOREIGN KEY (ATTACHMENT_ID) REFERENCES ATTACHMENT (ATTACHMENT_ID))"));
}

void V8ToV9DatabaseConvertor::createAttachmentUploadTaskTable()
{
    execOrThrow(m_v9Database,
        QStringLiteral("CREATE TABLE IF NOT EXISTS ATTACHMENT_UPLOAD_TASK ("
                       "ATTACHMENT_ID INTEGER PRIMARY KEY, FILE_PATH_NAME TEXT, "
                       "STATE INTEGER NOT NULL, "
                       "FOREIGN KEY (ATTACHMENT_ID) REFERENCES ATTACHMENT (ATTACHMENT_ID))"));
}

void V8ToV9DatabaseConvertor::createLocalDataItemTable()
{
    execOrThrow(m_v9Database,
        QStringLiteral("CREATE TABLE IF NOT EXISTS LOCAL_DATA_ITEM ("
                       "LOCAL_DATA_ITEM_ID INTEGER PRIMARY KEY, DATA_TYPE INTEGER NOT NULL, "
                       "DATA BLOB)"));
}

void V8ToV9DatabaseConvertor::createServerPropertyTable()
{
    execOrThrow(m_v9Database,
        QStringLiteral("CREATE TABLE IF NOT EXISTS SERVER_PROPERTY (TYPE INTEGER PRIMARY KEY, "
                       "DATA BLOB)"));
}

// The order matters, since a foreign key is checked as each row is inserted. Rooms and users come
// before relations, pictures and messages, messages before attachments, and attachments before
// both task tables. The counters, local data items and server properties refer to nothing and
// could stand anywhere.
void V8ToV9DatabaseConvertor::convertTables()
{
    qDebug() << "  Converting tables...";
    QElapsedTimer timer;
    timer.start();
    convertIdCounterTable();
    convertRoomTable();
    convertUserTable();
    convertUserToRoomRelationTable();
    convertUserPictureTable();
    convertTextMessageTable();
    convertAttachmentTable();
    convertAttachmentDownloadTaskTable();
    convertAttachmentUploadTaskTable();
    convertLocalDataItemTable();
    convertServerPropertyTable();
    qDebug("  Done converting tables. (%lld ms)", static_cast<long long>(timer.elapsed()));
}

// The other tables keep their row ids unchanged, so the counters can be copied as they are and
// still match the ids in use.
void V8ToV9DatabaseConvertor::convertIdCounterTable()
{
    copyUnchangedTable(m_v8Database, m_v9Database, QStringLiteral("ID_COUNTER"),
        { QStringLiteral("ENTITY_TYPE"), QStringLiteral("NEXT_ENTITY_ID") });
}

void V8ToV9DatabaseConvertor::convertRoomTable()
{
    copyTable(m_v8Database, m_v9Database, QStringLiteral("ROOM"),
        { QStringLiteral("ROOM_ID"), QStringLiteral("ROOM_TYPE"), QStringLiteral("ROOM_NAME"),
            QStringLiteral("LAST_MODIFIED_UTC_MILLIS") },
        { QStringLiteral("ROOM_ID"), QStringLiteral("ROOM_TYPE"), QStringLiteral("ROOM_NAME"),
            QStringLiteral("PROPERTIES"), QStringLiteral("CREATED_UTC_MILLIS"),
            QStringLiteral("LAST_MODIFIED_UTC_MILLIS") },
        [](const QSqlQuery& row, QSqlQuery* insert) {
            insert->bindValue(0, passedThrough(row.value(0)));
            insert->bindValue(1, passedThrough(row.value(1)));
            insert->bindValue(2, passedThrough(row.value(2)));
            insert->bindValue(3, nullBlob());
            // The old table is not read for a creation time, so the last modification time stands
            // in for it. A room last modified at 5000 gets 5000 in both columns.
            insert->bindValue(4, passedThrough(row.value(3)));
            insert->bindValue(5, passedThrough(row.value(3)));
        });
}

void V8ToV9DatabaseConvertor::convertUserTable()
{
    copyTable(m_v8Database, m_v9Database, QStringLiteral("USER"),
        { QStringLiteral("USER_ID"), QStringLiteral("USER_NAME"), QStringLiteral("PASSWORD_HASH"),
            QStringLiteral("ACCOUNT_STATUS"), QStringLiteral("USER_ROLES"),
            QStringLiteral("PROFILE_FIELDS"), QStringLiteral("LAST_MODIFIED_UTC_MILLIS") },
        { QStringLiteral("USER_ID"), QStringLiteral("USER_NAME"), QStringLiteral("PASSWORD_HASH"),
            QStringLiteral("ACCOUNT_STATUS"), QStringLiteral("IS_ADMIN"),
            QStringLiteral("PROPERTIES"), QStringLiteral("CREATED_UTC_MILLIS"),
            QStringLiteral("LAST_MODIFIED_UTC_MILLIS") },
        [](const QSqlQuery& row, QSqlQuery* insert) {
            // Only the lowest bit of USER_ROLES is kept: 5 (binary 101) gives an administrator, 6
            // (binary 110) does not. A NULL reads as 0 and gives an ordinary user.
            const bool isAdmin = (row.value(4).toLongLong() & 1) != 0;
            const UserProperties properties
                = userPropsFromSerializedProfileFields(row.value(5).toByteArray());
            insert->bindValue(0, passedThrough(row.value(0)));
            insert->bindValue(1, passedThrough(row.value(1)));
            insert->bindValue(2, passedThrough(row.value(2)));
            insert->bindValue(3, passedThrough(row.value(3)));
            insert->bindValue(4, isAdmin ? 1 : 0);
            // The profile fields are parsed and written again in the new properties form. Damaged
            // fields are dropped with a warning by the parser, so one bad profile does not stop
            // the conversion.
            insert->bindValue(5, properties.toByteArray());
            // Source column 6, the last modification time, is bound to both time columns.
            insert->bindValue(6, passedThrough(row.value(6)));
            insert->bindValue(7, passedThrough(row.value(6)));
        });
}

void V8ToV9DatabaseConvertor::convertUserToRoomRelationTable()
{
    copyTable(m_v8Database, m_v9Database, QStringLiteral("USER_TO_ROOM_RELATION"),
        { QStringLiteral("USER_ID"), QStringLiteral("ROOM_ID"), QStringLiteral("STATE") },
        { QStringLiteral("USER_ID"), QStringLiteral("ROOM_ID"), QStringLiteral("PROPERTIES") },
        [](const QSqlQuery& row, QSqlQuery* insert) {
            // STATE is a set of bits that become separate named properties. A state of 5 (0x1 +
            // 0x4) gives a pinned room in which the user is moderator, neither archived nor muted.
            // Higher bits are ignored, and a NULL reads as 0, with all four flags off.
            const int state = row.value(2).toInt();
            UserToRoomRelationProperties properties;
            properties.setIsModerator((state & 0x1) != 0);
            properties.setIsArchived((state & 0x2) != 0);
            properties.setIsPinned((state & 0x4) != 0);
            properties.setIsNotificationsMuted((state & 0x8) != 0);
            insert->bindValue(0, passedThrough(row.value(0)));
            insert->bindValue(1, passedThrough(row.value(1)));
            insert->bindValue(2, properties.toByteArray());
        });
}

void V8ToV9DatabaseConvertor::convertUserPictureTable()
{
    copyTable(m_v8Database, m_v9Database, QStringLiteral("USER_PICTURE"),
        { QStringLiteral("USER_ID"), QStringLiteral("USER_PICTURE_DATA"),
            QStringLiteral("LAST_MODIFIED_UTC_MILLIS") },
        { QStringLiteral("USER_ID"), QStringLiteral("IMAGE_DATA"), QStringLiteral("PROPERTIES"),
            QStringLiteral("CREATED_UTC_MILLIS"), QStringLiteral("LAST_MODIFIED_UTC_MILLIS") },
        [](const QSqlQuery& row, QSqlQuery* insert) {
            // The image moves from USER_PICTURE_DATA to IMAGE_DATA with its bytes untouched, and
            // the one old timestamp fills both new time columns.
            insert->bindValue(0, passedThrough(row.value(0)));
            insert->bindValue(1, passedThrough(row.value(1)));
            insert->bindValue(2, nullBlob());
            insert->bindValue(3, passedThrough(row.value(2)));
            insert->bindValue(4, passedThrough(row.value(2)));
        });
}

void V8ToV9DatabaseConvertor::convertTextMessageTable()
{
    copyTable(m_v8Database, m_v9Database, QStringLiteral("TEXT_MESSAGE"),
        { QStringLiteral("TEXT_MESSAGE_ID"), QStringLiteral("USER_ID"), QStringLiteral("ROOM_ID"),
            QStringLiteral("PARENT_TEXT_MESSAGE_ID"), QStringLiteral("CONTENT_TYPE"),
            QStringLiteral("CONTENT"), QStringLiteral("PRIORITY"), QStringLiteral("METADATA"),
            QStringLiteral("CREATED_UTC_MILLIS"), QStringLiteral("LAST_MODIFIED_UTC_MILLIS") },
        { QStringLiteral("TEXT_MESSAGE_ID"), QStringLiteral("USER_ID"), QStringLiteral("ROOM_ID"),
            QStringLiteral("PARENT_TEXT_MESSAGE_ID"), QStringLiteral("TEXT_MESSAGE_TYPE"),
            QStringLiteral("TEXT_MARKUP_TYPE"), QStringLiteral("TEXT_MESSAGE_TEXT"),
            QStringLiteral("PROPERTIES"), QStringLiteral("CREATED_UTC_MILLIS"),
            QStringLiteral("LAST_MODIFIED_UTC_MILLIS") },
        [](const QSqlQuery& row, QSqlQuery* insert) {
            // The old CONTENT_TYPE decides only the markup. The message type comes from the
            // metadata below.
            const TextMarkupType markupType = markupTypeFromContentType(row.value(4).toInt());
            const QVariant content = row.value(5);
            QString text = QString::fromUtf8(content.toByteArray());
            // An empty text stays an empty text rather than turning into NULL.
            if (!content.isNull() && text.isNull()) {
                text = QString(QLatin1String(""));
            }
            // These are starting values that the metadata is applied over in place. The priority
            // has to be set before that call, or it would overwrite whatever the metadata puts
            // there. Without a type in the metadata the message stays Regular.
            TextMessageType type = TextMessageType::Regular;
            TextMessageProperties properties;
            properties.setPriority(TextMessagePriority::fromInt(row.value(6).toInt()));
            processSerializedTextMessageMetadata(row.value(7).toByteArray(), &type, &properties);

            insert->bindValue(0, passedThrough(row.value(0)));
            insert->bindValue(1, passedThrough(row.value(1)));
            insert->bindValue(2, passedThrough(row.value(2)));
            insert->bindValue(3, passedThrough(row.value(3)));
            insert->bindValue(4, static_cast<int>(type.value()));
            insert->bindValue(5, static_cast<int>(markupType.value()));
            // Bound as a string, so the column holds text even where the old content was a blob. A
            // NULL content leaves a null string here and stays NULL.
            insert->bindValue(6, text);
            insert->bindValue(7, properties.toByteArray());
            insert->bindValue(8, passedThrough(row.value(8)));
            insert->bindValue(9, passedThrough(row.value(9)));
        });
}

void V8ToV9DatabaseConvertor::convertAttachmentTable()
{
    copyTable(m_v8Database, m_v9Database, QStringLiteral("ATTACHMENT"),
        { QStringLiteral("ATTACHMENT_ID"), QStringLiteral("TEXT_MESSAGE_ID"),
            QStringLiteral("ROOM_ID"), QStringLiteral("ATTACHMENT_STATE"),
            QStringLiteral("FILE_NAME"), QStringLiteral("FILE_SIZE"),
            QStringLiteral("FILE_CHECKSUM"), QStringLiteral("FILE_METADATA"),
            QStringLiteral("HAS_THUMBNAIL"), QStringLiteral("LAST_MODIFIED_UTC_MILLIS") },
        { QStringLiteral("ATTACHMENT_ID"), QStringLiteral("TEXT_MESSAGE_ID"),
            QStringLiteral("ROOM_ID"), QStringLiteral("ATTACHMENT_STATE"),
            QStringLiteral("FILE_NAME"), QStringLiteral("FILE_SIZE"),
            QStringLiteral("FILE_CHECKSUM"), QStringLiteral("PROPERTIES"),
            QStringLiteral("CREATED_UTC_MILLIS"), QStringLiteral("LAST_MODIFIED_UTC_MILLIS") },
        [](const QSqlQuery& row, QSqlQuery* insert) {
            // The first seven columns have the same meaning and position on both sides. From
            // position 7 on the two lists differ, so those are bound one by one.
            for (int i = 0; i < 7; ++i) {
                insert->bindValue(i, passedThrough(row.value(i)));
            }
            // FILE_METADATA (column 7) has no place in the current format.
            const AttachmentProperties properties(row.value(8).toInt() != 0);
            insert->bindValue(7, properties.toByteArray());
            // Source column 9 is the last modification time. It fills target positions 8 and 9, as
            // there is no old creation time to read.
            insert->bindValue(8, passedThrough(row.value(9)));
            insert->bindValue(9, passedThrough(row.value(9)));
        });
}

void V8ToV9DatabaseConvertor::convertAttachmentDownloadTaskTable()
{
    copyUnchangedTable(m_v8Database, m_v9Database, QStringLiteral("ATTACHMENT_DOWNLOAD_TASK"),
        { QStringLiteral("ATTACHMENT_ID"), QStringLiteral("FILE_PATH_NAME"),
            QStringLiteral("STATE") });
}

void V8ToV9DatabaseConvertor::convertAttachmentUploadTaskTable()
{
    copyUnchangedTable(m_v8Database, m_v9Database, QStringLiteral("ATTACHMENT_UPLOAD_TASK"),
        { QStringLiteral("ATTACHMENT_ID"), QStringLiteral("FILE_PATH_NAME"),
            QStringLiteral("STATE") });
}

void V8ToV9DatabaseConvertor::convertLocalDataItemTable()
{
    copyUnchangedTable(m_v8Database, m_v9Database, QStringLiteral("LOCAL_DATA_ITEM"),
        { QStringLiteral("LOCAL_DATA_ITEM_ID"), QStringLiteral("DATA_TYPE"),
            QStringLiteral("DATA") });
}

void V8ToV9DatabaseConvertor::convertServerPropertyTable()
{
    copyUnchangedTable(m_v8Database, m_v9Database, QStringLiteral("SERVER_PROPERTY"),
        { QStringLiteral("TYPE"), QStringLiteral("DATA") });
}

// Works in any state: both connections open, only the first one, or neither. A handle that was
// never set, or was already reset, has an empty connection name and is passed over, so calling
// this twice is harmless.
void V8ToV9DatabaseConvertor::closeDatabases()
{
    for (QSqlDatabase* database : { &m_v8Database, &m_v9Database }) {
        // The name must be read before the handle is replaced by an empty one. Qt requires that no
        // handle to a connection remains when it is removed, which is why the member is reset
        // before removeDatabase().
        const QString connectionName = database->connectionName();
        database->close();
        *database = QSqlDatabase();
        if (!connectionName.isEmpty()) {
            QSqlDatabase::removeDatabase(connectionName);
        }
    }
}
