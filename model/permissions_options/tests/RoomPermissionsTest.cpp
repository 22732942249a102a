#include "model/permissions_options/src/RoomPermissions.h"
#include "model/permissions_options/src/RoomPermissionsChain.h"
#include "model/permissions_options/tests/PermissionsTestUtil.h"

#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"

#include <gtest/gtest.h>

#include <QList>
#include <QStringList>

#include <functional>

using namespace permissions_test;

namespace {

constexpr int FieldCount = 25;

RoomPermissions fromStates(const QList<PermissionState>& s)
{
    return RoomPermissions(s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7], s[8], s[9], s[10], s[11],
        s[12], s[13], s[14], s[15], s[16], s[17], s[18], s[19], s[20], s[21], s[22], s[23], s[24]);
}

RoomPermissions uniform(PermissionState::Value value)
{
    return fromStates(QList<PermissionState>(FieldCount, PermissionState(value)));
}

/// All Inherited except the field of the 1-based key.
RoomPermissions withField(int key, PermissionState::Value value)
{
    QList<PermissionState> s(FieldCount, PermissionState(I));
    s[key - 1] = value;
    return fromStates(s);
}

using Getter = std::function<const PermissionState&(const RoomPermissions&)>;

/// The field getters in key order, written out so a swapped field shows.
QList<Getter> getters()
{
    return {
        &RoomPermissions::canSendTextMessagesInMainThread,
        &RoomPermissions::canSendTextMessagesInDiscussion,
        &RoomPermissions::canEditOrDeleteOwnTextMessagesInMainThread,
        &RoomPermissions::canEditOrDeleteOwnTextMessagesInDiscussion,
        &RoomPermissions::canAttachOrDeleteFilesInOwnTextMessagesInMainThread,
        &RoomPermissions::canAttachOrDeleteFilesInOwnTextMessagesInDiscussion,
        &RoomPermissions::canSendFilesIntoRoomInMainThread,
        &RoomPermissions::canSendFilesIntoRoomInDiscussion,
        &RoomPermissions::canReactToTextMessagesWithEmojiInMainThread,
        &RoomPermissions::canReactToTextMessagesWithEmojiInDiscussion,
        &RoomPermissions::canChangePropertiesOfUnrelatedIssues,
        &RoomPermissions::canRecordMeetings,
        &RoomPermissions::canUseIntercom,
        &RoomPermissions::canIntercomListen,
        &RoomPermissions::canIntercomTalk,
        &RoomPermissions::canIntercomWatchVideo,
        &RoomPermissions::canIntercomStreamVideo,
        &RoomPermissions::canShareScreen,
        &RoomPermissions::canSendNudge,
        &RoomPermissions::uiCanSeeWhoReadTextMessageInMainThread,
        &RoomPermissions::uiCanSeeWhoReadTextMessageInDiscussion,
        &RoomPermissions::uiCanSeeRoomSidebar,
        &RoomPermissions::canCreateIssues,
        &RoomPermissions::canCreateMeetings,
        &RoomPermissions::uiCanSeeUserPresenceStatuses,
    };
}

} // namespace

TEST(RoomPermissionsTest, SharedValues)
{
    EXPECT_EQ(RoomPermissions(), uniform(I));
    EXPECT_EQ(RoomPermissions::allGranted(), uniform(G));
    EXPECT_EQ(RoomPermissions::allDenied(), uniform(D));
    EXPECT_EQ(&RoomPermissions::allGranted(), &RoomPermissions::allGranted());
    EXPECT_EQ(&RoomPermissions::allDenied(), &RoomPermissions::allDenied());
}

TEST(RoomPermissionsTest, EachKeyReachesItsOwnField)
{
    const QList<Getter> fieldGetters = getters();
    for (int key = 1; key <= FieldCount; ++key) {
        const RoomPermissions permissions = withField(key, D);
        for (int other = 1; other <= FieldCount; ++other) {
            EXPECT_EQ(fieldGetters[other - 1](permissions), PermissionState(other == key ? D : I))
                << "key " << key << " field " << other;
        }
        EXPECT_NE(permissions, RoomPermissions()) << key;
        // The byte form of a single field lands on that key only.
        RoomPermissions read;
        EXPECT_TRUE(RoomPermissions::fromByteArray(int8MapEntry(qint16(key), 0), &read));
        EXPECT_EQ(read, permissions) << key;
    }
}

TEST(RoomPermissionsTest, DiscussionAccessors)
{
    struct Pair
    {
        const PermissionState& (RoomPermissions::*accessor)(bool) const;
        int discussionKey;
        int mainThreadKey;
    };
    const Pair pairs[] = {
        { &RoomPermissions::canSendTextMessages, 2, 1 },
        { &RoomPermissions::canEditOrDeleteOwnTextMessages, 4, 3 },
        { &RoomPermissions::canAttachOrDeleteFilesInOwnTextMessages, 6, 5 },
        { &RoomPermissions::canSendFilesIntoRoom, 8, 7 },
        { &RoomPermissions::canReactToTextMessagesWithEmoji, 10, 9 },
        { &RoomPermissions::uiCanSeeWhoReadTextMessage, 21, 20 },
    };
    for (const Pair& pair : pairs) {
        const RoomPermissions discussion = withField(pair.discussionKey, D);
        EXPECT_EQ((discussion.*pair.accessor)(true), PermissionState(D)) << pair.discussionKey;
        EXPECT_EQ((discussion.*pair.accessor)(false), PermissionState(I)) << pair.discussionKey;
        const RoomPermissions mainThread = withField(pair.mainThreadKey, G);
        EXPECT_EQ((mainThread.*pair.accessor)(false), PermissionState(G)) << pair.mainThreadKey;
        EXPECT_EQ((mainThread.*pair.accessor)(true), PermissionState(I)) << pair.mainThreadKey;
        // The accessor hands out the field itself, not a copy.
        EXPECT_EQ(
            &(mainThread.*pair.accessor)(false), &getters()[pair.mainThreadKey - 1](mainThread));
    }
}

TEST(RoomPermissionsTest, ByteForm)
{
    EXPECT_EQ(RoomPermissions::allGranted().toByteArray(), uniformInt8Map(FieldCount, 1));
    EXPECT_EQ(RoomPermissions().toByteArray(), uniformInt8Map(FieldCount, 2));
    EXPECT_EQ(RoomPermissions::fromByteArray(uniformInt8Map(FieldCount, 1)),
        RoomPermissions::allGranted());

    test_support::LogCapture log;
    RoomPermissions read = RoomPermissions::allDenied();
    EXPECT_TRUE(RoomPermissions::fromByteArray(QByteArray(), &read));
    EXPECT_EQ(read, RoomPermissions());
    EXPECT_TRUE(RoomPermissions::fromByteArray(int8MapEntry(13, 0), &read));
    EXPECT_EQ(read, withField(13, D));
    EXPECT_EQ(read.canUseIntercom(), PermissionState(D));
    EXPECT_TRUE(log.texts().isEmpty());
}

TEST(RoomPermissionsTest, ReaderFallbacks)
{
    {
        test_support::LogCapture log;
        RoomPermissions read;
        EXPECT_TRUE(RoomPermissions::fromByteArray(int8MapEntry(2, 9) + int8MapEntry(3, 0), &read));
        EXPECT_EQ(read, withField(3, D));
        EXPECT_EQ(log.criticalCount(QStringLiteral("Unexpected intValue: 9")), 1);
    }
    {
        // A value of another element type reads as Inherited without a message.
        test_support::LogCapture log;
        RoomPermissions read = RoomPermissions::allDenied();
        EXPECT_TRUE(RoomPermissions::fromByteArray(
            int16Element(1) + byteArrayElement(int32Element(0)), &read));
        EXPECT_EQ(read, RoomPermissions());
        EXPECT_TRUE(log.texts().isEmpty());
    }
    for (const QByteArray& bytes : { boolElement(true), QByteArray::fromHex("ff"),
             uint16Element(1) + byteArrayElement(int8Element(0)) }) {
        test_support::LogCapture log;
        RoomPermissions target = RoomPermissions::allDenied();
        EXPECT_FALSE(RoomPermissions::fromByteArray(bytes, &target));
        EXPECT_EQ(target, RoomPermissions::allDenied());
        EXPECT_EQ(log.criticalCount(QStringLiteral("ArgMap::fromByteArray failed")), 1);
        EXPECT_EQ(RoomPermissions::fromByteArray(bytes), RoomPermissions());
    }
}

TEST(RoomPermissionsTest, LogFormShowsNumbers)
{
    const char* const names[] = { "m_canSendTextMessagesInMainThread",
        "m_canSendTextMessagesInDiscussion", "m_canEditOrDeleteOwnTextMessagesInMainThread",
        "m_canEditOrDeleteOwnTextMessagesInDiscussion",
        "m_canAttachOrDeleteFilesInOwnTextMessagesInMainThread",
        "m_canAttachOrDeleteFilesInOwnTextMessagesInDiscussion",
        "m_canSendFilesIntoRoomInMainThread", "m_canSendFilesIntoRoomInDiscussion",
        "m_canReactToTextMessagesWithEmojiInMainThread",
        "m_canReactToTextMessagesWithEmojiInDiscussion", "m_canChangePropertiesOfUnrelatedIssues",
        "m_canRecordMeetings", "m_canUseIntercom", "m_canIntercomListen", "m_canIntercomTalk",
        "m_canIntercomWatchVideo", "m_canIntercomStreamVideo", "m_canShareScreen", "m_canSendNudge",
        "m_uiCanSeeWhoReadTextMessageInMainThread", "m_uiCanSeeWhoReadTextMessageInDiscussion",
        "m_uiCanSeeRoomSidebar", "m_canCreateIssues", "m_canCreateMeetings",
        "m_uiCanSeeUserPresenceStatuses" };
    QStringList denied;
    QStringList mixed;
    for (const char* const field : names) {
        const QString name = QString::fromLatin1(field);
        denied.append(name + QStringLiteral("=0"));
        mixed.append(name
            + (name == QLatin1String("m_canSendNudge") ? QStringLiteral("=1")
                                                       : QStringLiteral("=2")));
    }
    EXPECT_EQ(RoomPermissions::allDenied().toString(),
        QStringLiteral("QString RoomPermissions[") + denied.join(QStringLiteral(", "))
            + QLatin1Char(']'));
    EXPECT_EQ(withField(19, G).toString(),
        QStringLiteral("QString RoomPermissions[") + mixed.join(QStringLiteral(", "))
            + QLatin1Char(']'));
}

TEST(RoomPermissionsChainTest, DerivativeOfWholeLevels)
{
    EXPECT_EQ(RoomPermissionsChain().derivative(), RoomPermissions());

    RoomPermissionsChain restricted;
    restricted.append(RoomPermissions::allDenied(), false);
    restricted.append(RoomPermissions::allGranted(), true);
    EXPECT_EQ(restricted.derivative(), RoomPermissions::allDenied());

    RoomPermissionsChain plain;
    plain.append(RoomPermissions::allDenied(), false);
    plain.append(RoomPermissions::allGranted(), false);
    EXPECT_EQ(plain.derivative(), RoomPermissions::allGranted());
}

TEST(RoomPermissionsChainTest, FieldsResolveIndependently)
{
    RoomPermissionsChain chain;
    chain.append(RoomPermissions::allGranted(), false);
    chain.append(withField(5, D), true);
    chain.append(withField(20, D), false);
    QList<PermissionState> expected(FieldCount, PermissionState(G));
    expected[4] = D;
    expected[19] = D;
    EXPECT_EQ(chain.derivative(), fromStates(expected));

    PermissionStateChain field5;
    field5.append(G, false);
    field5.append(D, true);
    field5.append(I, false);
    EXPECT_EQ(chain.canAttachOrDeleteFilesInOwnTextMessagesInMainThread(), field5);
}

struct PublicRoomCase
{
    PermissionState::Value basic;
    PermissionState::Value room;
    PermissionState::Value personal;
    PermissionState::Value effective;
};

class PublicRoomChainTest : public testing::TestWithParam<PublicRoomCase>
{
};

// The public-room chain: basic, the room's own level (restrict-only), the personal level.
TEST_P(PublicRoomChainTest, ResolvesEveryField)
{
    const PublicRoomCase& c = GetParam();
    RoomPermissionsChain chain;
    chain.append(uniform(c.basic), false);
    chain.append(uniform(c.room), true);
    chain.append(uniform(c.personal), false);
    EXPECT_EQ(chain.derivative(), uniform(c.effective));
    EXPECT_EQ(chain.canUseIntercom().derivativeState(), PermissionState(c.effective));
}

// Every row of the resolution table, with "any" and "or" expanded.
INSTANTIATE_TEST_SUITE_P(Table, PublicRoomChainTest,
    testing::Values(PublicRoomCase { D, D, D, D }, PublicRoomCase { D, D, G, D },
        PublicRoomCase { D, D, I, D }, PublicRoomCase { D, G, D, D }, PublicRoomCase { D, G, G, D },
        PublicRoomCase { D, G, I, D }, PublicRoomCase { D, I, D, D }, PublicRoomCase { D, I, G, D },
        PublicRoomCase { D, I, I, D }, PublicRoomCase { G, D, G, G }, PublicRoomCase { G, D, D, D },
        PublicRoomCase { G, D, I, D }, PublicRoomCase { G, G, D, D }, PublicRoomCase { G, I, D, D },
        PublicRoomCase { G, G, G, G }, PublicRoomCase { G, G, I, G }, PublicRoomCase { G, I, G, G },
        PublicRoomCase { G, I, I, G }),
    [](const testing::TestParamInfo<PublicRoomCase>& info) {
        // D, G or I for basic, room and personal level.
        const auto letter = [](PermissionState::Value value) {
            return value == D ? 'D' : value == G ? 'G' : 'I';
        };
        return std::string(1, letter(info.param.basic)) + letter(info.param.room)
            + letter(info.param.personal);
    });
