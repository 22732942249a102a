/*
 * Tests the conversion of an old database file into a current one, by building old files with
 * SqlFile, running the convertor on their directory and reading the result back. The main test
 * pairs rows written by writeFullV8File with exact expected rows, each value as its SQL literal,
 * so the two must be changed together. Further tests cover the schema and log lines, file
 * permissions, leftovers of a cut-off run, and cases with nothing to do. The failure cases each
 * spoil an old file in one way and expect it unchanged, with no new file beside it.
 */
#include "app/src/V8ToV9DatabaseConvertor.h"
#include "app/tests/V8DatabaseFile.h"

#include "model/media_attachments/src/AttachmentProperties.h"
#include "model/media_attachments/src/DateTimeDuration.h"
#include "model/text_messages/src/TextMessageProperties.h"
#include "model/text_messages/src/TextMessageReadTimestamps.h"
#include "model/users_rooms/src/UserProperties.h"
#include "model/users_rooms/src/UserToRoomRelationProperties.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ByteArrayWriter.h"
#include "serialization/src/FlatSet.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"
#include "test_support/src/TempDir.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <QVariant>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using app_test::kV8FileName;
using app_test::SqlFile;
using app_test::writeEmptyV8File;

const QString kV9FileName = QStringLiteral("orlimo_server_database_v9.db");
// The name under which an unfinished conversion is expected to lie; tests plant a stale file or a
// directory here.
const QString kTmpFileName = QStringLiteral("orlimo_server_database_v9.db.converting");

// Matches what SQLite's quote() prints for a BLOB: bytes 0a 0b give X'0A0B'. The upper case
// matters because the comparison is on text. An empty array gives X'', which differs from NULL.
QString blob(const QByteArray& bytes)
{
    return QStringLiteral("X'") + QString::fromLatin1(bytes.toHex().toUpper()) + QLatin1Char('\'');
}

// Matches quote() for TEXT, where a single quote inside is doubled: It's becomes 'It''s'. The
// parameter is a copy because replace() changes the string in place.
QString text(QString value)
{
    return QLatin1Char('\'') + value.replace(QLatin1Char('\''), QStringLiteral("''"))
        + QLatin1Char('\'');
}

// quote() prints an INTEGER as bare digits, so a number stored as text would show up as '1' and
// fail the comparison.
QString num(qint64 value) { return QString::number(value); }

// quote() prints NULL without quotes, which keeps it apart from an empty text, ''.
const QString kNull = QStringLiteral("NULL");

// Joins the values in list order and adds no count or separator of its own.
QByteArray le64(std::initializer_list<qint64> values)
{
    ByteArrayWriter writer;
    for (const qint64 value : values) {
        writer.writeInt64(value);
    }
    return writer.data();
}

// A file that cannot be opened fails the test, but a hash of no data is still returned.
QByteArray fileHash(const QString& filePath)
{
    QFile file(filePath);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// Hidden and system entries are included so that a leftover journal or temporary file shows up.
// Sorting by name makes two lists comparable, and a missing directory gives an empty list.
QStringList entries(const QString& dirPath)
{
    return QDir(dirPath).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// The current tables as the storage defines them; the file keeps each text without its
// IF NOT EXISTS.
const QStringList kV9Schema = {
    QStringLiteral("CREATE TABLE ID_COUNTER (ENTITY_TYPE INTEGER PRIMARY KEY, NEXT_ENTITY_ID "
                   "INTEGER)"),
    QStringLiteral("CREATE TABLE ROOM (ROOM_ID INTEGER PRIMARY KEY, ROOM_TYPE INTEGER NOT NULL, "
                   "ROOM_NAME TEXT, PROPERTIES BLOB, CREATED_UTC_MILLIS INTEGER NOT NULL, "
                   "LAST_MODIFIED_UTC_MILLIS INTEGER NOT NULL)"),
    QStringLiteral("CREATE TABLE USER (USER_ID INTEGER PRIMARY KEY, USER_NAME TEXT UNIQUE NOT "
                   "NULL, PASSWORD_HASH TEXT NOT NULL, ACCOUNT_STATUS INTEGER NOT NULL, IS_ADMIN "
                   "INTEGER NOT NULL, PROPERTIES BLOB, CREATED_UTC_MILLIS INTEGER NOT NULL, "
                   "LAST_MODIFIED_UTC_MILLIS INTEGER NOT NULL)"),
    QStringLiteral("CREATE TABLE USER_TO_ROOM_RELATION (USER_ID INTEGER NOT NULL, ROOM_ID "
                   "INTEGER NOT NULL, PROPERTIES BLOB, PRIMARY KEY (USER_ID, ROOM_ID), FOREIGN "
                   "KEY (USER_ID) REFERENCES USER (USER_ID), FOREIGN KEY (ROOM_ID) REFERENCES "
                   "ROOM (ROOM_ID))"),
    QStringLiteral("CREATE TABLE USER_PICTURE (USER_ID INTEGER PRIMARY KEY, IMAGE_DATA BLOB, "
                   "PROPERTIES BLOB, CREATED_UTC_MILLIS INTEGER NOT NULL, "
                   "LAST_MODIFIED_UTC_MILLIS INTEGER NOT NULL, FOREIGN KEY (USER_ID) REFERENCES "
                   "USER (USER_ID))"),
    QStringLiteral("CREATE TABLE TEXT_MESSAGE (TEXT_MESSAGE_ID INTEGER PRIMARY KEY, USER_ID "
                   "INTEGER NOT NULL, ROOM_ID INTEGER NOT NULL, PARENT_TEXT_MESSAGE_ID INTEGER "
                   "NOT NULL, TEXT_MESSAGE_TYPE INTEGER NOT NULL, TEXT_MARKUP_TYPE INTEGER NOT "
                   "NULL, TEXT_MESSAGE_TEXT TEXT, PROPERTIES BLOB, CREATED_UTC_MILLIS INTEGER NOT "
                   "NULL, LAST_MODIFIED_UTC_MILLIS INTEGER NOT NULL, FOREIGN KEY (USER_ID) "
                   "REFERENCES USER (USER_ID), FOREIGN KEY (ROOM_ID) REFERENCES ROOM (ROOM_ID))"),
    QStringLiteral("CREATE TABLE ATTACHMENT (ATTACHMENT_ID INTEGER PRIMARY KEY, TEXT_MESSAGE_ID "
                   "INTEGER NOT NULL, ROOM_ID INTEGER NOT NULL, ATTACHMENT_STATE INTEGER NOT "
                   "NULL, FILE_NAME TEXT, FILE_SIZE INTEGER NOT NULL, FILE_CHECKSUM BLOB, "
                   "PROPERTIES BLOB, CREATED_UTC_MILLIS INTEGER NOT NULL, "
                   "LAST_MODIFIED_UTC_MILLIS INTEGER NOT NULL, FOREIGN KEY (TEXT_MESSAGE_ID) "
                   "REFERENCES TEXT_MESSAGE (TEXT_MESSAGE_ID), FOREIGN KEY (ROOM_ID) REFERENCES "
                   "ROOM (ROOM_ID))"),
    QStringLiteral("CREATE TABLE ATTACHMENT_DOWNLOAD_TASK (ATTACHMENT_ID INTEGER PRIMARY KEY, "
                   "FILE_PATH_NAME TEXT, STATE INTEGER NOT NULL, FOREIGN KEY (ATTACHMENT_ID) "
                   "REFERENCES ATTACHMENT (ATTACHMENT_ID))"),
    QStringLiteral("CREATE TABLE ATTACHMENT_UPLOAD_TASK (ATTACHMENT_ID INTEGER PRIMARY KEY, "
                   "FILE_PATH_NAME TEXT, STATE INTEGER NOT NULL, FOREIGN KEY (ATTACHMENT_ID) "
                   "REFERENCES ATTACHMENT (ATTACHMENT_ID))"),
    QStringLiteral("CREATE TABLE LOCAL_DATA_ITEM (LOCAL_DATA_ITEM_ID INTEGER PRIMARY KEY, "
                   "DATA_TYPE INTEGER NOT NULL, DATA BLOB)"),
    QStringLiteral("CREATE TABLE SERVER_PROPERTY (TYPE INTEGER PRIMARY KEY, DATA BLOB)"),
};

// Runs parallel to kV9Schema: index i must name the table that statement i creates. Referenced
// tables stand before those that refer to them, for example ROOM and USER before
// USER_TO_ROOM_RELATION, so that foreign keys hold while rows are copied. The failure test also
// uses this order to find the table after the last finished one.
const QStringList kTableOrder = { QStringLiteral("ID_COUNTER"), QStringLiteral("ROOM"),
    QStringLiteral("USER"), QStringLiteral("USER_TO_ROOM_RELATION"), QStringLiteral("USER_PICTURE"),
    QStringLiteral("TEXT_MESSAGE"), QStringLiteral("ATTACHMENT"),
    QStringLiteral("ATTACHMENT_DOWNLOAD_TASK"), QStringLiteral("ATTACHMENT_UPLOAD_TASK"),
    QStringLiteral("LOCAL_DATA_ITEM"), QStringLiteral("SERVER_PROPERTY") };

// ---- the old blobs and what they become ----

QByteArray profileField(qint16 kind, const std::function<void(ArgList*)>& appendValue)
{
    // The kind goes first, then the value. The resulting bytes become a single byte array element
    // of the outer list built in aliceProfileFields.
    ArgList field;
    field.appendInt16(kind);
    appendValue(&field);
    return field.data();
}

// The old profile blob of user 1; aliceProperties holds what it must become, so a field changed
// here needs the same change there. The lambdas choose the value's type, which differs by kind: a
// string, a 64-bit integer or a string list.
QByteArray aliceProfileFields()
{
    ArgList fields;
    fields.appendByteArray(
        profileField(2, [](ArgList* l) { l->appendString(QStringLiteral("Alice")); }));
    fields.appendByteArray(
        profileField(4, [](ArgList* l) { l->appendString(QStringLiteral("Ärger")); }));
    // 2451545 is the Julian day number of 1 January 2000, the form QDate::toJulianDay() gives;
    // aliceProperties expects QDate(2000, 1, 1).
    fields.appendByteArray(profileField(6, [](ArgList* l) { l->appendInt64(2451545); }));
    // Two addresses go in, but the expected properties hold a single one, the first.
    fields.appendByteArray(profileField(11, [](ArgList* l) {
        l->appendStringList(
            { QStringLiteral("alice@example.org"), QStringLiteral("a@example.org") });
    }));
    // Kind 10 is placed after kind 11 here, so the expected result does not rest on the fields
    // being in ascending order of kind.
    fields.appendByteArray(profileField(
        10, [](ArgList* l) { l->appendStringList({ QStringLiteral("+49 30 1234") }); }));
    return fields.data();
}

// Built with the current class and serialized by the test, so the comparison is against the bytes
// the current code itself would write.
UserProperties aliceProperties()
{
    UserProperties properties;
    properties.setFirstName(QStringLiteral("Alice"));
    properties.setLastName(QStringLiteral("Ärger"));
    properties.setDateOfBirth(QDate(2000, 1, 1));
    properties.setEmailAddress(QStringLiteral("alice@example.org"));
    properties.setPhoneNumbers({ QStringLiteral("+49 30 1234") });
    return properties;
}

// Expected for a profile blob that is NULL (user 2) or empty (user 4). The e-mail setter is called
// even though the string is null, whereas the unparsable blob of user 3 is expected to give a
// UserProperties on which no setter was called.
UserProperties emptyProfileProperties()
{
    UserProperties properties;
    properties.setEmailAddress(QString());
    return properties;
}

// The flags stand in the order of the old STATE bits 1, 2, 4 and 8. STATE 5 is 1 + 4, so its
// expected row is relation(true, false, true, false): moderator and pinned.
QByteArray relation(bool moderator, bool archived, bool pinned, bool muted)
{
    UserToRoomRelationProperties properties;
    properties.setIsModerator(moderator);
    properties.setIsArchived(archived);
    properties.setIsPinned(pinned);
    properties.setIsNotificationsMuted(muted);
    return properties.toByteArray();
}

// Metadata of message 11. The 256 comes back as that row's TEXT_MESSAGE_TYPE and the closing 2 as
// its one assignee; the expected row also carries the status InProgress and the type Bug. The
// widths and the order of the calls make up the blob's layout, so neither can be changed freely.
QByteArray issueMetadata()
{
    ArgList metadata;
    metadata.appendInt8(1);
    metadata.appendInt16(256);
    metadata.appendInt8(3);
    metadata.appendInt8(3);
    metadata.appendInt8(4);
    metadata.appendInt8(3);
    metadata.appendInt8(5);
    metadata.appendInt64(2);
    return metadata.data();
}

// Metadata of message 12. The 512 comes back as the TEXT_MESSAGE_TYPE, and the two 64-bit values
// come back, in the same order, as the arguments of the expected DateTimeDuration.
QByteArray meetingMetadata()
{
    ArgList metadata;
    metadata.appendInt8(1);
    metadata.appendInt16(512);
    metadata.appendInt8(2);
    metadata.appendByteArray(le64({ 1700000000000LL, 1800000 }));
    return metadata.data();
}

// Metadata of message 13: a list of properties, each a 16-bit key followed by a byte array,
// wrapped as one element of the outer list. It sets no message type, and the expected row has type
// 0.
QByteArray editedAndReadMetadata()
{
    ArgList properties;
    properties.appendInt16(1);
    // Comes back as the last edited time of the expected row.
    properties.appendByteArray(le64({ 777 }));
    properties.appendInt16(2);
    // Two pairs of reader and time: 3 read at 300, 1 read at 100. The expected row inserts them
    // the other way round, so the result must not depend on the order stored here.
    properties.appendByteArray(le64({ 3, 300, 1, 100 }));
    properties.appendInt16(3);
    // Nothing in the expected row corresponds to this property, so it must be passed over without
    // spoiling the two before it.
    properties.appendByteArray(QByteArray::fromHex("0102"));
    ArgList metadata;
    metadata.appendInt8(6);
    metadata.appendByteArray(properties.data());
    return metadata.data();
}

// Every expected message row carries a priority, so it is a parameter of its own; other properties
// are set through the callback. The default nullptr makes an empty std::function, which would
// throw if called, hence the test before the call.
QByteArray messageProperties(const TextMessagePriority& priority,
    const std::function<void(TextMessageProperties*)>& change = nullptr)
{
    TextMessageProperties properties;
    properties.setPriority(priority);
    if (change) {
        change(&properties);
    }
    return properties.toByteArray();
}

// Stands in the profile of user 3 and the metadata of message 14. Each is expected to log one
// warning and fall back to default values rather than stop the conversion.
const QByteArray kUnparsable = QByteArray::fromHex("63");
// Empty but not null: it is bound as a zero-length BLOB, X'', while a default QByteArray() would
// be a null one. The rows using it check that the two are kept apart.
const QByteArray kEmptyBlob = QByteArray("");

/// Fills an old file with the schema and rows that exercise every mapping.
void writeFullV8File(const QString& filePath)
{
    SqlFile v8(filePath);
    // One transaction for the whole file; otherwise SQLite would commit to disk after each
    // statement.
    v8.exec(QStringLiteral("BEGIN TRANSACTION"));
    for (const QString& statement : app_test::v8Schema()) {
        v8.exec(statement);
    }
    // An invalid QVariant is bound as NULL.
    const QVariant null;
    v8.exec(QStringLiteral("INSERT INTO ID_COUNTER VALUES (?, ?)"), { 1, 100 });
    v8.exec(QStringLiteral("INSERT INTO ID_COUNTER VALUES (?, ?)"), { 2, 50 });
    v8.exec(QStringLiteral("INSERT INTO ID_COUNTER VALUES (?, ?)"), { 3, 1000 });
    v8.exec(QStringLiteral("INSERT INTO ID_COUNTER VALUES (?, ?)"), { 5, 77 });
    // NEXT_ENTITY_ID may be NULL in both formats, so this NULL must come through unchanged rather
    // than turn into 0.
    v8.exec(QStringLiteral("INSERT INTO ID_COUNTER VALUES (?, ?)"), { 6, null });

    // No columns are named, so the values follow the column order in v8Schema(). The old table has
    // a single time, which the expected rows repeat: room 1 has 1000 both as created and as last
    // modified.
    const QString room = QStringLiteral("INSERT INTO ROOM VALUES (?, ?, ?, ?)");
    v8.exec(room, { 1, 0, QStringLiteral("General"), 1000 });
    v8.exec(room, { 2, 1, null, 2000 });
    v8.exec(room, { 3, 0, QStringLiteral("Ops"), 2500 });
    // The quote in the name checks that text is carried over as a value and not pasted into SQL.
    v8.exec(room, { 4, 1, QStringLiteral("It's"), 2600 });

    // The fifth value, USER_ROLES, becomes IS_ADMIN by its lowest bit: 3 and 1 give 1, while 2
    // gives 0. The hashes of these users contain the word "secret", which the tests look for in
    // the log to show that no hash gets there.
    const QString user = QStringLiteral("INSERT INTO USER VALUES (?, ?, ?, ?, ?, ?, ?)");
    v8.exec(user,
        { 1, QStringLiteral("alice"), QStringLiteral("$hash$alice-secret"), 0, 3,
            aliceProfileFields(), 3000 });
    v8.exec(
        user, { 2, QStringLiteral("bob"), QStringLiteral("$hash$bob-secret"), 1, 2, null, 3100 });
    v8.exec(user,
        { 3, QStringLiteral("carol"), QStringLiteral("$hash$carol-secret"), 2, 1, kUnparsable,
            3200 });
    // This role value needs more than 32 bits. Its lowest bit is set, so the expected IS_ADMIN is
    // 1, not the number itself.
    v8.exec(user,
        { 4, QStringLiteral("dave"), QStringLiteral("$hash$dave-secret"), 0, Q_INT64_C(0x100000001),
            kEmptyBlob, 3300 });

    const QString membership = QStringLiteral("INSERT INTO USER_TO_ROOM_RELATION VALUES (?, ?, ?)");
    // The rows go through the STATE bits: none, each of the four alone, then combinations.
    // relation() builds the expected value for each.
    v8.exec(membership, { 1, 1, 0 });
    v8.exec(membership, { 1, 2, 1 });
    v8.exec(membership, { 1, 3, 2 });
    v8.exec(membership, { 1, 4, 4 });
    v8.exec(membership, { 2, 1, 8 });
    v8.exec(membership, { 2, 2, 5 });
    // 16 lies outside the four known bits and must give no flag at all.
    v8.exec(membership, { 2, 3, 16 });
    // 31 is 16 + 8 + 4 + 2 + 1: all four flags are expected, and the extra bit is dropped.
    v8.exec(membership, { 2, 4, 31 });
    // A NULL state is expected to count as 0, giving a relation with no flag set.
    v8.exec(membership, { 3, 1, null });

    const QString picture = QStringLiteral("INSERT INTO USER_PICTURE VALUES (?, ?, ?)");
    // Three cases that must stay distinct: real bytes, NULL and a zero-length image.
    v8.exec(picture, { 1, QByteArray::fromHex("89504e470d0a"), 3000 });
    v8.exec(picture, { 2, null, 3100 });
    v8.exec(picture, { 3, kEmptyBlob, 3200 });

    const QString message
        = QStringLiteral("INSERT INTO TEXT_MESSAGE VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // Here the old table has two times, and they differ by 1 so that swapping or repeating one
    // would show. The fifth value becomes TEXT_MARKUP_TYPE: 1 to 4 are kept, while 0, 5 and NULL
    // in messages 14 to 16 become 1. The seventh is the priority: 0 is expected as Blocker, 2 as
    // High, 3 as Normal, 4 as Low and 5 as Trivial.
    v8.exec(message, { 10, 1, 1, 0, 1, QStringLiteral("Hello"), 3, null, 5000, 5001 });
    v8.exec(message,
        { 11, 1, 1, 0, 2, QStringLiteral("<b>Grüße</b>"), 0, issueMetadata(), 5100, 5101 });
    // The content is bound as UTF-8 bytes, so the old file holds a BLOB; the expected row has the
    // same characters as TEXT.
    v8.exec(message,
        { 12, 2, 1, 0, 3, QStringLiteral("# Title ✓").toUtf8(), 5, meetingMetadata(), 5200, 5201 });
    v8.exec(message,
        { 13, 2, 1, 11, 4, QStringLiteral("int main()"), 2, editedAndReadMetadata(), 5300, 5301 });
    // The empty string is not null, so it is stored as '' and must come back as ''. Priority 9 has
    // no counterpart and is expected as Normal, with a critical log line.
    v8.exec(message, { 14, 1, 2, 0, 0, QString(QLatin1String("")), 9, kUnparsable, 5400, 5401 });
    // Content, priority and metadata are without a value. The text stays NULL, and the empty
    // metadata must not cause a warning, unlike the unparsable one above.
    v8.exec(message, { 15, 1, 2, 0, 5, null, null, kEmptyBlob, 5500, 5501 });
    v8.exec(message, { 16, 1, 2, 0, null, QStringLiteral("x"), 4, null, 5600, 5601 });
    // A zero-length BLOB as content is expected to become an empty text, '', and not NULL.
    v8.exec(message, { 17, 1, 2, 0, 1, kEmptyBlob, 3, null, 5700, 5701 });

    const QString attachment
        = QStringLiteral("INSERT INTO ATTACHMENT VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // The value before the time is HAS_THUMBNAIL, which ends up in AttachmentProperties. The old
    // FILE_METADATA bytes, here cafe, appear nowhere in the expected row.
    v8.exec(attachment,
        { 20, 11, 1, 1, QStringLiteral("a.png"), 1024, QByteArray::fromHex("0011"),
            QByteArray::fromHex("cafe"), 1, 6000 });
    v8.exec(attachment, { 21, 12, 1, 15, null, 0, null, null, 0, 6100 });
    // The empty checksum must stay X'', while the NULL one of attachment 21 stays NULL. A NULL
    // HAS_THUMBNAIL is expected as false.
    v8.exec(attachment,
        { 22, 13, 1, 5, QStringLiteral("b.txt"), 5, kEmptyBlob, QByteArray::fromHex("01"), null,
            6200 });
    // 7 as HAS_THUMBNAIL checks that a non-zero value other than 1 also counts as true.
    v8.exec(attachment,
        { 23, 13, 1, 7, QStringLiteral("c"), 7, QByteArray::fromHex("ab"), null, 7, 6300 });

    // The task rows must refer to attachments inserted above, since the new tables have foreign
    // keys on ATTACHMENT_ID.
    v8.exec(QStringLiteral("INSERT INTO ATTACHMENT_DOWNLOAD_TASK VALUES (?, ?, ?)"),
        { 20, QStringLiteral("/var/dl/a.png"), 1 });
    v8.exec(
        QStringLiteral("INSERT INTO ATTACHMENT_DOWNLOAD_TASK VALUES (?, ?, ?)"), { 21, null, 3 });
    v8.exec(QStringLiteral("INSERT INTO ATTACHMENT_UPLOAD_TASK VALUES (?, ?, ?)"),
        { 22, QStringLiteral("/home/u/b.txt"), 2 });

    const QString item = QStringLiteral("INSERT INTO LOCAL_DATA_ITEM VALUES (?, ?, ?)");
    v8.exec(item, { 1, 1, QByteArray::fromHex("0102") });
    v8.exec(item, { 2, 2, null });
    v8.exec(item, { 3, 9, QByteArray::fromHex("ff") });

    const QString property = QStringLiteral("INSERT INTO SERVER_PROPERTY VALUES (?, ?)");
    v8.exec(property, { 1, QByteArray::fromHex("0a0b") });
    v8.exec(property, { 2, null });
    v8.exec(property, { 7, kEmptyBlob });
    // Without the commit SQLite would roll everything back when the connection closes, tables
    // included.
    v8.exec(QStringLiteral("COMMIT"));
}

// gtest creates a new fixture for each test, so each one works in a directory of its own that
// starts without any database file.
class V8ToV9DatabaseConvertorTest : public testing::Test
{
protected:
    QString v8Path() const { return m_dir.filePath(kV8FileName); }
    QString v9Path() const { return m_dir.filePath(kV9FileName); }
    QString tmpPath() const { return m_dir.filePath(kTmpFileName); }

    // Takes a new convertor each time, so no state passes between runs. It is given the directory;
    // the file names inside must therefore match the constants used here.
    bool convert()
    {
        V8ToV9DatabaseConvertor convertor;
        return convertor.tryToConvertIfNotExists(m_dir.path());
    }

    test_support::TempDir m_dir;
};

TEST_F(V8ToV9DatabaseConvertorTest, ConvertsEveryTableAndValue)
{
    writeFullV8File(v8Path());
    // Taken before the run to show that reading the old file leaves it the same byte for byte.
    const QByteArray v8HashBefore = fileHash(v8Path());

    // Must exist before convert() so that it sees the lines logged there.
    test_support::LogCapture log;
    ASSERT_TRUE(convert());

    EXPECT_EQ(fileHash(v8Path()), v8HashBefore);
    // The exact list also rules out a leftover temporary file or journal.
    EXPECT_EQ(entries(m_dir.path()), QStringList({ kV8FileName, kV9FileName }));
    // One warning for the profile of user 3 and one for the metadata of message 14, in the order
    // the tables are converted. The empty blobs of user 4 and message 15 must add none.
    EXPECT_EQ(log.texts(QtWarningMsg),
        QStringList({ QStringLiteral("Invalid serialized profile fields data"),
            QStringLiteral("Incorrect serialized message metadata data") }));
    // Priority 9 of message 14, logged by the priority's own decoding.
    EXPECT_EQ(log.texts(QtCriticalMsg).size(), 1) << log.texts().join(u'\n').toStdString();
    EXPECT_EQ(log.criticalCount(QStringLiteral("Unexpected value:")), 1);
    for (const QString& line : log.texts()) {
        EXPECT_FALSE(line.contains(QStringLiteral("secret"))) << line.toStdString();
    }

    SqlFile v9(v9Path());
    EXPECT_EQ(v9.quotedRows(QStringLiteral("ID_COUNTER"),
                  { QStringLiteral("ENTITY_TYPE"), QStringLiteral("NEXT_ENTITY_ID") },
                  QStringLiteral("ENTITY_TYPE")),
        QList<QStringList>({ { num(1), num(100) }, { num(2), num(50) }, { num(3), num(1000) },
            { num(5), num(77) }, { num(6), kNull } }));

    // PROPERTIES has no source in the old table and is expected as NULL, not as an empty
    // serialized object.
    EXPECT_EQ(
        v9.quotedRows(QStringLiteral("ROOM"),
            { QStringLiteral("ROOM_ID"), QStringLiteral("ROOM_TYPE"), QStringLiteral("ROOM_NAME"),
                QStringLiteral("PROPERTIES"), QStringLiteral("CREATED_UTC_MILLIS"),
                QStringLiteral("LAST_MODIFIED_UTC_MILLIS") },
            QStringLiteral("ROOM_ID")),
        QList<QStringList>({
            { num(1), num(0), text(QStringLiteral("General")), kNull, num(1000), num(1000) },
            { num(2), num(1), kNull, kNull, num(2000), num(2000) },
            { num(3), num(0), text(QStringLiteral("Ops")), kNull, num(2500), num(2500) },
            { num(4), num(1), text(QStringLiteral("It's")), kNull, num(2600), num(2600) },
        }));

    // User 3 keeps name, hash, status and role although the profile was unreadable; just the
    // properties fall back to the defaults.
    EXPECT_EQ(
        v9.quotedRows(QStringLiteral("USER"),
            { QStringLiteral("USER_ID"), QStringLiteral("USER_NAME"),
                QStringLiteral("PASSWORD_HASH"), QStringLiteral("ACCOUNT_STATUS"),
                QStringLiteral("IS_ADMIN"), QStringLiteral("PROPERTIES"),
                QStringLiteral("CREATED_UTC_MILLIS"), QStringLiteral("LAST_MODIFIED_UTC_MILLIS") },
            QStringLiteral("USER_ID")),
        QList<QStringList>({
            { num(1), text(QStringLiteral("alice")), text(QStringLiteral("$hash$alice-secret")),
                num(0), num(1), blob(aliceProperties().toByteArray()), num(3000), num(3000) },
            { num(2), text(QStringLiteral("bob")), text(QStringLiteral("$hash$bob-secret")), num(1),
                num(0), blob(emptyProfileProperties().toByteArray()), num(3100), num(3100) },
            { num(3), text(QStringLiteral("carol")), text(QStringLiteral("$hash$carol-secret")),
                num(2), num(1), blob(UserProperties().toByteArray()), num(3200), num(3200) },
            { num(4), text(QStringLiteral("dave")), text(QStringLiteral("$hash$dave-secret")),
                num(0), num(1), blob(emptyProfileProperties().toByteArray()), num(3300),
                num(3300) },
        }));

    EXPECT_EQ(
        v9.quotedRows(QStringLiteral("USER_TO_ROOM_RELATION"),
            { QStringLiteral("USER_ID"), QStringLiteral("ROOM_ID"), QStringLiteral("PROPERTIES") },
            QStringLiteral("USER_ID, ROOM_ID")),
        QList<QStringList>({
            { num(1), num(1), blob(relation(false, false, false, false)) },
            { num(1), num(2), blob(relation(true, false, false, false)) },
            { num(1), num(3), blob(relation(false, true, false, false)) },
            { num(1), num(4), blob(relation(false, false, true, false)) },
            { num(2), num(1), blob(relation(false, false, false, true)) },
            { num(2), num(2), blob(relation(true, false, true, false)) },
            { num(2), num(3), blob(relation(false, false, false, false)) },
            { num(2), num(4), blob(relation(true, true, true, true)) },
            { num(3), num(1), blob(relation(false, false, false, false)) },
        }));

    EXPECT_EQ(
        v9.quotedRows(QStringLiteral("USER_PICTURE"),
            { QStringLiteral("USER_ID"), QStringLiteral("IMAGE_DATA"), QStringLiteral("PROPERTIES"),
                QStringLiteral("CREATED_UTC_MILLIS"), QStringLiteral("LAST_MODIFIED_UTC_MILLIS") },
            QStringLiteral("USER_ID")),
        QList<QStringList>({
            { num(1), blob(QByteArray::fromHex("89504e470d0a")), kNull, num(3000), num(3000) },
            { num(2), kNull, kNull, num(3100), num(3100) },
            { num(3), blob(QByteArray()), kNull, num(3200), num(3200) },
        }));

    EXPECT_EQ(
        v9.quotedRows(QStringLiteral("TEXT_MESSAGE"),
            { QStringLiteral("TEXT_MESSAGE_ID"), QStringLiteral("USER_ID"),
                QStringLiteral("ROOM_ID"), QStringLiteral("PARENT_TEXT_MESSAGE_ID"),
                QStringLiteral("TEXT_MESSAGE_TYPE"), QStringLiteral("TEXT_MARKUP_TYPE"),
                QStringLiteral("TEXT_MESSAGE_TEXT"), QStringLiteral("PROPERTIES"),
                QStringLiteral("CREATED_UTC_MILLIS"), QStringLiteral("LAST_MODIFIED_UTC_MILLIS") },
            QStringLiteral("TEXT_MESSAGE_ID")),
        QList<QStringList>({
            { num(10), num(1), num(1), num(0), num(0), num(1), text(QStringLiteral("Hello")),
                blob(messageProperties(TextMessagePriority::Normal)), num(5000), num(5001) },
            { num(11), num(1), num(1), num(0), num(256), num(2),
                text(QStringLiteral("<b>Grüße</b>")),
                blob(messageProperties(TextMessagePriority::Blocker,
                    [](TextMessageProperties* p) {
                        p->setIssueStatus(IssueStatus::InProgress);
                        p->setIssueType(IssueType::Bug);
                        // The assignee is the closing 64-bit value of issueMetadata().
                        p->setIssueAssignees(FlatSet<qint64>({ 2 }));
                    })),
                num(5100), num(5101) },
            { num(12), num(2), num(1), num(0), num(512), num(3), text(QStringLiteral("# Title ✓")),
                blob(messageProperties(TextMessagePriority::Trivial,
                    [](TextMessageProperties* p) {
                        p->setDateTimeDuration(DateTimeDuration(1700000000000LL, 1800000));
                    })),
                num(5200), num(5201) },
            { num(13), num(2), num(1), num(11), num(0), num(4), text(QStringLiteral("int main()")),
                blob(messageProperties(TextMessagePriority::High,
                    [](TextMessageProperties* p) {
                        p->setLastEditedUtcMillis(777);
                        TextMessageReadTimestamps readTimestamps;
                        readTimestamps.insert(1, 100);
                        readTimestamps.insert(3, 300);
                        p->setTextMessageReadTimestamps(readTimestamps);
                    })),
                num(5300), num(5301) },
            { num(14), num(1), num(2), num(0), num(0), num(1), text(QString()),
                blob(messageProperties(TextMessagePriority::Normal)), num(5400), num(5401) },
            // A NULL priority reads as 0.
            { num(15), num(1), num(2), num(0), num(0), num(1), kNull,
                blob(messageProperties(TextMessagePriority::Blocker)), num(5500), num(5501) },
            { num(16), num(1), num(2), num(0), num(0), num(1), text(QStringLiteral("x")),
                blob(messageProperties(TextMessagePriority::Low)), num(5600), num(5601) },
            { num(17), num(1), num(2), num(0), num(0), num(1), text(QString()),
                blob(messageProperties(TextMessagePriority::Normal)), num(5700), num(5701) },
        }));

    // The two time columns repeat the single old time, as for rooms and users.
    EXPECT_EQ(
        v9.quotedRows(QStringLiteral("ATTACHMENT"),
            { QStringLiteral("ATTACHMENT_ID"), QStringLiteral("TEXT_MESSAGE_ID"),
                QStringLiteral("ROOM_ID"), QStringLiteral("ATTACHMENT_STATE"),
                QStringLiteral("FILE_NAME"), QStringLiteral("FILE_SIZE"),
                QStringLiteral("FILE_CHECKSUM"), QStringLiteral("PROPERTIES"),
                QStringLiteral("CREATED_UTC_MILLIS"), QStringLiteral("LAST_MODIFIED_UTC_MILLIS") },
            QStringLiteral("ATTACHMENT_ID")),
        QList<QStringList>({
            { num(20), num(11), num(1), num(1), text(QStringLiteral("a.png")), num(1024),
                blob(QByteArray::fromHex("0011")), blob(AttachmentProperties(true).toByteArray()),
                num(6000), num(6000) },
            { num(21), num(12), num(1), num(15), kNull, num(0), kNull,
                blob(AttachmentProperties(false).toByteArray()), num(6100), num(6100) },
            { num(22), num(13), num(1), num(5), text(QStringLiteral("b.txt")), num(5),
                blob(QByteArray()), blob(AttachmentProperties(false).toByteArray()), num(6200),
                num(6200) },
            { num(23), num(13), num(1), num(7), text(QStringLiteral("c")), num(7),
                blob(QByteArray::fromHex("ab")), blob(AttachmentProperties(true).toByteArray()),
                num(6300), num(6300) },
        }));

    const QStringList taskColumns = { QStringLiteral("ATTACHMENT_ID"),
        QStringLiteral("FILE_PATH_NAME"), QStringLiteral("STATE") };
    EXPECT_EQ(v9.quotedRows(QStringLiteral("ATTACHMENT_DOWNLOAD_TASK"), taskColumns,
                  QStringLiteral("ATTACHMENT_ID")),
        QList<QStringList>({ { num(20), text(QStringLiteral("/var/dl/a.png")), num(1) },
            { num(21), kNull, num(3) } }));
    EXPECT_EQ(v9.quotedRows(QStringLiteral("ATTACHMENT_UPLOAD_TASK"), taskColumns,
                  QStringLiteral("ATTACHMENT_ID")),
        QList<QStringList>({ { num(22), text(QStringLiteral("/home/u/b.txt")), num(2) } }));

    EXPECT_EQ(v9.quotedRows(QStringLiteral("LOCAL_DATA_ITEM"),
                  { QStringLiteral("LOCAL_DATA_ITEM_ID"), QStringLiteral("DATA_TYPE"),
                      QStringLiteral("DATA") },
                  QStringLiteral("LOCAL_DATA_ITEM_ID")),
        QList<QStringList>({ { num(1), num(1), blob(QByteArray::fromHex("0102")) },
            { num(2), num(2), kNull }, { num(3), num(9), blob(QByteArray::fromHex("ff")) } }));

    EXPECT_EQ(v9.quotedRows(QStringLiteral("SERVER_PROPERTY"),
                  { QStringLiteral("TYPE"), QStringLiteral("DATA") }, QStringLiteral("TYPE")),
        QList<QStringList>({ { num(1), blob(QByteArray::fromHex("0a0b")) }, { num(2), kNull },
            { num(7), blob(QByteArray()) } }));

    // Returns one row per violation, so no rows means that references are intact. It scans the
    // data itself, whether or not this connection enforces foreign keys.
    EXPECT_EQ(v9.rows(QStringLiteral("PRAGMA foreign_key_check")), QList<QStringList>());
    // SQLite answers with a single row "ok" when it finds no damage; otherwise it lists the
    // problems.
    EXPECT_EQ(v9.rows(QStringLiteral("PRAGMA integrity_check")),
        QList<QStringList>({ { QStringLiteral("ok") } }));
}

TEST_F(V8ToV9DatabaseConvertorTest, EmptyOldTablesGiveTheCurrentSchemaWithoutRows)
{
    writeEmptyV8File(v8Path());

    test_support::LogCapture log;
    ASSERT_TRUE(convert());

    SqlFile v9(v9Path());
    QList<QStringList> expectedTables;
    // Pairs the name at each index with the statement at the same index, which works only while
    // both lists have the same order and length.
    for (qsizetype i = 0; i < kTableOrder.size(); ++i) {
        expectedTables.append({ kTableOrder.at(i), kV9Schema.at(i) });
    }
    // sqlite_master keeps the text of each CREATE TABLE, so spacing and column order count as
    // well. Sorting by rowid gives the order in which the tables were created.
    EXPECT_EQ(v9.rows(QStringLiteral(
                  "SELECT name, sql FROM sqlite_master WHERE type = 'table' ORDER BY rowid")),
        expectedTables);
    // Only the indexes that SQLite makes for a key of its own; no trigger.
    EXPECT_EQ(v9.rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type <> 'table' AND "
                                     "sql IS NOT NULL")),
        QList<QStringList>());
    for (const QString& table : kTableOrder) {
        EXPECT_EQ(v9.rows(QStringLiteral("SELECT count(*) FROM ") + table),
            QList<QStringList>({ { QStringLiteral("0") } }))
            << table.toStdString();
    }

    // The whole debug log is compared line by line. Durations vary from run to run, so both sides
    // carry "(# ms)" in their place.
    QStringList expectedLines = { QStringLiteral("Start converting database from v8 to v9..."),
        QStringLiteral("  Creating tables..."), QStringLiteral("  Done creating tables. (# ms)"),
        QStringLiteral("  Converting tables...") };
    for (const QString& table : kTableOrder) {
        expectedLines.append(QStringLiteral("    Converting %1 table...").arg(table));
        expectedLines.append(QStringLiteral("    Done converting %1 table. (# ms)").arg(table));
    }
    expectedLines.append(QStringLiteral("  Done converting tables. (# ms)"));
    expectedLines.append(QStringLiteral("Done converting database. (# ms)"));
    QStringList lines = log.texts(QtDebugMsg);
    // Anchored at the end of the line, so just the closing duration is replaced: "(12 ms)" becomes
    // "(# ms)".
    static const QRegularExpression milliseconds(QStringLiteral("\\(\\d+ ms\\)$"));
    for (QString& line : lines) {
        line.replace(milliseconds, QStringLiteral("(# ms)"));
    }
    EXPECT_EQ(lines, expectedLines);
    // The two counts agree only if each captured message was a debug one, so a clean conversion
    // must log no warning or error.
    EXPECT_EQ(log.texts().size(), lines.size());
}

TEST_F(V8ToV9DatabaseConvertorTest, NewFileIsTheOwnersAloneWhateverTheUmask)
{
    writeFullV8File(v8Path());
    // A umask of 0 takes away no permission bits, so the mode found later comes from the
    // convertor's own doing and not from the environment the test runs in.
    const mode_t previousUmask = ::umask(0);
    // The result is kept and checked after the umask is restored: a failing ASSERT returns at once
    // and would leave the whole test process with umask 0.
    const bool converted = convert();
    ::umask(previousUmask);
    ASSERT_TRUE(converted);

    // The word struct is needed because a function has the same name, stat.
    struct stat status = {};
    ASSERT_EQ(::stat(QFile::encodeName(v9Path()).constData(), &status), 0);
    // The mask drops the file type bits and keeps the permissions along with the set-id and sticky
    // bits. 0600 is read and write for the owner and nothing for group or others.
    EXPECT_EQ(status.st_mode & 07777, 0600u);
}

TEST_F(V8ToV9DatabaseConvertorTest, StaleTemporaryFileIsReplaced)
{
    writeFullV8File(v8Path());
    // What a run cut short leaves: a half-written file and its journal.
    {
        // The table has the name of a real one but another column, so building on this file
        // instead of replacing it would fail or leave the 42 behind. The enclosing block closes
        // the connection before the journal is written.
        SqlFile stale(tmpPath());
        stale.exec(QStringLiteral("CREATE TABLE ROOM (X INTEGER)"));
        stale.exec(QStringLiteral("INSERT INTO ROOM VALUES (42)"));
    }
    // SQLite looks for a rollback journal under the database name plus "-journal". One left over
    // could be taken as belonging to the new temporary file, so it has to go too.
    QFile journal(tmpPath() + QStringLiteral("-journal"));
    ASSERT_TRUE(journal.open(QIODevice::WriteOnly));
    journal.write(QByteArray(512, 'j'));
    journal.close();

    test_support::LogCapture log;
    ASSERT_TRUE(convert());

    EXPECT_EQ(entries(m_dir.path()), QStringList({ kV8FileName, kV9FileName }));
    SqlFile v9(v9Path());
    // Room ids 1 to 4 come from the old file; 42 would mean that the stale table survived.
    EXPECT_EQ(v9.rows(QStringLiteral("SELECT ROOM_ID FROM ROOM ORDER BY ROOM_ID")),
        QList<QStringList>({ { num(1) }, { num(2) }, { num(3) }, { num(4) } }));
    EXPECT_EQ(v9.rows(QStringLiteral("PRAGMA integrity_check")),
        QList<QStringList>({ { QStringLiteral("ok") } }));
}

// ---- nothing to do ----

struct NothingToDoCase
{
    // Also becomes part of the gtest name, so it may hold only letters and digits, without spaces.
    const char* name;
    // When false, the two file flags must be false too, since the files are created inside this
    // directory.
    bool directoryExists;
    bool v8Exists;
    bool v9Exists;
};

// gtest finds this overload through the argument's type and prints the case name in messages
// instead of raw bytes.
void PrintTo(const NothingToDoCase& c, std::ostream* os) { *os << c.name; }

// Empty, but it gives the parameterized tests a suite name of their own to be instantiated under.
class V8ToV9NothingToDoTest : public testing::TestWithParam<NothingToDoCase>
{
};

TEST_P(V8ToV9NothingToDoTest, ReturnsTrueAndTouchesNothing)
{
    const NothingToDoCase& c = GetParam();
    test_support::TempDir root;
    // A subdirectory, because the temporary directory itself exists already and one case needs a
    // path that does not.
    const QString dirPath = root.filePath(QStringLiteral("storage"));
    if (c.directoryExists) {
        ASSERT_TRUE(QDir().mkdir(dirPath));
        // An unrelated file that must be left alone. The temporary QFile closes at the end of the
        // statement.
        ASSERT_TRUE(
            QFile(QDir(dirPath).filePath(QStringLiteral("lock"))).open(QIODevice::WriteOnly));
    }
    const QString v8Path = QDir(dirPath).filePath(kV8FileName);
    const QString v9Path = QDir(dirPath).filePath(kV9FileName);
    if (c.v8Exists) {
        writeFullV8File(v8Path);
    }
    if (c.v9Exists) {
        QFile v9(v9Path);
        ASSERT_TRUE(v9.open(QIODevice::WriteOnly));
        // Not a valid database, so the case also shows that an existing file is accepted by its
        // presence, without its content being checked or changed.
        v9.write("not touched");
    }
    const QStringList entriesBefore = entries(dirPath);
    // Hashed only if present, because fileHash() reports a failure for a file it cannot open.
    const QByteArray v8Hash = c.v8Exists ? fileHash(v8Path) : QByteArray();

    test_support::LogCapture log;
    V8ToV9DatabaseConvertor convertor;
    EXPECT_TRUE(convertor.tryToConvertIfNotExists(dirPath));

    // A missing storage directory must not be created on the way.
    EXPECT_EQ(QFileInfo::exists(dirPath), c.directoryExists);
    EXPECT_EQ(entries(dirPath), entriesBefore);
    if (c.v8Exists) {
        EXPECT_EQ(fileHash(v8Path), v8Hash);
    }
    if (c.v9Exists) {
        QFile v9(v9Path);
        ASSERT_TRUE(v9.open(QIODevice::ReadOnly));
        EXPECT_EQ(v9.readAll(), QByteArray("not touched"));
    }
    // Not even the start line may be logged, since no conversion begins.
    EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'\n').toStdString();
}

const NothingToDoCase kNothingToDoCases[] = {
    { "MissingStorageDirectory", false, false, false },
    { "DirectoryWithoutOldFile", true, false, false },
    { "OnlyTheCurrentFile", true, false, true },
    { "BothFiles", true, true, true },
};

INSTANTIATE_TEST_SUITE_P(V8ToV9DatabaseConvertor, V8ToV9NothingToDoTest,
    testing::ValuesIn(kNothingToDoCases), [](const testing::TestParamInfo<NothingToDoCase>& info) {
        return std::string(info.param.name);
    });

// ---- failures ----

/// Fills the table whose rows the conversion reaches midway with rows enough for many pages of
/// their own at the end of the file, then overwrites the last page: its rows cannot be read.
void writeV8FileWithUnreadableMessages(const QString& filePath)
{
    {
        SqlFile v8(filePath);
        // The page size must be set before the first table is written; on a database that already
        // has content the statement alone changes nothing.
        v8.exec(QStringLiteral("PRAGMA page_size = 1024"));
        for (const QString& statement : app_test::v8Schema()) {
            v8.exec(statement);
        }
        v8.exec(QStringLiteral("BEGIN TRANSACTION"));
        v8.exec(QStringLiteral("INSERT INTO ROOM VALUES (1, 0, 'General', 1000)"));
        v8.exec(QStringLiteral("INSERT INTO USER VALUES (1, 'alice', 'h', 0, 0, NULL, 1000)"));
        // 300 texts of 300 characters make 90000 bytes, more than 87 pages of 1024, so the table
        // goes far beyond the 50 pages checked below.
        for (int id = 1; id <= 300; ++id) {
            v8.exec(QStringLiteral("INSERT INTO TEXT_MESSAGE VALUES (?, 1, 1, 0, 1, ?, 3, NULL, "
                                   "1000, 1000)"),
                { id, QString(300, QLatin1Char('m')) });
        }
        // The block ends right after this, which closes the connection; the raw write below must
        // not happen while SQLite has the file open.
        v8.exec(QStringLiteral("COMMIT"));
    }
    QFile file(filePath);
    // ReadWrite keeps the content; WriteOnly alone would empty the file.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // A whole number of 1024-byte pages is what the seek below relies on to hit exactly the last
    // page.
    ASSERT_EQ(file.size() % 1024, 0);
    ASSERT_GT(file.size() / 1024, 50);
    ASSERT_TRUE(file.seek(file.size() - 1024));
    // A page filled with 0xff has no valid b-tree page type, so SQLite reports the database as
    // malformed when it reaches it. The pages before it, with the schema and the smaller tables,
    // stay readable.
    file.write(QByteArray(1024, '\xff'));
}

struct FailureCase
{
    const char* name;
    // Receives the full path of the old file and may also place other entries in the same
    // directory.
    std::function<void(const QString& v8FilePath)> writeV8File;
    // Part of the message expected after the common prefix of the failure line.
    const char* errorFragment;
    /// The last table whose copy was finished before the failure, empty for none.
    const char* lastConvertedTable;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class V8ToV9FailureTest : public testing::TestWithParam<FailureCase>
{
};

TEST_P(V8ToV9FailureTest, LeavesOnlyTheUnchangedOldFile)
{
    const FailureCase& c = GetParam();
    test_support::TempDir dir;
    const QString v8Path = dir.filePath(kV8FileName);
    c.writeV8File(v8Path);
    // Taken after writeV8File so that what a case adds to the directory counts as already there.
    const QStringList entriesBefore = entries(dir.path());
    const QByteArray v8Hash = fileHash(v8Path);

    test_support::LogCapture log;
    V8ToV9DatabaseConvertor convertor;
    EXPECT_FALSE(convertor.tryToConvertIfNotExists(dir.path()));

    EXPECT_EQ(entries(dir.path()), entriesBefore);
    EXPECT_EQ(fileHash(v8Path), v8Hash);
    // Filtered because the full old file also causes a critical line for the priority of message
    // 14, which is not a failure of the conversion.
    const QStringList failures = log.texts(QtCriticalMsg).filter(QStringLiteral("conversion"));
    ASSERT_EQ(failures.size(), 1) << log.texts().join(u'\n').toStdString();
    EXPECT_TRUE(failures.first().startsWith(QStringLiteral("Database conversion failed: ")))
        << failures.first().toStdString();
    EXPECT_TRUE(failures.first().contains(QString::fromUtf8(c.errorFragment)))
        << failures.first().toStdString();
    for (const QString& line : log.texts()) {
        EXPECT_FALSE(line.contains(QStringLiteral("secret"))) << line.toStdString();
    }
    // An empty string means that the run fails before any table is finished, so there is no table
    // line to look for.
    if (*c.lastConvertedTable != '\0') {
        const QString table = QString::fromUtf8(c.lastConvertedTable);
        EXPECT_TRUE(log.contains(QStringLiteral("    Done converting %1 table. (").arg(table)));
        // With "USER" the next table is USER_TO_ROOM_RELATION: the line for USER must be there and
        // the one for its successor must not. Together they pin the failure to that one table.
        const qsizetype next = kTableOrder.indexOf(table) + 1;
        // The last table has no successor to look up.
        if (next < kTableOrder.size()) {
            EXPECT_FALSE(log.contains(
                QStringLiteral("    Done converting %1 table.").arg(kTableOrder.at(next))));
        }
    }
    EXPECT_FALSE(log.contains(QStringLiteral("Done converting database.")));

    // The next start tries again from the beginning, and does not take the failure for done.
    test_support::LogCapture secondLog;
    // If the first run had left a file under the current name, this call would find it and return
    // true, as in the cases with nothing to do.
    EXPECT_FALSE(V8ToV9DatabaseConvertor().tryToConvertIfNotExists(dir.path()));
    EXPECT_EQ(entries(dir.path()), entriesBefore);
}

// The first connection is closed when writeFullV8File returns; the statement then runs on a second
// one and commits by itself. The old tables have no foreign keys and fewer constraints, so rows
// that the new schema refuses can be inserted here.
void withStatement(const QString& v8FilePath, const QString& statement)
{
    writeFullV8File(v8FilePath);
    SqlFile v8(v8FilePath);
    v8.exec(statement);
}

// In the cases that name a last finished table, it is the one directly before the failing table in
// kTableOrder: SERVER_PROPERTY is missing, so LOCAL_DATA_ITEM is the last one done.
const FailureCase kFailureCases[] = {
    { "MissingLastTable",
        [](const QString& p) { withStatement(p, QStringLiteral("DROP TABLE SERVER_PROPERTY")); },
        "no such table: SERVER_PROPERTY", "LOCAL_DATA_ITEM" },
    { "MissingColumn",
        [](const QString& p) {
            // Needs a SQLite that knows DROP COLUMN. The table itself is still there, so the
            // failure comes from reading the column.
            withStatement(p, QStringLiteral("ALTER TABLE ATTACHMENT DROP COLUMN HAS_THUMBNAIL"));
        },
        "no such column: HAS_THUMBNAIL", "TEXT_MESSAGE" },
    { "MembershipOfAMissingUser",
        [](const QString& p) {
            // There is no user 99. The failure is expected while the memberships are copied, right
            // after USER, and not in a check at the end.
            withStatement(p, QStringLiteral("INSERT INTO USER_TO_ROOM_RELATION VALUES (99, 1, 0)"));
        },
        "FOREIGN KEY constraint failed", "USER" },
    { "AttachmentOfAMissingMessage",
        [](const QString& p) {
            // Message 99 does not exist, while room 1 does, so it is the message reference that
            // fails.
            withStatement(p,
                QStringLiteral("INSERT INTO ATTACHMENT VALUES (30, 99, 1, 1, 'x', 1, NULL, NULL, "
                               "0, 1)"));
        },
        "FOREIGN KEY constraint failed", "TEXT_MESSAGE" },
    { "DuplicateUserName",
        [](const QString& p) {
            // The old USER_NAME has no UNIQUE, so a second 'alice' is accepted there and refused
            // by the new table. The hash contains "secret" so that the log check also covers the
            // row that fails.
            withStatement(p,
                QStringLiteral("INSERT INTO USER VALUES (5, 'alice', '$hash$eve-secret', 0, 0, "
                               "NULL, 1)"));
        },
        "UNIQUE constraint failed: USER.USER_NAME", "ROOM" },
    { "NullWhereTheCurrentFormatForbidsIt",
        [](const QString& p) {
            // DATA_TYPE may be NULL in the old table only. The conversion must fail rather than
            // put in a default.
            withStatement(p, QStringLiteral("INSERT INTO LOCAL_DATA_ITEM VALUES (9, NULL, X'00')"));
        },
        "NOT NULL constraint failed: LOCAL_DATA_ITEM.DATA_TYPE", "ATTACHMENT_UPLOAD_TASK" },
    { "NullParentOfAMessage",
        [](const QString& p) {
            // A NULL parent is refused, unlike a NULL priority or content type, for which the full
            // conversion test expects a substitute value.
            withStatement(p,
                QStringLiteral("INSERT INTO TEXT_MESSAGE VALUES (18, 1, 1, NULL, 1, 'y', 3, NULL, "
                               "1, 1)"));
        },
        "NOT NULL constraint failed: TEXT_MESSAGE.PARENT_TEXT_MESSAGE_ID", "USER_PICTURE" },
    { "NotADatabase",
        [](const QString& p) {
            QFile file(p);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            // Long enough to hold a SQLite header but without its signature, so the file is
            // rejected when it is first read.
            file.write(QByteArray(4096, 'x'));
        },
        "file is not a database", "" },
    { "DirectoryInPlaceOfTheTemporaryFile",
        [](const QString& p) {
            writeEmptyV8File(p);
            const QDir dir = QFileInfo(p).dir();
            ASSERT_TRUE(dir.mkdir(kTmpFileName));
            // The file inside keeps the directory from being removed as an empty one, so clearing
            // the temporary path must fail. The old file itself is valid here.
            ASSERT_TRUE(QFile(dir.filePath(kTmpFileName + QStringLiteral("/keep")))
                            .open(QIODevice::WriteOnly));
        },
        "Cannot remove", "" },
    { "UnreadablePageMidway", writeV8FileWithUnreadableMessages, "malformed", "USER_PICTURE" },
};

INSTANTIATE_TEST_SUITE_P(V8ToV9DatabaseConvertor, V8ToV9FailureTest,
    testing::ValuesIn(kFailureCases),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

} // namespace
