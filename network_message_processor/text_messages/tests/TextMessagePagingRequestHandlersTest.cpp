// Paging through a room's history, its newest messages, bundles over several rooms and
// messages by id, through the whole processor from real TLS clients.

#include "client_server_protocol/src/text_message/pagination/TextMessagesInRoomRequest.h"
#include "client_server_protocol/src/text_message/pagination/TextMessagesInRoomResponse.h"
#include "client_server_protocol/src/text_message/sync/LatestTextMessagesInRoomRequest.h"
#include "client_server_protocol/src/text_message/sync/LatestTextMessagesInRoomResponse.h"
#include "client_server_protocol/src/text_message/sync/TextMessageBundleRequest.h"
#include "client_server_protocol/src/text_message/sync/TextMessageBundleResponse.h"
#include "client_server_protocol/src/text_message/sync/TextMessagesRequest.h"
#include "client_server_protocol/src/text_message/sync/TextMessagesResponse.h"
#include "network_message_processor/text_messages/tests/TextMessagesServerFixture.h"
#include "test_support/src/LogCapture.h"

#include <limits>

using namespace client_server_protocol;

namespace text_messages_test {

namespace {

// No message id lies above this value, so a page asked for with it in the Previous direction
// starts at the room's newest message.
constexpr qint64 kNoUpperBoundary = std::numeric_limits<qint64>::max();

// The expected pages are written as slices of the ids returned at creation. This works only
// because ids rise in creation order and the answers list them in ascending order.
class TextMessageHandlersPagingTest : public TextMessagesServerFixture
{
protected:
    // A userId of -1 stands for m_alice. The ids come back in creation order, so ids[0] is the
    // oldest message.
    QList<qint64> addTextMessages(qint64 roomId, int count, qint64 userId = -1)
    {
        QList<qint64> ids;
        for (int i = 0; i < count; ++i) {
            ids.append(addTextMessage(userId == -1 ? m_alice : userId, roomId));
        }
        return ids;
    }

    /// A message whose text alone takes about the given number of encoded bytes.
    qint64 addLargeTextMessage(qint64 roomId, int textBytes)
    {
        TextMessageEngine* textMessages = engine()->textMessageEngine();
        // The id is drawn first because the message is constructed with it. The letter 'a' takes
        // one byte in UTF-8, so the text's length in characters is also its length in bytes.
        const qint64 id = textMessages->nextTextMessageId();
        textMessages->createTextMessage(
            TextMessage(id, m_alice, roomId, 0, TextMessageType::Regular, TextMarkupType::TextPlain,
                QString(textBytes, QLatin1Char('a')), TextMessageProperties(), 1, 1));
        return id;
    }

    static QList<qint64> idsOf(const TextMessageSet& textMessages)
    {
        return textMessages.textMessageIds().list();
    }

    // The parent id is fixed at 0 and the request id at 77, which a caller can look for in the
    // answer. A null client means m_aliceClient. The result has to be checked before it is
    // dereferenced, as the callers do with ASSERT_TRUE.
    QSharedPointer<TextMessagesInRoomResponse> page(qint64 roomId, qint64 boundaryId, qint32 limit,
        MessageFetchDirection direction, const Client* client = nullptr)
    {
        return ask<TextMessagesInRoomResponse>(client ? *client : m_aliceClient,
            TextMessagesInRoomRequest(77, roomId, 0, boundaryId, limit, direction),
            NetworkMessageType::TextMessagesInRoomResponse);
    }
};

TEST_F(TextMessageHandlersPagingTest, PageOnEitherSideOfTheBoundaryWithAttachmentsAndCommentCounts)
{
    const QList<qint64> ids = addTextMessages(m_roomId, 8);
    // Two comments under ids[4], one under ids[5]; attachments on ids[4] and ids[6].
    const qint64 comment1 = addTextMessage(m_bob, m_roomId, ids[4]);
    addTextMessage(m_bob, m_roomId, ids[4]);
    addTextMessage(m_bob, m_roomId, ids[5]);
    const qint64 attachment1 = addAttachment(ids[4]);
    const qint64 attachment2 = addAttachment(ids[6]);
    // This attachment must not show up below: comment1 was created after ids[7], so it lies beyond
    // the boundary of the first page, and it is not in the second page either.
    addAttachment(comment1);

    // The boundary itself is left out. Below ids[7] the three nearest messages are ids[4], ids[5]
    // and ids[6], and they arrive in ascending order although the page reaches backwards.
    const auto previous = page(m_roomId, ids[7], 3, MessageFetchDirection::Previous);
    ASSERT_TRUE(previous);
    EXPECT_EQ(previous->requestId(), 77);
    EXPECT_EQ(previous->roomId(), m_roomId);
    EXPECT_EQ(previous->parentMessageId(), 0);
    EXPECT_EQ(idsOf(previous->textMessages()), (QList<qint64> { ids[4], ids[5], ids[6] }));
    EXPECT_EQ(
        previous->attachments().attachmentIds(), FlatSet<qint64>({ attachment1, attachment2 }));
    // A message without comments still has an entry, with the value 0, as ids[6] shows.
    EXPECT_EQ(previous->commentCountByMessageId(),
        (QMap<qint64, qint32> { { ids[4], 2 }, { ids[5], 1 }, { ids[6], 0 } }));

    // In the other direction the page begins right after the boundary: ids[0] is skipped and
    // ids[1] and ids[2] fill the limit of 2.
    const auto nextPage = page(m_roomId, ids[0], 2, MessageFetchDirection::Next);
    ASSERT_TRUE(nextPage);
    EXPECT_EQ(idsOf(nextPage->textMessages()), (QList<qint64> { ids[1], ids[2] }));
    EXPECT_TRUE(nextPage->attachments().attachmentIds().isEmpty());
    EXPECT_EQ(nextPage->commentCountByMessageId(),
        (QMap<qint64, qint32> { { ids[1], 0 }, { ids[2], 0 } }));
}

TEST_F(TextMessageHandlersPagingTest, ClientLimitsAreCappedAtOneThousandAndAtZero)
{
    // Three messages more than the cap, so that the cut can be seen: 1003 stored and 1000 returned
    // leaves out the three oldest, which is ids.mid(3).
    const QList<qint64> ids = addTextMessages(m_roomId, 1003);
    const auto huge = page(m_roomId, kNoUpperBoundary, std::numeric_limits<qint32>::max(),
        MessageFetchDirection::Previous);
    ASSERT_TRUE(huge);
    EXPECT_EQ(idsOf(huge->textMessages()), ids.mid(3));
    // The comment counts follow the capped page, with one entry for each returned message, and not
    // the limit the client sent.
    EXPECT_EQ(huge->commentCountByMessageId().size(), 1000);

    // A negative limit acts as zero: the client still gets its answer, only without messages.
    const auto negative = page(m_roomId, kNoUpperBoundary, -1, MessageFetchDirection::Previous);
    ASSERT_TRUE(negative);
    EXPECT_TRUE(negative->textMessages().isEmpty());

    const auto latest = ask<LatestTextMessagesInRoomResponse>(m_aliceClient,
        LatestTextMessagesInRoomRequest(78, m_roomId, 0, -5),
        NetworkMessageType::LatestTextMessagesInRoomResponse);
    ASSERT_TRUE(latest);
    EXPECT_TRUE(latest->textMessages().isEmpty());
}

TEST_F(TextMessageHandlersPagingTest, LargeMessagesAreCutToOneFrameAtTheBoundarySide)
{
    // Ten messages of about 1.5 MB each: all of them would not fit one frame of 8 MiB.
    QList<qint64> ids;
    // Five texts make 7,500,000 bytes, which is under the 8,388,608 bytes of 8 MiB. A sixth would
    // bring them to 9,000,000, so each answer below holds five messages although ten are asked
    // for.
    for (int i = 0; i < 10; ++i) {
        ids.append(addLargeTextMessage(m_roomId, 1500000));
    }
    const auto previous = page(m_roomId, kNoUpperBoundary, 10, MessageFetchDirection::Previous);
    ASSERT_TRUE(previous);
    // The newest, next to the boundary, without a gap.
    EXPECT_EQ(idsOf(previous->textMessages()), ids.mid(5));

    // With boundary 0 the page grows upwards from the oldest message, so the cut drops the newest
    // five instead.
    const auto nextPage = page(m_roomId, 0, 10, MessageFetchDirection::Next);
    ASSERT_TRUE(nextPage);
    EXPECT_EQ(idsOf(nextPage->textMessages()), ids.mid(0, 5));

    // The newest-messages request is cut at its old end, like the Previous page.
    const auto latest = ask<LatestTextMessagesInRoomResponse>(m_aliceClient,
        LatestTextMessagesInRoomRequest(79, m_roomId, 0, 10),
        NetworkMessageType::LatestTextMessagesInRoomResponse);
    ASSERT_TRUE(latest);
    EXPECT_EQ(idsOf(latest->textMessages()), ids.mid(5));

    // A bundle is cut at the upper end: the messages from the minimum id onwards stay, without a
    // gap between them.
    const auto bundle = ask<TextMessageBundleResponse>(m_aliceClient,
        TextMessageBundleRequest(80, { { m_roomId, 0 } }),
        NetworkMessageType::TextMessageBundleResponse);
    ASSERT_TRUE(bundle);
    EXPECT_EQ(idsOf(bundle->textMessages()), ids.mid(0, 5));
}

TEST_F(TextMessageHandlersPagingTest, NewestMessagesAboveAnIdIncludeComments)
{
    const QList<qint64> ids = addTextMessages(m_roomId, 4);
    // A comment takes its id from the same rising sequence, so this one is newer than ids[3] and
    // counts as the room's newest message.
    const qint64 comment = addTextMessage(m_bob, m_roomId, ids[1]);
    const qint64 attachment = addAttachment(comment);
    const qint64 otherRoom = addPublicRoom({ m_alice });
    // These have higher ids than everything in m_roomId and would push its messages out of the
    // answer if the rooms were not kept apart.
    addTextMessages(otherRoom, 2);

    // The given id is exclusive: above ids[1] there are exactly three messages, the comment among
    // them, which just fills the limit of 3.
    const auto latest = ask<LatestTextMessagesInRoomResponse>(m_aliceClient,
        LatestTextMessagesInRoomRequest(81, m_roomId, ids[1], 3),
        NetworkMessageType::LatestTextMessagesInRoomResponse);
    ASSERT_TRUE(latest);
    EXPECT_EQ(latest->requestId(), 81);
    EXPECT_EQ(latest->roomId(), m_roomId);
    EXPECT_EQ(idsOf(latest->textMessages()), (QList<qint64> { ids[2], ids[3], comment }));
    EXPECT_EQ(latest->attachments().attachmentIds(), FlatSet<qint64>({ attachment }));

    const auto above = ask<LatestTextMessagesInRoomResponse>(m_aliceClient,
        LatestTextMessagesInRoomRequest(82, m_roomId, ids[0], 100),
        NetworkMessageType::LatestTextMessagesInRoomResponse);
    ASSERT_TRUE(above);
    EXPECT_EQ(idsOf(above->textMessages()), (QList<qint64> { ids[1], ids[2], ids[3], comment }));
}

TEST_F(TextMessageHandlersPagingTest, BundleServesOwnRoomsInAscendingOrderAndWarnsOfOthers)
{
    // Alice is not in this room, and its being public does not give her its messages.
    const qint64 second = addPublicRoom({ m_bob });
    const qint64 third = addPublicRoom({ m_alice, m_bob });
    const QList<qint64> firstIds = addTextMessages(m_roomId, 3);
    const qint64 firstComment = addTextMessage(m_bob, m_roomId, firstIds[0]);
    const qint64 attachment = addAttachment(firstIds[2]);
    // These ids fall between those of the first and the third room, so a leaked message would
    // appear in the middle of the expected list.
    addTextMessages(second, 2, m_bob);
    const QList<qint64> thirdIds = addTextMessages(third, 3);

    // The capture has to exist before the request is sent, since the warning is logged while the
    // request is served.
    test_support::LogCapture log;
    // The minimum id is inclusive.
    const auto bundle = ask<TextMessageBundleResponse>(m_aliceClient,
        TextMessageBundleRequest(
            83, { { m_roomId, firstIds[1] }, { second, 0 }, { third, thirdIds[2] } }),
        NetworkMessageType::TextMessageBundleResponse);
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->requestId(), 83);
    // The first room starts at firstIds[1] and brings its comment along. The third adds only its
    // last message, and nothing comes from the second.
    EXPECT_EQ(idsOf(bundle->textMessages()),
        (QList<qint64> { firstIds[1], firstIds[2], firstComment, thirdIds[2] }));
    EXPECT_EQ(bundle->attachments().attachmentIds(), FlatSet<qint64>({ attachment }));
    EXPECT_TRUE(
        log.texts(QtWarningMsg)
            .contains(QStringLiteral("Attempt to retrieve TextMessage-s from not own room: %1")
                          .arg(second)))
        << log.texts(QtWarningMsg).join(QLatin1Char('\n')).toStdString();
    // The room is reported once, not once for each of its two messages.
    EXPECT_EQ(log.count(QtWarningMsg, QStringLiteral("from not own room")), 1);
}

TEST_F(TextMessageHandlersPagingTest, BundleStopsAtOneThousandMessages)
{
    // The first room alone exceeds the cap of 1000, so its lowest 1000 ids use up the whole bundle
    // and the other room's two messages do not get in.
    const QList<qint64> firstIds = addTextMessages(m_roomId, 1500);
    const qint64 other = addPublicRoom({ m_alice });
    addTextMessages(other, 2);
    const auto bundle = ask<TextMessageBundleResponse>(m_aliceClient,
        TextMessageBundleRequest(84, { { m_roomId, 0 }, { other, 0 } }),
        NetworkMessageType::TextMessageBundleResponse);
    ASSERT_TRUE(bundle);
    EXPECT_EQ(idsOf(bundle->textMessages()), firstIds.mid(0, 1000));
}

TEST_F(TextMessageHandlersPagingTest, MessagesByIdOnlyFromTheRequestersRooms)
{
    const qint64 foreignRoom = addPublicRoom({ m_bob });
    const QList<qint64> own = addTextMessages(m_roomId, 2);
    const QList<qint64> foreign = addTextMessages(foreignRoom, 2, m_bob);
    // The request mixes two own ids, two from Bob's room and one that no message here has. The
    // last three are left out and the answer still arrives.
    const auto response = ask<TextMessagesResponse>(m_aliceClient,
        TextMessagesRequest(
            85, FlatSet<qint64>({ own[0], foreign[0], own[1], foreign[1], 999999 })),
        NetworkMessageType::TextMessagesResponse);
    ASSERT_TRUE(response);
    EXPECT_EQ(response->requestId(), 85);
    EXPECT_EQ(idsOf(response->textMessages()), own);
}

} // namespace

} // namespace text_messages_test
