// The permission checker over a real engine: one table over every message type of the protocol,
// then the rules the checker computes itself, on real users, rooms and messages.
#include "network_message_processor/src/impl/PermissionChecker.h"

#include "client_server_protocol/src/core/NetworkMessage.h"
#include "engine/tests/UsersRoomsTestFixture.h"
#include "network_message_processor/tests/MessageOfEveryType.h"
#include "permissions/src/CreateAttachmentForExistingTextMessagePermissionWatcher.h"
#include "permissions/src/CreateAttachmentWithNewTextMessagePermissionWatcher.h"
#include "permissions/src/CreateTextMessagePermissionWatcher.h"
#include "permissions/src/UpdateTextMessagePermissionWatcher.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"

#include <QDateTime>
#include <QSet>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace client_server_protocol;
using network_message_processor_impl::PermissionChecker;
using network_message_processor_test::MessageOfType;
using network_message_processor_test::messagesOfEveryType;

namespace {

// The rule of every type that does not take the default case.
const QSet<int> kGranted { 9, 14, 17, 19, 46, 51, 55, 57, 59, 61, 65, 76, 92, 96, 99, 120, 135, 137,
    147, 149, 151, 159, 163, 166, 171, 208, 212, 223, 232, 234, 236, 248, 251, 254, 261, 268, 270,
    272, 274, 288, 293, 306, 311, 378, 385, 387, 396, 398, 405, 407, 419 };
const QSet<int> kAdminOnly { 90, 105, 143, 157, 238, 257, 259, 295, 300, 304, 308, 319, 321, 329,
    331, 334, 336, 338, 341, 343, 345, 362, 383, 412, 414, 426 };
const QSet<int> kWatcherOrComputed { 39, 42, 52, 63, 74, 107, 110, 112, 114, 167, 172, 174, 176,
    178, 180, 182, 184, 186, 188, 190, 192, 194, 198, 200, 202, 206, 210, 225, 227, 229, 241, 243,
    245, 264, 266, 276, 278, 280, 282, 284, 286, 298, 302, 360, 364, 366, 368, 370, 372, 374, 376,
    410, 417, 421 };
constexpr int kUdpPing = 381;

class PermissionCheckerTest : public engine_test::UsersRoomsTestFixture
{
protected:
    void SetUp() override
    {
        m_admin = addUser(QStringLiteral("alice"), true);
        m_user = addUser(QStringLiteral("bob"));
        m_other = addUser(QStringLiteral("carol"));
        m_memberRoom = addPublicRoom({ m_admin, m_user, m_other });
        m_foreignRoom = addPublicRoom({ m_admin, m_other });
    }

    Permission check(qint64 requester, const NetworkMessage& message) const
    {
        return PermissionChecker(requester, engine()).checkPermission(message);
    }

    qint64 m_admin = -1;
    qint64 m_user = -1;
    qint64 m_other = -1;
    qint64 m_memberRoom = -1;
    qint64 m_foreignRoom = -1;
};

TEST_F(PermissionCheckerTest, DecidesEveryMessageTypeByItsRule)
{
    const QList<MessageOfType> rows = messagesOfEveryType();
    QSet<int> known;
    for (const MessageOfType& row : rows) {
        known.insert(row.number);
    }
    // The rule lists name only types of the protocol.
    for (const QSet<int>& list : { kGranted, kAdminOnly, kWatcherOrComputed }) {
        for (const int number : list) {
            EXPECT_TRUE(known.contains(number)) << number;
        }
    }
    EXPECT_EQ(kGranted.size(), 51);
    EXPECT_EQ(kAdminOnly.size(), 26);

    for (const MessageOfType& row : rows) {
        ASSERT_LE(row.number, 427);
        const std::unique_ptr<NetworkMessage> message(row.make());
        SCOPED_TRACE(message->type().name().toStdString());
        test_support::LogCapture log;
        const Permission asUser = check(m_user, *message);
        const Permission asAdmin = check(m_admin, *message);
        const QString defaultText
            = QStringLiteral("Unexpected NetworkMessage: ") + message->toString();

        if (kGranted.contains(row.number)) {
            EXPECT_EQ(asUser, Permission::granted());
            EXPECT_EQ(asAdmin, Permission::granted());
        } else if (kAdminOnly.contains(row.number)) {
            EXPECT_EQ(
                asUser.displayText(), QStringLiteral("Permission denied: Admin rights required."));
            EXPECT_EQ(asAdmin, Permission::granted());
        } else if (row.number == kUdpPing) {
            EXPECT_EQ(
                asUser.displayText(), QStringLiteral("Permission denied: Unsupported Protocol."));
            EXPECT_EQ(
                asAdmin.displayText(), QStringLiteral("Permission denied: Unsupported Protocol."));
        } else if (kWatcherOrComputed.contains(row.number)) {
            // Decided by a rule of its own: never the default denial.
            EXPECT_FALSE(asUser.denialReason().startsWith(QStringLiteral("PermissionManager: ")));
            EXPECT_FALSE(asAdmin.denialReason().startsWith(QStringLiteral("PermissionManager: ")));
            EXPECT_EQ(log.count(QtWarningMsg, QStringLiteral("Unexpected NetworkMessage")), 0);
        } else {
            const QString expected = QStringLiteral("Permission denied: PermissionManager: ")
                + defaultText + QLatin1Char('.');
            EXPECT_EQ(asUser.displayText(), expected);
            EXPECT_EQ(asAdmin.displayText(), expected);
            EXPECT_EQ(log.count(QtWarningMsg, defaultText), 2);
        }
    }
}

TEST_F(PermissionCheckerTest, WatcherRulesReadTheIdsOfTheMessage)
{
    struct Case
    {
        const char* name;
        std::function<NetworkMessage*(qint64 memberRoom, qint64 foreignRoom)> make;
        bool isGrantedToMember;
    };
    // Reading a room's content is the member's right; the same request for a room he is not in
    // is refused, so the rule saw the room id of the message.
    const QList<Case> cases {
        { "attachment pages, member room",
            [](qint64 room, qint64) { return new AttachmentPagesRequest(1, room, 10); }, true },
        { "attachment pages, foreign room",
            [](qint64, qint64 room) { return new AttachmentPagesRequest(1, room, 10); }, false },
        { "latest messages, member room",
            [](qint64 room, qint64) { return new LatestTextMessagesInRoomRequest(1, room, 0, 10); },
            true },
        { "latest messages, foreign room",
            [](qint64, qint64 room) { return new LatestTextMessagesInRoomRequest(1, room, 0, 10); },
            false },
        { "typing, member room",
            [](qint64 room, qint64) { return new TypingStateBroadcast(0, room, true, -1, 0); },
            true },
        { "typing, foreign room",
            [](qint64, qint64 room) { return new TypingStateBroadcast(0, room, true, -1, 0); },
            false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<NetworkMessage> message(c.make(m_memberRoom, m_foreignRoom));
        EXPECT_EQ(check(m_user, *message).isGranted(), c.isGrantedToMember);
    }
}

TEST_F(PermissionCheckerTest, AttachmentToTheLatestMessageFollowsItsAge)
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    struct Case
    {
        const char* name;
        qint64 ageMillis;
        bool isJudgedAsNewMessage;
    };
    const QList<Case> cases {
        { "just posted", 0, true },
        { "14,999 ms old", 14999 - 1000, true }, // a margin for the time the test itself takes
        { "15,000 ms old", 15000, false },
        { "an hour old", 3600 * 1000, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 room = addPublicRoom({ m_user });
        addTextMessage(m_user, room, 0, now - c.ageMillis);
        const CreateAttachmentRequest request(1, room, -1, QStringLiteral("a.txt"), 3);
        const Permission permission = check(m_user, request);
        if (c.isJudgedAsNewMessage) {
            const CreateAttachmentWithNewTextMessagePermissionWatcher rule(
                room, false, m_user, engine());
            EXPECT_EQ(permission, rule.permission());
            EXPECT_TRUE(permission.isGranted());
        } else {
            // The rule for existing messages, asked about the id -1 of the request.
            const CreateAttachmentForExistingTextMessagePermissionWatcher rule(
                -1, m_user, engine());
            EXPECT_EQ(permission, rule.permission());
            EXPECT_TRUE(permission.isDenied());
        }
    }
}

TEST_F(PermissionCheckerTest, AttachmentWithoutItsMessageIsRefusedWithTheEngineText)
{
    struct Case
    {
        const char* name;
        qint64 textMessageId;
        QString expected;
    };
    const QList<Case> cases {
        { "no latest message in the room", -1,
            QStringLiteral("Permission denied: TextMessage not found by textMessageId=-1.") },
        { "unknown message id", 987654,
            QStringLiteral("Permission denied: TextMessage not found by textMessageId=987654.") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CreateAttachmentRequest request(
            1, m_memberRoom, c.textMessageId, QStringLiteral("a"), 1);
        EXPECT_EQ(check(m_user, request).displayText(), c.expected);
    }
}

TEST_F(PermissionCheckerTest, TextMessageRulesFollowTextAndType)
{
    const qint64 message = addTextMessage(m_user, m_memberRoom);
    const TextMarkupType plain = TextMarkupType::TextPlain;

    // Empty text needs the attachment rule first; in a foreign room its denial is the answer.
    const CreateTextMessageRequest emptyText(
        1, m_foreignRoom, 0, TextMessageType::Regular, plain, QString(), {});
    const CreateAttachmentWithNewTextMessagePermissionWatcher attachmentRule(
        m_foreignRoom, false, m_user, engine());
    ASSERT_TRUE(attachmentRule.permission().isDenied());
    EXPECT_EQ(check(m_user, emptyText), attachmentRule.permission());

    const CreateTextMessageRequest comment(
        1, m_memberRoom, message, TextMessageType::Issue, plain, QStringLiteral("x"), {});
    const CreateTextMessagePermissionWatcher commentRule(
        m_memberRoom, true, TextMessageType::Issue, m_user, engine());
    EXPECT_EQ(check(m_user, comment), commentRule.permission());

    const UpdateTextMessageRequest sameType(
        1, message, TextMessageType::Regular, plain, QStringLiteral("y"), {});
    const UpdateTextMessagePermissionWatcher editRule(message, m_user, engine());
    EXPECT_EQ(check(m_user, sameType), editRule.permission());

    const UpdateTextMessageRequest newType(
        1, message, TextMessageType::Meeting, plain, QStringLiteral("y"), {});
    const UpdateTextMessagePermissionWatcher typeRule(
        message, TextMessageType::Meeting, m_user, engine());
    EXPECT_EQ(check(m_user, newType), typeRule.permission());

    const UpdateTextMessageRequest missing(
        1, 987654, TextMessageType::Regular, plain, QStringLiteral("y"), {});
    EXPECT_EQ(check(m_user, missing).displayText(),
        QStringLiteral("Permission denied: TextMessage not found by textMessageId=987654."));
}

TEST_F(PermissionCheckerTest, SessionListOfAnotherUserNeedsAnActiveAdministrator)
{
    const qint64 inactiveAdmin = engine()->userEngine()->nextUserId();
    engine()->userEngine()->createUser(User(inactiveAdmin, QStringLiteral("dave"), QString(),
        UserStatus::Suspended, true, UserProperties(), 1, 2));
    struct Case
    {
        const char* name;
        qint64 requester;
        qint64 asked;
        QString expected;
    };
    const QList<Case> cases {
        { "own list", m_user, m_user, QStringLiteral("Permission granted.") },
        { "administrator", m_admin, m_user, QStringLiteral("Permission granted.") },
        { "suspended administrator", inactiveAdmin, m_user, QStringLiteral("Permission denied.") },
        { "plain user", m_user, m_other, QStringLiteral("Permission denied.") },
        { "unknown requester", 987654, m_user, QStringLiteral("Permission denied.") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(
            check(c.requester, UserSessionInfosRequest(1, c.asked)).displayText(), c.expected);
    }
}

} // namespace
