// The unread summaries that the facade keeps, against the membership writes that reach it: a
// change of a membership's flags keeps a user's summary, joining or leaving a room drops it.
#include "model/text_messages/src/UnreadTextMessagesSummary.h"
#include "model/users_rooms/src/UserToRoomRelation.h"
#include "storage/src/TextMessageDao.h"
#include "storage/src/UserToRoomRelationDao.h"
#include "storage_cache/src/StorageCache.h"
#include "storage_cache/tests/CacheOverStorage.h"
#include "storage_cache/tests/CacheTestStorage.h"
#include "test_support/src/Printers.h"
#include "test_support/src/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace storage_cache_test {

namespace {

using RoomMap = QMap<qint64, FlatSet<qint64>>;

const QString kUnreadQuery = QStringLiteral("unreadTextMessagesSummaryByUserId");

/// The real facade over a real storage whose text-message DAO counts the unread queries. User 1
/// is a member of rooms 10 and 20, user 2 of rooms 10 and 30; every room holds one message of
/// user 2's that nobody has read.
class UnreadSummaryAndMembershipTest : public ::testing::Test
{
protected:
    UnreadSummaryAndMembershipTest()
        : m_storage(new TextMessageRecordingStorage(m_dir.filePath(QStringLiteral("unread.db"))))
        , m_facade(StorageCache::createImpl(m_storage, nullptr))
    {
        for (const qint64 userId : { 1, 2 })
            m_facade->userDao()->insertOrReplaceUser(
                makeUser(userId, QStringLiteral("user%1").arg(userId)));
        for (const qint64 roomId : { 10, 20, 30 }) {
            m_facade->roomDao()->insertOrReplaceRoom(makeRoom(roomId));
            m_facade->userToRoomRelationDao()->insertOrReplaceUserToRoomRelation(
                UserToRoomRelation(2, roomId, UserToRoomRelationProperties()));
            m_facade->textMessageDao()->insertTextMessage(makeTextMessage(roomId, 2, roomId));
        }
        m_facade->userToRoomRelationDao()->deleteUserToRoomRelationByUserIdAndRoomId(2, 20);
        for (const qint64 roomId : { 10, 20 })
            memberships()->insertOrReplaceUserToRoomRelation(
                UserToRoomRelation(1, roomId, UserToRoomRelationProperties()));
    }

    UserToRoomRelationDao* memberships() const { return m_facade->userToRoomRelationDao(); }
    RoomMap unread(qint64 userId) const
    {
        return m_facade->textMessageDao()
            ->unreadTextMessagesSummaryByUserId(userId)
            .roomIdToUnreadTextMessageIds();
    }
    int unreadQueries() const { return m_storage->recorder()->count(kUnreadQuery); }

    test_support::TempDir m_dir;
    TextMessageRecordingStorage* m_storage;
    std::unique_ptr<StorageCache> m_facade;
};

TEST_F(UnreadSummaryAndMembershipTest, AThousandPinTogglesEachFollowedByTheSummaryQueryOnce)
{
    const RoomMap expected { { 10, { 10 } }, { 20, { 20 } } };
    ASSERT_EQ(unread(1), expected);
    ASSERT_EQ(unreadQueries(), 1);

    constexpr int kToggles = 1000;
    for (int toggle = 0; toggle < kToggles; ++toggle) {
        UserToRoomRelationProperties properties;
        properties.setIsPinned(toggle % 2 == 0);
        memberships()->insertOrReplaceUserToRoomRelation(UserToRoomRelation(1, 10, properties));
        ASSERT_EQ(unread(1), expected) << "toggle " << toggle;
    }

    EXPECT_EQ(unreadQueries(), 1);
    EXPECT_FALSE(
        memberships()->findUserToRoomRelationByUserIdAndRoomId(1, 10).properties().isPinned());
}

struct FlagCase
{
    const char* name;
    std::function<void(UserToRoomRelationProperties*)> set;
};

class UnreadSummaryFlagTest : public UnreadSummaryAndMembershipTest,
                              public ::testing::WithParamInterface<FlagCase>
{
};

TEST_P(UnreadSummaryFlagTest, AFlagChangeKeepsTheSummaryOfTheUserAndOfTheOthers)
{
    const RoomMap first = unread(1);
    const RoomMap second = unread(2);
    ASSERT_EQ(unreadQueries(), 2);

    UserToRoomRelationProperties properties;
    GetParam().set(&properties);
    memberships()->insertOrReplaceUserToRoomRelation(UserToRoomRelation(1, 20, properties));
    memberships()->insertOrReplaceUserToRoomRelation(UserToRoomRelation(2, 10, properties));

    EXPECT_EQ(unread(1), first);
    EXPECT_EQ(unread(2), second);
    EXPECT_EQ(unreadQueries(), 2);
    EXPECT_EQ(
        memberships()->findUserToRoomRelationByUserIdAndRoomId(1, 20).properties(), properties);
}

INSTANTIATE_TEST_SUITE_P(Flags, UnreadSummaryFlagTest,
    ::testing::Values(
        FlagCase { "Pinned", [](UserToRoomRelationProperties* p) { p->setIsPinned(true); } },
        FlagCase { "Archived", [](UserToRoomRelationProperties* p) { p->setIsArchived(true); } },
        FlagCase { "NotificationsMuted",
            [](UserToRoomRelationProperties* p) { p->setIsNotificationsMuted(true); } },
        FlagCase { "Moderator", [](UserToRoomRelationProperties* p) { p->setIsModerator(true); } },
        FlagCase { "Unchanged", [](UserToRoomRelationProperties*) {} }),
    [](const ::testing::TestParamInfo<FlagCase>& info) { return std::string(info.param.name); });

struct MembershipCase
{
    const char* name;
    std::function<void(UserToRoomRelationDao*)> write;
    RoomMap unreadAfter;
};

class UnreadSummaryMembershipTest : public UnreadSummaryAndMembershipTest,
                                    public ::testing::WithParamInterface<MembershipCase>
{
};

TEST_P(UnreadSummaryMembershipTest, JoiningOrLeavingARoomReadsTheUsersSummaryAgain)
{
    const RoomMap second = unread(2);
    ASSERT_EQ(unread(1), RoomMap({ { 10, { 10 } }, { 20, { 20 } } }));
    ASSERT_EQ(unreadQueries(), 2);

    GetParam().write(memberships());

    EXPECT_EQ(unread(1), GetParam().unreadAfter);
    EXPECT_EQ(unreadQueries(), 3);
    // The other user's memberships did not change, nor does his summary.
    EXPECT_EQ(unread(2), second);
    EXPECT_EQ(unreadQueries(), 3);
}

INSTANTIATE_TEST_SUITE_P(Memberships, UnreadSummaryMembershipTest,
    ::testing::Values(MembershipCase { "Joins",
                          [](UserToRoomRelationDao* dao) {
                              dao->insertOrReplaceUserToRoomRelation(
                                  UserToRoomRelation(1, 30, UserToRoomRelationProperties()));
                          },
                          { { 10, { 10 } }, { 20, { 20 } }, { 30, { 30 } } } },
        MembershipCase { "JoinsPinned",
            [](UserToRoomRelationDao* dao) {
                UserToRoomRelationProperties properties;
                properties.setIsPinned(true);
                dao->insertOrReplaceUserToRoomRelation(UserToRoomRelation(1, 30, properties));
            },
            { { 10, { 10 } }, { 20, { 20 } }, { 30, { 30 } } } },
        MembershipCase { "Leaves",
            [](UserToRoomRelationDao* dao) {
                dao->deleteUserToRoomRelationByUserIdAndRoomId(1, 20);
            },
            { { 10, { 10 } } } }),
    [](const ::testing::TestParamInfo<MembershipCase>& info) {
        return std::string(info.param.name);
    });

TEST_F(UnreadSummaryAndMembershipTest, LeavingARoomNotJoinedKeepsTheSummary)
{
    const RoomMap first = unread(1);
    memberships()->deleteUserToRoomRelationByUserIdAndRoomId(1, 30);
    EXPECT_EQ(unread(1), first);
    EXPECT_EQ(unreadQueries(), 1);
}

TEST_F(UnreadSummaryAndMembershipTest, AFlagChangeBeforeTheMembershipsAreLoadedDropsTheSummary)
{
    const RoomMap first = unread(1);
    // A cleared facade keeps nothing; the restored summary then stands in for the snapshot's.
    m_facade->clearCache();
    ASSERT_EQ(unread(1), first);
    ASSERT_EQ(unreadQueries(), 2);

    UserToRoomRelationProperties properties;
    properties.setIsPinned(true);
    memberships()->insertOrReplaceUserToRoomRelation(UserToRoomRelation(1, 10, properties));
    EXPECT_EQ(unread(1), first);
    EXPECT_EQ(unreadQueries(), 3);

    // Loaded by that write: the next toggle keeps the summary.
    properties.setIsPinned(false);
    memberships()->insertOrReplaceUserToRoomRelation(UserToRoomRelation(1, 10, properties));
    EXPECT_EQ(unread(1), first);
    EXPECT_EQ(unreadQueries(), 3);
}

} // namespace

} // namespace storage_cache_test
