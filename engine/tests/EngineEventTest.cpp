/*
 * Checks the engine's event classes: the name and number of each event type, the exact log form of
 * the concrete events, and whether events survive being copied. Two tables drive most of it, one
 * mapping type values to names and one holding factories with the text each event must print. The
 * sample builders supply records with fixed contents, so a factory and its expected text can build
 * the same record independently. The tests after the tables cover what single rows can't show:
 * record labels, a password kept out of the log, copies that outlive their source, and transport
 * in a QVariant.
 */
#include "engine/src/EngineEvent.h"
#include "engine/src/AttachmentCreatedEngineEvent.h"
#include "engine/src/AttachmentDeletedEngineEvent.h"
#include "engine/src/AttachmentDownloadTaskCreatedEngineEvent.h"
#include "engine/src/AttachmentDownloadTaskDeletedEngineEvent.h"
#include "engine/src/AttachmentDownloadTaskUpdatedEngineEvent.h"
#include "engine/src/AttachmentUpdatedEngineEvent.h"
#include "engine/src/AttachmentUploadTaskCreatedEngineEvent.h"
#include "engine/src/AttachmentUploadTaskDeletedEngineEvent.h"
#include "engine/src/AttachmentUploadTaskUpdatedEngineEvent.h"
#include "engine/src/ChatHistoryClearedEngineEvent.h"
#include "engine/src/EngineEventType.h"
#include "engine/src/LocalDataItemCreatedEngineEvent.h"
#include "engine/src/LocalDataItemDeletedEngineEvent.h"
#include "engine/src/RoomCreatedEngineEvent.h"
#include "engine/src/RoomDeletedEngineEvent.h"
#include "engine/src/RoomPictureCreatedEngineEvent.h"
#include "engine/src/RoomPictureDeletedEngineEvent.h"
#include "engine/src/RoomPictureUpdatedEngineEvent.h"
#include "engine/src/RoomUpdatedEngineEvent.h"
#include "engine/src/ServerPropertyChangedEngineEvent.h"
#include "engine/src/TextMessageDeletedEngineEvent.h"
#include "engine/src/TextMessagesCreatedEngineEvent.h"
#include "engine/src/TextMessagesMarkedAsReadEngineEvent.h"
#include "engine/src/TextMessagesUpdatedEngineEvent.h"
#include "engine/src/UserCreatedEngineEvent.h"
#include "engine/src/UserDeletedEngineEvent.h"
#include "engine/src/UserPictureChangedEngineEvent.h"
#include "engine/src/UserPictureCreatedEngineEvent.h"
#include "engine/src/UserPictureDeletedEngineEvent.h"
#include "engine/src/UserToRoomRelationCreatedEngineEvent.h"
#include "engine/src/UserToRoomRelationDeletedEngineEvent.h"
#include "engine/src/UserToRoomRelationUpdatedEngineEvent.h"
#include "engine/src/UserUpdatedEngineEvent.h"
#include "model/media_attachments/src/AttachmentProperties.h"
#include "model/permissions_options/src/SmtpServerOptions.h"
#include "model/text_messages/src/TextMessageProperties.h"
#include "model/users_rooms/src/UserProperties.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"
#include "test_support/src/TestNames.h"

#include <QMetaType>
#include <QVariant>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using test_support::LogCapture;

// Only the id and name vary; everything else is fixed. Two users built with the same id therefore
// differ in their name alone, which is how an update event gets its new and old state.
User sampleUser(qint64 userId, const QString& userName)
{
    return User(userId, userName, QString(), UserStatus(UserStatus::Active), false,
        UserProperties(), 100, 200);
}

// Equal arguments give messages that print the same. The expected texts below rely on this,
// because they build a second message instead of reading the one inside the event.
TextMessage sampleTextMessage(qint64 textMessageId, const QString& text)
{
    return TextMessage(textMessageId, 3, 9, 0, TextMessageType(TextMessageType::Regular),
        TextMarkupType(TextMarkupType::TextPlain), text, TextMessageProperties(), 1000, 2000);
}

// Rows that print an attachment call this once for the event and once for the expected text, so no
// value in here may change from call to call, such as a current time.
Attachment sampleAttachment(qint64 attachmentId)
{
    return Attachment(attachmentId, 7, 9, AttachmentState(AttachmentState::Initial),
        QStringLiteral("report.pdf"), 1234, QByteArray(), AttachmentProperties(), 10, 20);
}

// The item starts with empty data and gets its content from the setter, which turns the two id and
// timestamp pairs into the item's stored form. Both entries carry the timestamp 1000.
LocalDataItem sampleLocalDataItem()
{
    LocalDataItem item(5, LocalDataItemDataType::TextMessagesReadTimestamps, QByteArray());
    item.setDataAsTextMessagesReadTimestamps({ { 11, 1000 }, { 12, 1000 } });
    return item;
}

// Ties an event type value to the text its name() must return. In the table of these, the position
// of a row carries meaning too.
struct TypeNameCase
{
    EngineEventType::Value value;
    const char* name;
};

// Rows must stay in the numeric order of the enum, since a test below compares each value with its
// index. There are 33 rows, so the values run from 0 for UserCreated to 32 for
// TextMessagesMarkedAsRead. A new type belongs at the row matching its number; putting one in the
// middle shifts the number of each type after it.
const TypeNameCase kTypeNames[] = {
    { EngineEventType::UserCreated, "UserCreatedEngineEvent" },
    { EngineEventType::UserUpdated, "UserUpdatedEngineEvent" },
    { EngineEventType::UserDeleted, "UserDeletedEngineEvent" },
    { EngineEventType::UserPictureCreated, "UserPictureCreatedEngineEvent" },
    { EngineEventType::UserPictureChanged, "UserPictureChangedEngineEvent" },
    { EngineEventType::UserPictureDeleted, "UserPictureDeletedEngineEvent" },
    { EngineEventType::RoomCreated, "RoomCreatedEngineEvent" },
    { EngineEventType::RoomUpdated, "RoomUpdatedEngineEvent" },
    { EngineEventType::RoomDeleted, "RoomDeletedEngineEvent" },
    { EngineEventType::RoomPictureCreated, "RoomPictureCreatedEngineEvent" },
    { EngineEventType::RoomPictureUpdated, "RoomPictureUpdatedEngineEvent" },
    { EngineEventType::RoomPictureDeleted, "RoomPictureDeletedEngineEvent" },
    { EngineEventType::ChatHistoryCleared, "ChatHistoryClearedEngineEvent" },
    { EngineEventType::UserToRoomRelationCreated, "UserToRoomRelationCreatedEngineEvent" },
    { EngineEventType::UserToRoomRelationUpdated, "UserToRoomRelationUpdatedEngineEvent" },
    { EngineEventType::UserToRoomRelationDeleted, "UserToRoomRelationDeletedEngineEvent" },
    { EngineEventType::TextMessagesCreated, "TextMessagesCreatedEngineEvent" },
    { EngineEventType::TextMessagesUpdated, "TextMessagesUpdatedEngineEvent" },
    { EngineEventType::TextMessageDeleted, "TextMessageDeletedEngineEvent" },
    { EngineEventType::AttachmentCreated, "AttachmentCreatedEngineEvent" },
    { EngineEventType::AttachmentUpdated, "AttachmentUpdatedEngineEvent" },
    { EngineEventType::AttachmentDeleted, "AttachmentDeletedEngineEvent" },
    { EngineEventType::AttachmentUploadTaskCreated, "AttachmentUploadTaskCreatedEngineEvent" },
    { EngineEventType::AttachmentUploadTaskUpdated, "AttachmentUploadTaskUpdatedEngineEvent" },
    { EngineEventType::AttachmentUploadTaskDeleted, "AttachmentUploadTaskDeletedEngineEvent" },
    { EngineEventType::AttachmentDownloadTaskCreated, "AttachmentDownloadTaskCreatedEngineEvent" },
    { EngineEventType::AttachmentDownloadTaskUpdated, "AttachmentDownloadTaskUpdatedEngineEvent" },
    { EngineEventType::AttachmentDownloadTaskDeleted, "AttachmentDownloadTaskDeletedEngineEvent" },
    { EngineEventType::LocalDataItemCreated, "LocalDataItemCreatedEngineEvent" },
    { EngineEventType::LocalDataItemUpdated, "LocalDataItemUpdatedEngineEvent" },
    { EngineEventType::LocalDataItemDeleted, "LocalDataItemDeletedEngineEvent" },
    { EngineEventType::ServerPropertyChanged, "ServerPropertyChangedEngineEvent" },
    { EngineEventType::TextMessagesMarkedAsRead, "TextMessagesMarkedAsReadEngineEvent" },
};

class EngineEventTypeNameTest : public testing::TestWithParam<TypeNameCase>
{
};

TEST_P(EngineEventTypeNameTest, NamesTheEventClass)
{
    // Set up before name() is called, so that a message logged by the lookup is caught. The check
    // uses texts() without a level: a known value must log nothing at all, not even a debug line.
    LogCapture capture;
    EXPECT_EQ(EngineEventType(GetParam().value).name(), QLatin1String(GetParam().name));
    EXPECT_TRUE(capture.texts().isEmpty());
}

// GoogleTest needs a unique suffix made of letters, digits and underscores for each instance, so
// the row's name goes through testName() and a failure then shows the event class instead of an
// index.
INSTANTIATE_TEST_SUITE_P(AllTypes, EngineEventTypeNameTest, testing::ValuesIn(kTypeNames),
    [](const testing::TestParamInfo<TypeNameCase>& info) {
        return test_support::testName(info.param.name);
    });

// Compares each row's value with its index, so RoomCreated, the seventh row, must be 6. Reordering
// the enum without the table, or the table without the enum, fails here.
TEST(EngineEventTypeTest, ValuesAreNumberedLikeTheTable)
{
    // Listeners and logs outside the process know events by these numbers.
    for (qsizetype i = 0; i < qsizetype(std::size(kTypeNames)); ++i)
        EXPECT_EQ(int(kTypeNames[i].value), int(i)) << kTypeNames[i].name;
}

TEST(EngineEventTypeTest, UnknownValueLogsAndGivesItsNumber)
{
    // Covers a value far above the range, a negative one, and 33, the first number after the last
    // row of the table. When a type is added to the enum, 33 becomes a known value and has to move
    // up here.
    for (const int value : { 40, -1, 33 }) {
        // Created anew for each value, so the count of one critical line applies to this value
        // alone and not to the whole loop.
        LogCapture capture;
        // An unknown value still gives a usable name, its decimal number: 40 gives "40" and -1
        // gives "-1".
        EXPECT_EQ(EngineEventType(EngineEventType::Value(value)).name(), QString::number(value));
        // Has to be an ASSERT, because first() on the next line must not be called on an empty
        // list.
        ASSERT_EQ(capture.texts(QtCriticalMsg).size(), 1);
        EXPECT_EQ(capture.texts(QtCriticalMsg).first(),
            QStringLiteral("Unexpected m_value: ") + QString::number(value));
    }
}

// One event with all that is expected of it. The factory returns the base pointer, so a single
// test body can handle each concrete class through the EngineEvent interface.
struct LogFormCase
{
    const char* name;
    std::function<std::unique_ptr<EngineEvent>()> make;
    EngineEventType::Value type;
    // A callable because many expected texts call toString() on model objects; this way they are
    // built while the test runs and not during static initialization.
    std::function<QString()> expected;
};

// Builds the form used by events that print entries: prefixed("RoomCreatedEngineEvent",
// "m_roomId=9") gives "virtual QString RoomCreatedEngineEvent[m_roomId=9]". Events that print no
// entries use the bare class name followed by "[]", without the "virtual QString " part, so their
// rows don't call this.
QString prefixed(const char* className, const QString& body)
{
    return QStringLiteral("virtual QString ") + QLatin1String(className) + QLatin1Char('[') + body
        + QLatin1Char(']');
}

// Listed out of order on purpose of the checks: the set hands its ids out sorted, as 10, 20, 30,
// and the copy test below compares against that order. The log form rows use only its size, 3.
const FlatSet<qint64> kThreeIds { 30, 10, 20 };

// Each row gives a test name, a factory, the expected type and the expected text. Texts that
// include a record call that record's own toString(), so a row fixes the event's labels,
// separators and entry order but not the format of the record. An event that carries data may
// still print empty brackets, as UserCreated does with its id 4; once such a class starts printing
// a field, its row must change to the prefixed form.
const LogFormCase kLogForms[] = {
    { "UserCreated", [] { return std::make_unique<UserCreatedEngineEvent>(4); },
        EngineEventType::UserCreated, [] { return QStringLiteral("UserCreatedEngineEvent[]"); } },
    { "UserUpdated",
        [] {
            // The new state comes first and the old one second. Neither user shows up in the log
            // form, which stays "UserUpdatedEngineEvent[]".
            return std::make_unique<UserUpdatedEngineEvent>(
                sampleUser(4, QStringLiteral("new")), sampleUser(4, QStringLiteral("old")));
        },
        EngineEventType::UserUpdated, [] { return QStringLiteral("UserUpdatedEngineEvent[]"); } },
    { "UserDeleted",
        [] {
            // Two sets with different treatment in the log: of the attachment ids only the count
            // is printed, while the users to notify are listed in full.
            return std::make_unique<UserDeletedEngineEvent>(4, kThreeIds, FlatSet<qint64> { 2, 1 });
        },
        EngineEventType::UserDeleted,
        [] {
            // The users were passed as 2, 1 and print as {1,2}, because the set is sorted. The
            // three attachment ids appear only as size()=3.
            return prefixed("UserDeletedEngineEvent",
                QStringLiteral(
                    "m_userId=4, m_deletedAttachmentIds.size()=3, m_usersToNotify={1,2}"));
        } },
    { "UserPictureCreated", [] { return std::make_unique<UserPictureCreatedEngineEvent>(4); },
        EngineEventType::UserPictureCreated,
        [] { return QStringLiteral("UserPictureCreatedEngineEvent[]"); } },
    { "UserPictureChanged", [] { return std::make_unique<UserPictureChangedEngineEvent>(4); },
        EngineEventType::UserPictureChanged,
        [] { return prefixed("UserPictureChangedEngineEvent", QStringLiteral("m_userId=4")); } },
    { "UserPictureDeleted", [] { return std::make_unique<UserPictureDeletedEngineEvent>(-4); },
        EngineEventType::UserPictureDeleted,
        [] { return prefixed("UserPictureDeletedEngineEvent", QStringLiteral("m_userId=-4")); } },
    { "RoomCreated", [] { return std::make_unique<RoomCreatedEngineEvent>(9); },
        EngineEventType::RoomCreated,
        [] { return prefixed("RoomCreatedEngineEvent", QStringLiteral("m_roomId=9")); } },
    { "RoomUpdated", [] { return std::make_unique<RoomUpdatedEngineEvent>(9); },
        EngineEventType::RoomUpdated,
        [] { return prefixed("RoomUpdatedEngineEvent", QStringLiteral("m_roomId=9")); } },
    { "RoomDeletedCountsAttachmentsOnly",
        [] { return std::make_unique<RoomDeletedEngineEvent>(9, kThreeIds, FlatSet<qint64>()); },
        EngineEventType::RoomDeleted,
        [] {
            // An empty set of users prints as {} and its label stays, so the entries are the same
            // whether or not there is anyone to notify.
            return prefixed("RoomDeletedEngineEvent",
                QStringLiteral("m_roomId=9, m_deletedAttachmentIds.size()=3, m_usersToNotify={}"));
        } },
    { "RoomPictureCreated", [] { return std::make_unique<RoomPictureCreatedEngineEvent>(9); },
        EngineEventType::RoomPictureCreated,
        [] { return QStringLiteral("RoomPictureCreatedEngineEvent[]"); } },
    { "RoomPictureUpdated", [] { return std::make_unique<RoomPictureUpdatedEngineEvent>(9); },
        EngineEventType::RoomPictureUpdated,
        [] { return prefixed("RoomPictureUpdatedEngineEvent", QStringLiteral("m_roomId=9")); } },
    { "RoomPictureDeleted", [] { return std::make_unique<RoomPictureDeletedEngineEvent>(9); },
        EngineEventType::RoomPictureDeleted,
        [] { return prefixed("RoomPictureDeletedEngineEvent", QStringLiteral("m_roomId=9")); } },
    { "ChatHistoryCleared",
        [] {
            // The empty set is the attachments and the filled one the users. Swapping the two
            // arguments would compile, since both have the same type, but would print size()=3 and
            // {} instead of size()=0 and {3,5,8}.
            return std::make_unique<ChatHistoryClearedEngineEvent>(
                9, FlatSet<qint64>(), FlatSet<qint64> { 5, 3, 8 });
        },
        EngineEventType::ChatHistoryCleared,
        [] {
            return prefixed("ChatHistoryClearedEngineEvent",
                QStringLiteral(
                    "m_roomId=9, m_deletedAttachmentIds.size()=0, m_usersToNotify={3,5,8}"));
        } },
    { "UserToRoomRelationCreated",
        [] { return std::make_unique<UserToRoomRelationCreatedEngineEvent>(3, 9); },
        EngineEventType::UserToRoomRelationCreated,
        [] {
            // Both ids are plain numbers, so the row uses different values, 3 and 9, to expose an
            // event that stores or prints them the wrong way round.
            return prefixed(
                "UserToRoomRelationCreatedEngineEvent", QStringLiteral("m_userId=3, m_roomId=9"));
        } },
    { "UserToRoomRelationUpdated",
        [] { return std::make_unique<UserToRoomRelationUpdatedEngineEvent>(3, 9); },
        EngineEventType::UserToRoomRelationUpdated,
        [] {
            return prefixed(
                "UserToRoomRelationUpdatedEngineEvent", QStringLiteral("m_userId=3, m_roomId=9"));
        } },
    { "UserToRoomRelationDeleted",
        [] {
            // The same two ids as in the rows above, plus a set of users. The set is given as 2, 1
            // and must print in ascending order after the ids.
            return std::make_unique<UserToRoomRelationDeletedEngineEvent>(
                3, 9, FlatSet<qint64> { 2, 1 });
        },
        EngineEventType::UserToRoomRelationDeleted,
        [] {
            return prefixed("UserToRoomRelationDeletedEngineEvent",
                QStringLiteral("m_userId=3, m_roomId=9, m_usersToNotify={1,2}"));
        } },
    { "TextMessagesCreatedNewly",
        [] {
            // The flag prints as the word true here and as false in the next row, so the pair
            // covers both of its values, once with a message and once with an empty set.
            return std::make_unique<TextMessagesCreatedEngineEvent>(
                TextMessageSet(sampleTextMessage(1, QStringLiteral("hi"))), true);
        },
        EngineEventType::TextMessagesCreated,
        [] {
            return prefixed("TextMessagesCreatedEngineEvent",
                QStringLiteral("m_textMessages=")
                    + TextMessageSet(sampleTextMessage(1, QStringLiteral("hi"))).toString()
                    + QStringLiteral(", m_isNewlyCreated=true"));
        } },
    { "TextMessagesCreatedBySet",
        [] { return std::make_unique<TextMessagesCreatedEngineEvent>(TextMessageSet(), false); },
        EngineEventType::TextMessagesCreated,
        [] {
            // An empty message set still gets its label, followed by whatever an empty set prints
            // for itself.
            return prefixed("TextMessagesCreatedEngineEvent",
                QStringLiteral("m_textMessages=") + TextMessageSet().toString()
                    + QStringLiteral(", m_isNewlyCreated=false"));
        } },
    { "TextMessagesUpdated",
        [] {
            // Both sets hold message 1 and differ only in the text, "new" against "old", so the
            // row fails if the event mixes up its two sets.
            return std::make_unique<TextMessagesUpdatedEngineEvent>(
                TextMessageSet(sampleTextMessage(1, QStringLiteral("new"))),
                TextMessageSet(sampleTextMessage(1, QStringLiteral("old"))));
        },
        EngineEventType::TextMessagesUpdated,
        [] {
            return prefixed("TextMessagesUpdatedEngineEvent",
                QStringLiteral("m_textMessages=")
                    + TextMessageSet(sampleTextMessage(1, QStringLiteral("new"))).toString()
                    + QStringLiteral(", m_oldTextMessages=")
                    + TextMessageSet(sampleTextMessage(1, QStringLiteral("old"))).toString());
        } },
    { "TextMessageDeleted",
        [] {
            // The event holds the whole deleted message but prints none of it, so the text "gone"
            // must not reach the log through this event.
            return std::make_unique<TextMessageDeletedEngineEvent>(
                sampleTextMessage(1, QStringLiteral("gone")));
        },
        EngineEventType::TextMessageDeleted,
        [] { return QStringLiteral("TextMessageDeletedEngineEvent[]"); } },
    { "AttachmentCreated",
        [] { return std::make_unique<AttachmentCreatedEngineEvent>(sampleAttachment(2), true); },
        EngineEventType::AttachmentCreated,
        [] { return QStringLiteral("AttachmentCreatedEngineEvent[]"); } },
    { "AttachmentUpdated",
        [] {
            // Passing the same attachment as new and old state is enough here, because the event
            // prints neither of them.
            return std::make_unique<AttachmentUpdatedEngineEvent>(
                sampleAttachment(2), sampleAttachment(2));
        },
        EngineEventType::AttachmentUpdated,
        [] { return QStringLiteral("AttachmentUpdatedEngineEvent[]"); } },
    { "AttachmentDeleted", [] { return std::make_unique<AttachmentDeletedEngineEvent>(2, 7); },
        EngineEventType::AttachmentDeleted,
        [] { return QStringLiteral("AttachmentDeletedEngineEvent[]"); } },
    { "AttachmentUploadTaskCreated",
        [] {
            // The event carries both the task and the attachment it belongs to; the two share the
            // attachment id 2.
            return std::make_unique<AttachmentUploadTaskCreatedEngineEvent>(
                AttachmentUploadTask(
                    2, QStringLiteral("/tmp/a"), AttachmentUploadTaskState::Active),
                sampleAttachment(2));
        },
        EngineEventType::AttachmentUploadTaskCreated,
        [] {
            // The task is printed first, then the attachment. Both are rebuilt here from the same
            // values that the factory uses.
            return prefixed("AttachmentUploadTaskCreatedEngineEvent",
                QStringLiteral("m_attachmentUploadTask=")
                    + AttachmentUploadTask(
                        2, QStringLiteral("/tmp/a"), AttachmentUploadTaskState::Active)
                          .toString()
                    + QStringLiteral(", m_attachment=") + sampleAttachment(2).toString());
        } },
    { "AttachmentUploadTaskUpdated",
        [] {
            // The old task is default-constructed, which shows that the event can be printed even
            // when there is no real earlier task to report.
            return std::make_unique<AttachmentUploadTaskUpdatedEngineEvent>(
                AttachmentUploadTask(
                    2, QStringLiteral("/tmp/a"), AttachmentUploadTaskState::Paused),
                AttachmentUploadTask());
        },
        EngineEventType::AttachmentUploadTaskUpdated,
        [] {
            // The new, paused task comes before the empty one. Since the two differ in content,
            // entries in the wrong order would not match.
            return prefixed("AttachmentUploadTaskUpdatedEngineEvent",
                QStringLiteral("m_attachmentUploadTask=")
                    + AttachmentUploadTask(
                        2, QStringLiteral("/tmp/a"), AttachmentUploadTaskState::Paused)
                          .toString()
                    + QStringLiteral(", m_oldAttachmentUploadTask=")
                    + AttachmentUploadTask().toString());
        } },
    { "AttachmentUploadTaskDeleted",
        [] {
            // A deletion prints the removed task under its own label,
            // m_deletedAttachmentUploadTask, and unlike the created event it has no attachment
            // entry.
            return std::make_unique<AttachmentUploadTaskDeletedEngineEvent>(AttachmentUploadTask(
                2, QStringLiteral("/tmp/a"), AttachmentUploadTaskState::Active));
        },
        EngineEventType::AttachmentUploadTaskDeleted,
        [] {
            return prefixed("AttachmentUploadTaskDeletedEngineEvent",
                QStringLiteral("m_deletedAttachmentUploadTask=")
                    + AttachmentUploadTask(
                        2, QStringLiteral("/tmp/a"), AttachmentUploadTaskState::Active)
                          .toString());
        } },
    { "AttachmentDownloadTaskCreated",
        [] {
            return std::make_unique<AttachmentDownloadTaskCreatedEngineEvent>(
                AttachmentDownloadTask(
                    2, QStringLiteral("/tmp/b"), AttachmentDownloadTaskState::Completed),
                sampleAttachment(2));
        },
        EngineEventType::AttachmentDownloadTaskCreated,
        [] {
            return prefixed("AttachmentDownloadTaskCreatedEngineEvent",
                QStringLiteral("m_attachmentDownloadTask=")
                    + AttachmentDownloadTask(
                        2, QStringLiteral("/tmp/b"), AttachmentDownloadTaskState::Completed)
                          .toString()
                    + QStringLiteral(", m_attachment=") + sampleAttachment(2).toString());
        } },
    { "AttachmentDownloadTaskUpdated",
        [] {
            // The two tasks have the same id and path and differ only in their state, Paused now
            // and Active before. The state is thus the one thing that tells the new entry from the
            // old one in the expected text.
            return std::make_unique<AttachmentDownloadTaskUpdatedEngineEvent>(
                AttachmentDownloadTask(
                    2, QStringLiteral("/tmp/b"), AttachmentDownloadTaskState::Paused),
                AttachmentDownloadTask(
                    2, QStringLiteral("/tmp/b"), AttachmentDownloadTaskState::Active));
        },
        EngineEventType::AttachmentDownloadTaskUpdated,
        [] {
            return prefixed("AttachmentDownloadTaskUpdatedEngineEvent",
                QStringLiteral("m_attachmentDownloadTask=")
                    + AttachmentDownloadTask(
                        2, QStringLiteral("/tmp/b"), AttachmentDownloadTaskState::Paused)
                          .toString()
                    + QStringLiteral(", m_oldAttachmentDownloadTask=")
                    + AttachmentDownloadTask(
                        2, QStringLiteral("/tmp/b"), AttachmentDownloadTaskState::Active)
                          .toString());
        } },
    { "AttachmentDownloadTaskDeleted",
        [] {
            // A default-constructed task is enough to check the label; the expected text prints
            // another default-constructed task after it.
            return std::make_unique<AttachmentDownloadTaskDeletedEngineEvent>(
                AttachmentDownloadTask());
        },
        EngineEventType::AttachmentDownloadTaskDeleted,
        [] {
            return prefixed("AttachmentDownloadTaskDeletedEngineEvent",
                QStringLiteral("m_deletedAttachmentDownloadTask=")
                    + AttachmentDownloadTask().toString());
        } },
    { "LocalDataItemCreated",
        [] { return std::make_unique<LocalDataItemCreatedEngineEvent>(sampleLocalDataItem()); },
        EngineEventType::LocalDataItemCreated,
        [] {
            // Builds a second sample item to print, so the row passes only if the item's
            // timestamps are written in the same order each time.
            return prefixed("LocalDataItemCreatedEngineEvent",
                QStringLiteral("m_localDataItem=") + sampleLocalDataItem().toString());
        } },
    { "LocalDataItemDeleted",
        [] { return std::make_unique<LocalDataItemDeletedEngineEvent>(sampleLocalDataItem()); },
        EngineEventType::LocalDataItemDeleted,
        [] {
            return prefixed("LocalDataItemDeletedEngineEvent",
                QStringLiteral("m_localDataItem=") + sampleLocalDataItem().toString());
        } },
    { "ServerPropertyChanged",
        [] {
            // The new property holds a server id made of two bytes that are not printable
            // characters, and the old one is default-constructed. The expected text leaves it to
            // ServerProperty::toString() to decide how such bytes look in the log.
            return std::make_unique<ServerPropertyChangedEngineEvent>(
                ServerProperty::fromServerId(QByteArray("\x01\x02", 2)), ServerProperty());
        },
        EngineEventType::ServerPropertyChanged,
        [] {
            return prefixed("ServerPropertyChangedEngineEvent",
                QStringLiteral("m_serverProperty=")
                    + ServerProperty::fromServerId(QByteArray("\x01\x02", 2)).toString()
                    + QStringLiteral(", m_oldServerProperty=") + ServerProperty().toString());
        } },
    { "TextMessagesMarkedAsReadIgnoresUser",
        [] { return std::make_unique<TextMessagesMarkedAsReadEngineEvent>(12345); },
        EngineEventType::TextMessagesMarkedAsRead,
        [] { return QStringLiteral("TextMessagesMarkedAsReadEngineEvent[]"); } },
};

class EngineEventLogFormTest : public testing::TestWithParam<LogFormCase>
{
};

TEST_P(EngineEventLogFormTest, PrintsItsTypeAndEntries)
{
    // Built before the capture starts, so the check for critical lines covers type() and
    // toString() and not the construction of the event.
    const std::unique_ptr<EngineEvent> event = GetParam().make();
    LogCapture capture;
    EXPECT_EQ(event->type(), EngineEventType(GetParam().type));
    // Through the base, as every listener and log line sees an event.
    const EngineEvent& base = *event;
    // The call is virtual, so the text must come from the concrete class. expected() runs within
    // the capture too, which means a critical line logged by a record's toString() also fails the
    // test.
    EXPECT_EQ(base.toString(), GetParam().expected());
    EXPECT_TRUE(capture.texts(QtCriticalMsg).isEmpty())
        << capture.texts().join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    AllClasses, EngineEventLogFormTest, testing::ValuesIn(kLogForms), test_support::CaseName());

TEST(EngineEventTest, EntriesWithRecordsAreLabelledWithoutToString)
{
    // The labels of record entries drop ".toString()", whatever the record prints.
    const QString text
        = TextMessagesUpdatedEngineEvent(TextMessageSet(), TextMessageSet()).toString();
    // Empty sets are enough, because only the labels matter here. The check stops right after the
    // first "=", so it doesn't depend on how an empty set is printed.
    EXPECT_TRUE(text.startsWith(
        QStringLiteral("virtual QString TextMessagesUpdatedEngineEvent[m_textMessages=")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral(", m_oldTextMessages=")));
    EXPECT_FALSE(text.contains(QStringLiteral(".toString()")));
}

// Sends real SMTP options through the event that prints its properties in full, then searches the
// log form for the password. Only the plain spelling is searched for, so the password is a long,
// unusual string that could not turn up in the text by chance.
TEST(EngineEventTest, ServerPropertyChangeKeepsSecretsOutOfTheLog)
{
    const QString password = QStringLiteral("Sup3rSecretSmtpPassw0rd");
    const SmtpServerOptions options(QStringLiteral("smtp.example.test"), 587,
        QStringLiteral("mailer"), password, QStringLiteral("noreply@example.test"),
        QStringLiteral("Server"), false, false);
    const ServerPropertyChangedEngineEvent event(
        ServerProperty::fromSmtpServerOptions(options), ServerProperty());
    EXPECT_FALSE(event.toString().contains(password)) << event.toString().toStdString();
}

// Copying must give an event of the same type with its own field values. The first half destroys
// the source before reading the copy; the second half checks an event that holds sets of ids.
TEST(EngineEventTest, CopiesKeepTheirFields)
{
    const TextMessage message = sampleTextMessage(8, QStringLiteral("kept"));
    std::unique_ptr<TextMessageDeletedEngineEvent> original
        = std::make_unique<TextMessageDeletedEngineEvent>(message);
    const TextMessageDeletedEngineEvent copy = *original;
    // Destroying the source first matters: had the event kept only a reference or pointer to the
    // original's message, the reads below would use a dead object.
    original.reset();
    EXPECT_EQ(copy.type(), EngineEventType(EngineEventType::TextMessageDeleted));
    EXPECT_EQ(copy.m_deletedTextMessage.textMessageId(), 8);
    EXPECT_EQ(copy.m_deletedTextMessage.text(), QStringLiteral("kept"));

    const UserDeletedEngineEvent deleted(4, kThreeIds, FlatSet<qint64> { 1 });
    const UserDeletedEngineEvent deletedCopy = deleted;
    EXPECT_EQ(deletedCopy.m_userId, 4);
    // The ids went in as 30, 10, 20; list() returns them in ascending order, and the copy keeps
    // that order.
    EXPECT_EQ(deletedCopy.m_deletedAttachmentIds.list(), (QList<qint64> { 10, 20, 30 }));
    EXPECT_EQ(deletedCopy.m_usersToNotify.list(), (QList<qint64> { 1 }));
}

TEST(EngineEventTest, ServerPropertyChangeTravelsThroughTheMetaTypeSystem)
{
    const ServerPropertyChangedEngineEvent event(
        ServerProperty::fromServerId(QByteArray("id")), ServerProperty());
    // fromValue() and value() need a type that the Qt meta-type system can default-construct and
    // copy, so losing either ability in the event class breaks this test.
    const QVariant variant = QVariant::fromValue(event);
    ASSERT_TRUE(variant.isValid());
    const auto copy = variant.value<ServerPropertyChangedEngineEvent>();
    // This comparison proves that the event itself came back: when a QVariant can't supply the
    // requested type, value() returns a default-constructed object, which would not hold the
    // server id "id".
    EXPECT_EQ(copy.m_serverProperty, event.m_serverProperty);
    EXPECT_TRUE(copy.m_oldServerProperty.isNull());
    EXPECT_EQ(copy.type(), EngineEventType(EngineEventType::ServerPropertyChanged));
}

} // namespace
