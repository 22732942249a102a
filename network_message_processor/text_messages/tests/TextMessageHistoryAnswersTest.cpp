// The answers that read a room's history (a page with its comment counts, the page list, an id
// range, a bundle, the users-to-rooms chart) compared byte for byte with what the whole room's
// chart, map and messages give, over a room with comments, reactions, read times, issues and
// meetings, before and after each kind of change. The references are computed here the way the
// answers were computed from the whole room. Id ranges are read a few rows a turn, so that a
// wide one crosses many steps.

#include "client_server_protocol/src/text_message/pagination/TextMessagesInRoomRequest.h"
#include "client_server_protocol/src/text_message/pagination/TextMessagesInRoomResponse.h"
#include "client_server_protocol/src/text_message/sync/TextMessageBundleRequest.h"
#include "client_server_protocol/src/text_message/sync/TextMessageBundleResponse.h"
#include "client_server_protocol/src/text_message/sync/TextMessageIdToLastModifiedRequest.h"
#include "client_server_protocol/src/text_message/sync/TextMessageIdToLastModifiedResponse.h"
#include "client_server_protocol/src/text_message/sync/TextMessagePagesRequest.h"
#include "client_server_protocol/src/text_message/sync/TextMessagePagesResponse.h"
#include "client_server_protocol/src/user_to_room_relation/UsersToRoomsChartRequest.h"
#include "client_server_protocol/src/user_to_room_relation/UsersToRoomsChartResponse.h"
#include "engine/src/RoomEngine.h"
#include "engine/src/UserEngine.h"
#include "model/media_attachments/src/AttachmentSet.h"
#include "model/media_attachments/src/DateTimeDuration.h"
#include "model/text_messages/src/DiscussionChart.h"
#include "model/text_messages/src/IssueStatus.h"
#include "model/text_messages/src/TextMessageSet.h"
#include "model/users_rooms/src/EntityIdRange.h"
#include "model/users_rooms/src/EntityIdToLastModifiedMap.h"
#include "model/users_rooms/src/EntityPageList.h"
#include "model/users_rooms/src/RoomSet.h"
#include "model/users_rooms/src/UserSet.h"
#include "model/users_rooms/src/UserToRoomRelationSet.h"
#include "model/users_rooms/src/UsersToRoomsChart.h"
#include "network_message_processor/text_messages/tests/TextMessagesServerFixture.h"
#include "storage/src/TextMessageDao.h"
#include "storage_cache/src/impl/text_message_cache/TextMessageCache.h"

#include <functional>
#include <limits>

using namespace client_server_protocol;

namespace text_messages_test {

namespace {

// Serves both as the page boundary that cuts nothing off and as the upper end of the open id
// ranges.
constexpr qint64 kNoUpperBoundary = std::numeric_limits<qint64>::max();

/// The message as it goes to a client that takes no compression.
QByteArray bytes(const NetworkMessage& message) { return message.toByteArray(false); }

// SetUp builds the rooms, answer() runs a request through its handler, and the reference helpers
// rebuild the same response from engine calls. expectTheTable() pairs the two at one moment, with
// no change in between. Since serialized bytes are compared, a reference has to repeat the
// request's arguments exactly, including the leading 1 that each request and response here is
// built with.
class TextMessageHistoryAnswersTest : public TextMessagesServerFixture
{
protected:
    // The order of creation matters: later code addresses messages by their index in m_topLevelIds
    // and m_commentIds, and uses these ids as the ends of ranges, which relies on ids growing as
    // messages are added.
    void SetUp() override
    {
        TextMessagesServerFixture::SetUp();
        // The static_cast is unchecked, so the fixture's storage must really hand out a
        // TextMessageCache here. The step size is set before the first message is added, so all
        // reads of this test run with it.
        static_cast<storage_cache_impl::TextMessageCache*>(storage()->textMessageDao())
            ->textMessageIdToLastModifiedCache()
            .setStepSize(2, 1);
        m_otherRoomId = addPublicRoom({ m_alice, m_bob });
        // Bob writes the messages at indexes 0, 3, 6 and 9, Alice the other eight. A message in
        // the other room follows each one, so the ids of the two rooms interleave and a range or
        // bundle of one room must skip ids of the other.
        for (int i = 0; i < 12; ++i) {
            m_topLevelIds.append(addTextMessage(i % 3 == 0 ? m_bob : m_alice, m_roomId));
            addTextMessage(m_alice, m_otherRoomId);
        }
        // The message at index 3 gets two comments and the one at index 7 gets one, while the
        // others have none. The test later moves and deletes these comments by index, so their
        // order must stay.
        m_commentIds.append(addTextMessage(m_bob, m_roomId, m_topLevelIds[3]));
        m_commentIds.append(addTextMessage(m_alice, m_roomId, m_topLevelIds[3]));
        m_commentIds.append(addTextMessage(m_bob, m_roomId, m_topLevelIds[7]));
        addTextMessage(m_bob, m_otherRoomId, 0);
        // Carol is no member, but her message makes her an author of the room.
        m_carolMessageId = addTextMessage(m_carol, m_roomId);
        // The ids of the typed messages are not kept. Like Carol's message they come after the
        // twelfth top-level one, so m_topLevelIds.constLast() is at first not the newest message
        // of the room.
        addTyped(TextMessageType::Issue);
        addTyped(TextMessageType::Meeting);
        addAttachment(m_topLevelIds[3]);
        addAttachment(m_commentIds[0]);
        change(m_topLevelIds[5], [this](TextMessage* textMessage) {
            textMessage->properties().textMessageUserReactions().toggleUserReaction(
                m_bob, QStringLiteral("👍"));
        });
        // Read times go through their own engine call and not through change(), so nothing here
        // adds to the last modified time by hand. One top-level message and one comment are
        // covered.
        engine()->textMessageEngine()->setTextMessageReadTimestamps(
            m_bob, { { m_topLevelIds[1], 5000 }, { m_commentIds[2], 6000 } });
    }

    void addTyped(const TextMessageType& type)
    {
        TextMessageProperties properties;
        properties.setIssueStatus(IssueStatus::InProgress);
        properties.setDateTimeDuration(DateTimeDuration(1700000000000, 3600000));
        TextMessageEngine* textMessages = engine()->textMessageEngine();
        textMessages->createTextMessage(m_bob, m_roomId, 0, type, TextMarkupType::TextPlain,
            QStringLiteral("typed"), properties, nullptr);
    }

    // Edits a copy and writes it back through the engine, so the edit takes effect only with the
    // final updateTextMessage().
    void change(qint64 textMessageId, const std::function<void(TextMessage*)>& edit)
    {
        TextMessageEngine* textMessages = engine()->textMessageEngine();
        TextMessage changed = textMessages->findTextMessageByTextMessageId(textMessageId);
        // A failed ASSERT returns from this helper only; the calling test goes on with the message
        // unchanged.
        ASSERT_FALSE(changed.isNull());
        edit(&changed);
        // The step forward gives the message a new last modified time, which the id map, page list
        // and range answers are built on. It comes after the edit because an edit may replace the
        // whole object, as the comment move in the test does.
        changed.setLastModifiedUtcMillis(changed.lastModifiedUtcMillis() + 777);
        textMessages->updateTextMessage(changed);
    }

    // The references: every value from the room's whole chart, map and messages.

    QByteArray referencePage(qint64 roomId, qint64 boundaryId, int limit) const
    {
        // Fetches only the page, but counts comments from the chart of the whole room, so a
        // comment counts even if it is not itself among the fetched messages.
        TextMessageEngine* textMessages = engine()->textMessageEngine();
        const TextMessageSet fetched
            = textMessages->previousTextMessagesInRoom(roomId, 0, boundaryId, limit);
        const DiscussionChart chart = textMessages->discussionChartByRoomId(roomId);
        QMap<qint64, qint32> counts;
        AttachmentSet attachments;
        for (const TextMessage& textMessage : fetched) {
            // A message without comments still gets an entry, with the count 0. In the room as
            // made, index 3 gives 2, index 7 gives 1 and the other top-level messages give 0.
            counts.insert(textMessage.textMessageId(),
                qint32(chart.childrenTextMessageIds(textMessage.textMessageId()).size()));
            attachments.insert(engine()->attachmentEngine()->attachmentsByTextMessageId(
                textMessage.textMessageId()));
        }
        return bytes(TextMessagesInRoomResponse(1, roomId, 0, fetched, attachments, counts));
    }

    QByteArray referenceRange(qint64 roomId, const EntityIdRange& range) const
    {
        // Cuts the range out of the complete map in one go, whereas the handler's answer is read
        // in small steps; both must end in the same bytes.
        const EntityIdToLastModifiedMap whole
            = engine()->textMessageEngine()->textMessageIdToLastModifiedMap(roomId);
        return bytes(TextMessageIdToLastModifiedResponse(1, roomId, range, whole.submap(range)));
    }

    QByteArray referencePages(qint64 roomId, qint32 pageSize) const
    {
        return bytes(TextMessagePagesResponse(1, roomId,
            engine()->textMessageEngine()->textMessageIdToLastModifiedMap(roomId).paginate(
                pageSize)));
    }

    QByteArray referenceBundle(const QMap<qint64, qint64>& roomIdToMinId) const
    {
        // Collects the messages and attachments of all requested rooms into one pair of sets,
        // since a bundle is a single response and not one per room.
        TextMessageEngine* textMessages = engine()->textMessageEngine();
        TextMessageSet collected;
        AttachmentSet attachments;
        for (auto room = roomIdToMinId.cbegin(); room != roomIdToMinId.cend(); ++room) {
            const DiscussionChart chart = textMessages->discussionChartByRoomId(room.key());
            // The reference may point into the chart, so the chart has to stay alive for the whole
            // inner loop.
            const QMap<qint64, qint64>& ids = chart.textMessageIdToCreatedUtcMillisMap();
            // lowerBound() finds the first id not less than the minimum, so the minimum itself is
            // included: asking from m_topLevelIds[6] brings that message too, and a minimum of 0
            // takes the room from its first message.
            for (auto it = ids.lowerBound(room.value()); it != ids.cend(); ++it) {
                collected.insert(textMessages->findTextMessageByTextMessageId(it.key()));
                attachments.insert(
                    engine()->attachmentEngine()->attachmentsByTextMessageId(it.key()));
            }
        }
        return bytes(TextMessageBundleResponse(1, collected, attachments));
    }

    /// The room's authors from its messages themselves.
    FlatSet<qint64> referenceAuthors(qint64 roomId) const
    {
        // An author is listed once per message at first; building the set at the end drops the
        // repeats.
        TextMessageEngine* textMessages = engine()->textMessageEngine();
        QList<qint64> authors;
        for (const qint64 id : textMessages->textMessageIdToLastModifiedMap(roomId).keys())
            authors.append(textMessages->findTextMessageByTextMessageId(id).userId());
        return FlatSet<qint64>(authors);
    }

    QByteArray referenceChart(qint64 userId) const
    {
        // Starts from the user's rooms and gathers members and authors from each. The three parts
        // of the chart, users, rooms and relations, therefore all depend on this one room list.
        const RoomSet rooms = engine()->roomEngine()->roomsByUserId(userId);
        // Seeding the list with the user keeps him in the chart even if he had no rooms.
        QList<qint64> userIds { userId };
        QList<qint64> roomIds;
        EntityIdToLastModifiedMap roomMap;
        for (const Room& room : rooms.rooms()) {
            roomIds.append(room.roomId());
            roomMap.insert(room.roomId(), room.lastModifiedUtcMillis());
            userIds.append(
                engine()->userToRoomRelationEngine()->userIdsByRoomId(room.roomId()).list());
            // Members alone would not do: Carol is found only through her message, and she must
            // drop out once it is deleted.
            userIds.append(referenceAuthors(room.roomId()).list());
        }
        EntityIdToLastModifiedMap userMap;
        const UserSet users = engine()->userEngine()->usersByUserIds(FlatSet<qint64>(userIds));
        for (const User& user : users.users())
            userMap.insert(user.userId(), user.lastModifiedUtcMillis());
        return bytes(UsersToRoomsChartResponse(1,
            UsersToRoomsChart(userId, userMap, roomMap,
                engine()->userToRoomRelationEngine()->userToRoomRelationsByRoomIds(
                    FlatSet<qint64>(roomIds)))));
    }

    // A null response becomes a marker text, so a handler that gives no answer shows up as a
    // readable mismatch instead of a null dereference.
    QByteArray answer(const Request& request, qint64 userId)
    {
        const QSharedPointer<Response> response = runHandler(request, userId);
        return response ? bytes(*response) : QByteArrayLiteral("<no answer>");
    }

    /// Every answer of the table against its reference.
    void expectTheTable(const char* stage)
    {
        // Adds the stage to each failure reported below, as the same checks run after every
        // change.
        SCOPED_TRACE(stage);
        // Read anew on each call, because the test appends a message after the first stage and the
        // ranges then end at that one.
        const qint64 last = m_topLevelIds.constLast();
        // The limit of 50 is above the number of messages the room ever holds, 18 as made and 20
        // at most, so this page is not cut by it.
        EXPECT_EQ(answer(TextMessagesInRoomRequest(
                             1, m_roomId, 0, kNoUpperBoundary, 50, MessageFetchDirection::Previous),
                      m_alice),
            referencePage(m_roomId, kNoUpperBoundary, 50))
            << "first page";
        // Here the limit does cut: at least ten top-level messages precede the last one, and only
        // four fit.
        EXPECT_EQ(answer(TextMessagesInRoomRequest(
                             1, m_roomId, 0, last, 4, MessageFetchDirection::Previous),
                      m_alice),
            referencePage(m_roomId, last, 4))
            << "page before the last top-level message";
        // The cases are an inner range, two open ones starting at 0 and at the lowest possible
        // value, one up to the last message, a single id, one well past the last message, and one
        // whose minimum is above its maximum.
        for (const EntityIdRange& range :
            { EntityIdRange(m_topLevelIds[2], m_topLevelIds[8]), EntityIdRange(0, kNoUpperBoundary),
                EntityIdRange(std::numeric_limits<qint64>::min(), kNoUpperBoundary),
                EntityIdRange(m_topLevelIds[1], last), EntityIdRange(last, last),
                EntityIdRange(last + 1000, last + 2000), EntityIdRange(last, m_topLevelIds[0]) }) {
            EXPECT_EQ(answer(TextMessageIdToLastModifiedRequest(1, m_roomId, range), m_alice),
                referenceRange(m_roomId, range))
                << "range " << range.minEntityId() << ".." << range.maxEntityId();
        }
        EXPECT_EQ(
            answer(TextMessagePagesRequest(1, m_roomId, 4), m_alice), referencePages(m_roomId, 4))
            << "pages";
        // One room is cut at a minimum and the other taken from 0, so the answer has to keep a
        // separate minimum for each room.
        const QMap<qint64, qint64> bundle { { m_roomId, m_topLevelIds[6] }, { m_otherRoomId, 0 } };
        EXPECT_EQ(answer(TextMessageBundleRequest(1, bundle), m_bob), referenceBundle(bundle))
            << "bundle";
        EXPECT_EQ(answer(UsersToRoomsChartRequest(1, QByteArray()), m_bob), referenceChart(m_bob))
            << "users-to-rooms chart";
    }

    qint64 m_otherRoomId = 0;
    // In creation order, without Carol's and the typed messages. Deleted ids stay in the list, so
    // a new use of index 7 after the last stage would name a message that is gone.
    QList<qint64> m_topLevelIds;
    // Indexes 0 and 1 start out under the message at index 3, index 2 under the one at index 7.
    // The test appends index 3.
    QList<qint64> m_commentIds;
    qint64 m_carolMessageId = 0;
};

} // namespace

// The stages build on each other and can't be reordered freely. Asking the full table between
// changes means that anything cached for one stage must follow the next change.
TEST_F(TextMessageHistoryAnswersTest, AnswersEqualTheWholeRoomsBeforeAndAfterEachChange)
{
    expectTheTable("as made");

    m_topLevelIds.append(addTextMessage(m_bob, m_roomId));
    m_commentIds.append(addTextMessage(m_alice, m_roomId, m_topLevelIds.constLast()));
    expectTheTable("after a new message and a comment on it");

    change(m_topLevelIds[3], [this](TextMessage* textMessage) {
        textMessage->properties().textMessageUserReactions().toggleUserReaction(
            m_alice, QStringLiteral("🎉"));
    });
    expectTheTable("after a reaction");

    engine()->textMessageEngine()->setTextMessageReadTimestamps(
        m_alice, { { m_topLevelIds[0], 7000 }, { m_commentIds[0], 8000 } });
    expectTheTable("after read times");

    // The message is rebuilt through its constructor with a new parent and all else kept. The
    // comment counts go from 2 to 1 for index 3 and from 1 to 2 for index 7.
    change(m_commentIds[0], [this](TextMessage* textMessage) {
        *textMessage = TextMessage(textMessage->textMessageId(), textMessage->userId(),
            textMessage->roomId(), m_topLevelIds[7], textMessage->textMessageType(),
            textMessage->textMarkupType(), textMessage->text(), textMessage->properties(),
            textMessage->createdUtcMillis(), textMessage->lastModifiedUtcMillis());
    });
    expectTheTable("after a comment moved to another message");

    // This was the last comment left under index 3, whose count must now be 0 rather than missing.
    engine()->textMessageEngine()->deleteTextMessageByTextMessageId(m_commentIds[1]);
    expectTheTable("after a comment's deletion");

    // A message with comments goes with them; Carol's only message takes her off the authors.
    engine()->textMessageEngine()->deleteTextMessageByTextMessageId(m_topLevelIds[7]);
    engine()->textMessageEngine()->deleteTextMessageByTextMessageId(m_carolMessageId);
    expectTheTable("after deleting a discussion and an author's only message");
    // Index 0 is checked because the earlier move put it under the deleted message, index 2
    // because it was there from the start. Index 1 was already deleted on its own.
    for (const qint64 commentId : { m_commentIds[0], m_commentIds[2] }) {
        EXPECT_TRUE(
            engine()->textMessageEngine()->findTextMessageByTextMessageId(commentId).isNull())
            << commentId;
    }
}

} // namespace text_messages_test
