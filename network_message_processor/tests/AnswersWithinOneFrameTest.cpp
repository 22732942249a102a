// Answers to requests for many entities by id, through the whole processor from a real TLS
// client: each answer fits one frame, holds the asked-for ids from the lowest on, and a second
// request for the ids past its last one gets the rest. Large entities keep the cases cheap: a
// handful of about 1.5 MB each is more than one frame holds.

#include "client_server_protocol/src/attachment/AttachmentIdToLastModifiedResponse.h"
#include "client_server_protocol/src/attachment/AttachmentPagesResponse.h"
#include "client_server_protocol/src/attachment/AttachmentSummaryChecksumsResponse.h"
#include "client_server_protocol/src/attachment/AttachmentsRequest.h"
#include "client_server_protocol/src/attachment/AttachmentsResponse.h"
#include "client_server_protocol/src/diagnostics/ping/TcpPingRequest.h"
#include "client_server_protocol/src/diagnostics/ping/TcpPingResponse.h"
#include "client_server_protocol/src/room/RoomsByRoomIdsRequest.h"
#include "client_server_protocol/src/room/RoomsByRoomIdsResponse.h"
#include "client_server_protocol/src/text_message/sync/TextMessageSummaryChecksumsResponse.h"
#include "client_server_protocol/src/user/UsersByUserIdsRequest.h"
#include "client_server_protocol/src/user/UsersByUserIdsResponse.h"
#include "client_server_protocol/src/user_picture/UserThumbnailsRequest.h"
#include "client_server_protocol/src/user_picture/UserThumbnailsResponse.h"
#include "engine/src/UserPictureEngine.h"
#include "model/users_rooms/src/EntityIdRange.h"
#include "model/users_rooms/src/EntityIdToLastModifiedMap.h"
#include "model/users_rooms/src/EntityPageList.h"
#include "model/users_rooms/src/RoomSet.h"
#include "model/users_rooms/src/UserPictureProperties.h"
#include "model/users_rooms/src/UserSet.h"
#include "model/users_rooms/src/UserToRoomRelationSet.h"
#include "network_message_processor/attachments/tests/SyncTestSupport.h"
#include "network_message_processor/src/impl/AnswerSizeBudget.h"
#include "network_message_processor/tests/FrameDataSize.h"
#include "network_message_processor/tests/ProcessorServerFixture.h"

#include <QBuffer>
#include <QImage>

#include <functional>

using namespace client_server_protocol;
using network_message_processor_impl::AnswerSizeLimits;

namespace network_message_processor_test {

namespace {

// Six entities of this many bytes are more than one frame, five of them less.
constexpr qsizetype kLargeTextSize = 1500000;

QString largeText(qint64 tag)
{
    // The tag in front keeps the texts apart: largeText(7) is "7xxx...", 1500001 characters long,
    // so an entity answered under the wrong id shows up in a comparison.
    return QString::number(tag) + QString(kLargeTextSize, QLatin1Char('x'));
}

/// What one answer brought: the ids in the order it carries them, and the size of its frame.
struct Answer
{
    // Stays empty when no answer came, which the shared loop treats as a failure before it reads
    // the last id.
    QList<qint64> ids;
    qint64 dataSize = 0;
};

// Gives each test a logged-in client for alice and a public room made with her. Tests create their
// entities straight in the engine and then ask for them over the client's connection.
class AnswersWithinOneFrameTest : public ProcessorServerFixture
{
protected:
    void SetUp() override
    {
        ProcessorServerFixture::SetUp();
        m_alice = addUser(QStringLiteral("alice"));
        m_roomId = addPublicRoom({ m_alice });
        m_client = connectLoggedIn(m_alice);
    }

    // Sends over alice's connection and returns the typed answer. Callers test the pointer before
    // they read it.
    template <typename ResponseType>
    QSharedPointer<ResponseType> ask(const Request& request, NetworkMessageType responseType)
    {
        return askFor<ResponseType>(m_client, request, responseType);
    }

    // A small picture whose red value comes from the seed: seeds 1, 2 and 3 give 40, 80 and 120.
    // The value repeats after 32 seeds, so seeds 0 and 32 give the same picture.
    static QByteArray pngImage(int seed)
    {
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(QColor::fromRgb(seed * 40 % 256, 120, 200));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }

    qint64 m_alice = 0;
    qint64 m_roomId = 0;
    Client m_client;
    // Raised before each use, so the first request a test sends has id 501 and no two of its
    // requests share one.
    int m_requestId = 500;
};

// Puts each kind of entity through the same two steps: ask for all the ids, then for those past
// the last one answered. With ids 7 to 12 and room for five, the first answer must be 7 to 11 and
// the second 12.
TEST_F(AnswersWithinOneFrameTest, AnswersByIdKeepTheLowestIdsAndTheRestComesWhenAskedAgain)
{
    struct Case
    {
        const char* name;
        /// Makes the entities and gives the ids to ask for, ascending.
        std::function<QList<qint64>()> make;
        /// Asks for the ids.
        std::function<Answer(const FlatSet<qint64>&)> ask;
    };
    // The cases share one server and one client, so entities of an earlier case are still there
    // when a later one runs. Each make runs only when the loop reaches its case.
    const Case cases[] = {
        { "thumbnails by user id",
            [this] {
                // A few users with pictures, then ids of no user: every id gets an entry, empty
                // ones too, and far more of them than one frame holds.
                QList<qint64> ids;
                for (int i = 0; i < 3; ++i) {
                    const qint64 userId = addUser(QStringLiteral("pictured%1").arg(i));
                    engine()->userPictureEngine()->createOrUpdateUserPicture(
                        userId, pngImage(i), UserPictureProperties());
                    ids.append(userId);
                }
                // A checksum entry with 20 bytes of data takes 34 encoded bytes, which leaves 14
                // for an entry with no data. Dividing by 14 gives about a frame full of empty
                // entries, and the 1000 on top push it over.
                const qint64 unknownIds = MaxFrameDataSize / 14 + 1000;
                for (qint64 id = 1; id <= unknownIds; ++id) {
                    // Starting at 1000001 keeps these ids above those of the real users. The list
                    // stays ascending, and the check on the answer can tell the two groups apart
                    // by value.
                    ids.append(1000000 + id);
                }
                return ids;
            },
            [this](const FlatSet<qint64>& ids) {
                const auto response
                    = ask<UserThumbnailsResponse>(UserThumbnailsRequest(++m_requestId, ids),
                        NetworkMessageType::UserThumbnailsResponse);
                if (!response) {
                    return Answer();
                }
                // The map hands out its keys in ascending order, so this case checks which ids
                // were answered, not their order in the frame.
                const QMap<qint64, QByteArray> thumbnails = response->userThumbnails();
                for (auto it = thumbnails.cbegin(); it != thumbnails.cend(); ++it) {
                    // Those with pictures have their thumbnails in the answer.
                    EXPECT_EQ(it.value().isEmpty(), it.key() > 1000000) << it.key();
                }
                return Answer { thumbnails.keys(), frameDataSize(*response) };
            } },
        { "users by id",
            [this] {
                QList<qint64> ids;
                for (int i = 0; i < 6; ++i) {
                    // The id is fetched before the user is built because the large name begins
                    // with it.
                    const qint64 userId = engine()->userEngine()->nextUserId();
                    engine()->userEngine()->createUser(makeUser(userId, largeText(userId)));
                    ids.append(userId);
                }
                return ids;
            },
            [this](const FlatSet<qint64>& ids) {
                const auto response
                    = ask<UsersByUserIdsResponse>(UsersByUserIdsRequest(++m_requestId, ids),
                        NetworkMessageType::UsersByUserIdsResponse);
                if (!response) {
                    return Answer();
                }
                QList<qint64> answered;
                for (const User& user : response->users().users()) {
                    // A user that does not fit has to be left out whole: the full name must
                    // arrive, not a shortened one.
                    EXPECT_EQ(user.userName(), largeText(user.userId()));
                    answered.append(user.userId());
                }
                return Answer { answered, frameDataSize(*response) };
            } },
        { "rooms with their memberships by id",
            [this] {
                QList<qint64> ids;
                // A second member gives each room two memberships, so an answer that dropped one
                // of them would be noticed.
                const qint64 bob = addUser(QStringLiteral("bob"));
                for (int i = 0; i < 6; ++i) {
                    const qint64 roomId = engine()->roomEngine()->nextRoomId();
                    engine()->roomEngine()->createRoom(
                        Room(roomId, RoomType::Public, largeText(roomId), RoomProperties(), 10, 20),
                        UserToRoomRelationSet({ UserToRoomRelation(m_alice, roomId, {}),
                            UserToRoomRelation(bob, roomId, {}) }));
                    ids.append(roomId);
                }
                return ids;
            },
            [this](const FlatSet<qint64>& ids) {
                const auto response
                    = ask<RoomsByRoomIdsResponse>(RoomsByRoomIdsRequest(++m_requestId, ids),
                        NetworkMessageType::RoomsByRoomIdsResponse);
                if (!response) {
                    return Answer();
                }
                QList<qint64> answered;
                for (const Room& room : response->rooms().rooms()) {
                    answered.append(room.roomId());
                }
                // Every room comes with both its memberships, and no membership without its room.
                QList<qint64> relationRooms;
                for (const UserToRoomRelation& relation :
                    response->userToRoomRelations().relations()) {
                    relationRooms.append(relation.roomId());
                }
                // Sorting makes the check independent of the order in which memberships arrive.
                // For rooms 4 and 5 both lists must read 4, 4, 5, 5.
                std::sort(relationRooms.begin(), relationRooms.end());
                QList<qint64> twice;
                for (const qint64 roomId : answered) {
                    twice << roomId << roomId;
                }
                EXPECT_EQ(relationRooms, twice);
                return Answer { answered, frameDataSize(*response) };
            } },
        { "attachments by id",
            [this] {
                const qint64 textMessageId = addTextMessage(m_alice, m_roomId);
                QList<qint64> ids;
                for (int i = 0; i < 6; ++i) {
                    // The loop index tags the text because the attachment's id is known only once
                    // createAttachment has returned.
                    const Attachment attachment = engine()->attachmentEngine()->createAttachment(
                        textMessageId, largeText(i), 100);
                    EXPECT_FALSE(attachment.isNull());
                    ids.append(attachment.attachmentId());
                }
                return ids;
            },
            [this](const FlatSet<qint64>& ids) {
                const auto response
                    = ask<AttachmentsResponse>(AttachmentsRequest(++m_requestId, ids),
                        NetworkMessageType::AttachmentsResponse);
                if (!response) {
                    return Answer();
                }
                return Answer { response->attachments().attachmentIds().list(),
                    frameDataSize(*response) };
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Must be ascending, since the checks below compare the first answer with the front of
        // this list.
        const QList<qint64> asked = c.make();
        const Answer first = c.ask(FlatSet<qint64>(asked));
        // Guards the call to last() below, which needs a non-empty list. A failed ASSERT leaves
        // the whole test, so the remaining cases do not run.
        ASSERT_FALSE(first.ids.isEmpty());
        EXPECT_LE(first.dataSize, MaxFrameDataSize);
        // The first answer must really have been cut. If everything fitted, the second request
        // would ask for nothing and the case would prove nothing about the limit.
        ASSERT_LT(first.ids.size(), asked.size());
        // The boundary side, without a gap.
        EXPECT_EQ(first.ids, asked.mid(0, first.ids.size()));

        QList<qint64> rest;
        for (const qint64 id : asked) {
            if (id > first.ids.last()) {
                rest.append(id);
            }
        }
        // The rest has to fit one answer, so a case must make more than one frame of entities but
        // less than two.
        const Answer second = c.ask(FlatSet<qint64>(rest));
        EXPECT_LE(second.dataSize, MaxFrameDataSize);
        // Joined in order, the two answers must give the asked ids exactly, which rules out a gap,
        // a repeat or a stray id.
        EXPECT_EQ(first.ids + second.ids, asked);
    }
}

// Checks that a long run of thumbnail making holds up neither the server nor the answer: another
// client is served meanwhile, all the thumbnails come together, and they are kept for the next
// request.
TEST_F(AnswersWithinOneFrameTest, ThumbnailsOfManyUsersNoneMadeYetComeInOneAnswer)
{
    // Large enough that making a hundred thumbnails of it takes far longer than a ping's round
    // trip: the other client's ping is answered while they are made.
    QImage image(1600, 1600, QImage::Format_RGB32);
    image.fill(QColor::fromRgb(30, 120, 200));
    QByteArray picture;
    QBuffer buffer(&picture);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(image.save(&buffer, "PNG"));

    QList<qint64> pictured;
    for (int i = 0; i < 100; ++i) {
        pictured.append(addUser(QStringLiteral("face%1").arg(i)));
        engine()->userPictureEngine()->createOrUpdateUserPicture(
            pictured.last(), picture, UserPictureProperties());
    }
    // Alice was added during set-up, before the others, so putting her first keeps the ids
    // ascending, as the comparison with the map's keys needs.
    const QList<qint64> asked = QList<qint64> { m_alice } + pictured;
    // Connected before the thumbnail request goes out, so that the login takes no part in the race
    // between the two answers.
    const Client other = connectLoggedIn(addUser(QStringLiteral("bob")));

    // Sent without waiting, unlike ask, so that the ping can follow while the thumbnails are still
    // being made.
    m_client.client->send(UserThumbnailsRequest(++m_requestId, FlatSet<qint64>(asked)));
    other.client->send(TcpPingRequest(++m_requestId, 1, 0));
    ASSERT_TRUE(other.client->waitFor<TcpPingResponse>(NetworkMessageType::TcpPingResponse));
    // The ping was sent second but is answered first. If the thumbnails were made in one blocking
    // step on the main thread, their answer would already be on its way.
    EXPECT_EQ(m_client.client->countOfType(NetworkMessageType::UserThumbnailsResponse), 0);

    const auto response = m_client.client->waitFor<UserThumbnailsResponse>(
        NetworkMessageType::UserThumbnailsResponse, 60000);
    ASSERT_TRUE(response);
    EXPECT_EQ(response->userThumbnails().keys(), asked);
    for (auto it = response->userThumbnails().cbegin(); it != response->userThumbnails().cend();
         ++it) {
        // The requester has no picture; everyone else's thumbnail is a JPEG.
        EXPECT_EQ(it.value().isEmpty(), it.key() == m_alice) << it.key();
        // A JPEG stream begins with the bytes FF D8. Alice is let through first because her empty
        // entry could not start with them.
        EXPECT_TRUE(it.key() == m_alice || it.value().startsWith("\xFF\xD8")) << it.key();
    }
    // Made once: the next answer comes from the engine's memory, the same bytes.
    for (const qint64 userId : pictured) {
        // Checked before asking again, because the second request might fill the memory itself and
        // hide that the first one had not.
        EXPECT_TRUE(engine()->userPictureEngine()->isUserThumbnailCached(userId)) << userId;
    }
    const auto again
        = ask<UserThumbnailsResponse>(UserThumbnailsRequest(++m_requestId, FlatSet<qint64>(asked)),
            NetworkMessageType::UserThumbnailsResponse);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->userThumbnails(), response->userThumbnails());
}

// Follows the rule that ties a finished thumbnail to the picture it was made from: the change
// count read along with the picture is handed back with the thumbnail, and a count that has moved
// on since gets the thumbnail refused.
TEST_F(AnswersWithinOneFrameTest, ThumbnailMadeOffTheMainThreadIsKeptOnlyForAnUnchangedPicture)
{
    UserPictureEngine* const pictures = engine()->userPictureEngine();
    const qint64 userId = addUser(QStringLiteral("carol"));
    pictures->createOrUpdateUserPicture(userId, pngImage(1), UserPictureProperties());
    // Read after the first picture is stored and before the second replaces it, so it stands for
    // the first picture only.
    const qint64 readAt = pictures->pictureChangeCount();
    const QByteArray madeOfOld = UserPictureEngine::makeThumbnail(pngImage(1));
    // The picture changes while its old bytes are being decoded elsewhere.
    pictures->createOrUpdateUserPicture(userId, pngImage(2), UserPictureProperties());
    pictures->rememberUserThumbnail(userId, madeOfOld, readAt);
    EXPECT_FALSE(pictures->isUserThumbnailCached(userId));
    // The lookup has to use the current picture. Seeds 1 and 2 differ in colour, so the outdated
    // thumbnail would not pass for the new one.
    EXPECT_EQ(
        pictures->findUserThumbnailByUserId(userId), UserPictureEngine::makeThumbnail(pngImage(2)));

    // Starts over with a third picture, so a thumbnail left from the lookup above cannot be taken
    // for the one remembered next.
    pictures->deleteUserPictureByUserId(userId);
    pictures->createOrUpdateUserPicture(userId, pngImage(3), UserPictureProperties());
    const QByteArray madeOfCurrent = UserPictureEngine::makeThumbnail(pngImage(3));
    // No picture changes between making the thumbnail and reading the count, so this one is
    // accepted.
    pictures->rememberUserThumbnail(userId, madeOfCurrent, pictures->pictureChangeCount());
    // Asked before the lookup below, which could otherwise be what put the thumbnail there.
    EXPECT_TRUE(pictures->isUserThumbnailCached(userId));
    EXPECT_EQ(pictures->findUserThumbnailByUserId(userId), madeOfCurrent);
}

// Calls the size limit directly, without a server or client, and counts how many checksums it asks
// for.
TEST(AnswersWithinOneFrameLimitsTest, RoomChecksumsOfTooManyRoomsKeepTheLowestRoomIds)
{
    // A checksum entry is 34 encoded bytes; far more rooms than one frame holds.
    const qint64 roomCount = MaxFrameDataSize / 34 + 1000;
    QList<qint64> roomIds;
    for (qint64 id = 1; id <= roomCount; ++id) {
        // Multiples of three keep an id apart from its position: the third id is 9, so a result
        // that held positions would fail the key checks.
        roomIds.append(id * 3);
    }
    qint64 asked = 0;
    const QMap<qint64, QByteArray> checksums
        = network_message_processor_impl::idToBytesWithinAnswerSize(
            FlatSet<qint64>(roomIds), [&asked](qint64 roomId) {
                ++asked;
                // Only the length matters for the size. The fill byte is the id cut down to one
                // char, so it repeats among the rooms.
                return QByteArray(20, char(roomId));
            });
    // The division rounds down because an entry is kept whole or not at all: a budget of 100 bytes
    // would hold two entries, 68 bytes, as a third would reach 102.
    const qint64 kept = AnswerSizeLimits::MaxEncodedEntities / 34;
    EXPECT_EQ(checksums.size(), kept);
    EXPECT_EQ(checksums.firstKey(), 3);
    EXPECT_EQ(checksums.lastKey(), kept * 3);
    // Nothing is computed past the answer's end but the one entry that did not fit.
    EXPECT_EQ(asked, kept + 1);
    // Both responses carry the same kind of map, each with its own fields around it, so the one
    // limit has to suit both.
    EXPECT_LE(frameDataSize(TextMessageSummaryChecksumsResponse(1, checksums)), MaxFrameDataSize);
    EXPECT_LE(frameDataSize(AttachmentSummaryChecksumsResponse(1, checksums)), MaxFrameDataSize);
}

// Covers the two ways to keep a huge room within a frame: cutting the id map together with its
// range, and making the pages larger so that there are fewer of them.
TEST(AnswersWithinOneFrameLimitsTest, AttachmentIdMapAndPagesOfAHugeRoomFitOneFrame)
{
    // 16 encoded bytes an entry: three bounds' worth is past one frame.
    const qint64 count = AnswerSizeLimits::MaxIdToLastModifiedEntries * 3 + 1;
    QMap<qint64, qint64> entries;
    for (qint64 id = 1; id <= count; ++id) {
        // The last key is the largest qint64, so code that added one to it would overflow.
        // Subtracting count before adding id keeps this sum in range too. Keys arrive in ascending
        // order, so the hint at the end makes each insert cheap.
        entries.insert(entries.cend(), std::numeric_limits<qint64>::max() - count + id, -id);
    }
    EntityIdToLastModifiedMap map(entries);
    EntityIdRange range(0, std::numeric_limits<qint64>::max());
    // Shows that the uncut map is too large, without which the check after the crop would mean
    // nothing.
    EXPECT_GT(
        frameDataSize(AttachmentIdToLastModifiedResponse(1, 2, range, map)), MaxFrameDataSize);
    network_message_processor_impl::cropToAnswerSize(&map, &range);
    EXPECT_EQ(map.firstKey(), entries.firstKey());
    // The range must shrink with the map. Left at its old upper bound, it would still cover ids
    // that the map no longer lists.
    EXPECT_EQ(range.maxEntityId(), map.lastKey());
    EXPECT_LE(
        frameDataSize(AttachmentIdToLastModifiedResponse(1, 2, range, map)), MaxFrameDataSize);

    // Built from the full entries again, since map has been cropped. One id a page would make
    // count pages, so the size has to grow: 301 ids in at most 100 pages need 4 a page, as 3 would
    // give 101.
    const EntityPageList pages = EntityIdToLastModifiedMap(entries).paginate(
        network_message_processor_impl::pageSizeWithinAnswer(1, count));
    EXPECT_LE(pages.size(), AnswerSizeLimits::MaxPages);
    EXPECT_LE(frameDataSize(AttachmentPagesResponse(1, 2, pages)), MaxFrameDataSize);
}

} // namespace

} // namespace network_message_processor_test
