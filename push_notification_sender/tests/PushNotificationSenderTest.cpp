#include "push_notification_sender/tests/PushSenderTestStack.h"

#include "test_support/src/LogCapture.h"

#include <QCoreApplication>

namespace push_sender_test {

namespace {

using Request = test_support::PushServiceFixture::Request;

class PushNotificationSenderTest : public PushSenderTestStack
{
protected:
    void SetUp() override
    {
        PushSenderTestStack::SetUp();
        ASSERT_TRUE(waitForCredentials());
    }
};

TEST_F(PushNotificationSenderTest, RoutesByPlatformAndSkipsOtherSessionsSilently)
{
    struct Case
    {
        ClientType::Value clientType;
        QString expectedPath; // empty: nothing is sent
    };
    const QList<Case> cases {
        { ClientType::Unknown, QString() },
        { ClientType::Windows, QString() },
        { ClientType::MacOS, QString() },
        { ClientType::LinuxDesktop, QString() },
        { ClientType::Web, QString() },
        { ClientType::Android, QStringLiteral("/v1/projects/default-project/messages:send") },
        { ClientType::iOS, QStringLiteral("/3/device/ab12cd34") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ClientType(c.clientType).name().toStdString());
        test_support::LogCapture log;
        m_sender->sendTestPushNotification(
            context(ClientType(c.clientType), 5, QStringLiteral("ab12cd34")));
        const QList<Request> requests = requestsUpToBarrier(c.expectedPath.isEmpty() ? 0 : 1);
        if (c.expectedPath.isEmpty()) {
            EXPECT_TRUE(requests.isEmpty());
            EXPECT_EQ(log.texts(), QStringList());
            continue;
        }
        ASSERT_EQ(requests.size(), 1);
        EXPECT_EQ(requests[0].method, QStringLiteral("POST"));
        EXPECT_EQ(requests[0].path, c.expectedPath);
    }
}

TEST_F(PushNotificationSenderTest, APlatformSwitchedOffReceivesNothingAndTheOtherStillDoes)
{
    setOptions(pushOptions(true, false));
    ASSERT_TRUE(waitForCredentials());
    test_support::LogCapture log;

    m_sender->sendTestPushNotification(context(ClientType::iOS, 5, QStringLiteral("ab12cd34")));
    m_sender->sendTestPushNotification(context(ClientType::Android, 5, QStringLiteral("fcm-5")));

    ASSERT_TRUE(m_service.waitForRequests(1));
    // The iOS push, had it been routed, would have been posted before the Android one.
    const QList<Request> requests = m_service.takeRequests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(barePath(requests[0]), QStringLiteral("/v1/projects/default-project/messages:send"));
    EXPECT_EQ(log.texts(QtWarningMsg), QStringList());
    EXPECT_EQ(log.texts(QtCriticalMsg), QStringList());
}

TEST_F(PushNotificationSenderTest, NothingHappensWhilePushesAreOffForBothPlatforms)
{
    const qint64 alice = addUser(QStringLiteral("alice"));
    const qint64 roomId = addRoom({ alice });
    const TextMessage textMessage = addTextMessage(alice, roomId, QStringLiteral("hello"));
    setOptions(pushOptions(false, false));
    // A send that got past the gate would now meet empty credentials and warn about them.
    EXPECT_TRUE(tokenManager()->pushTokens().isNull());
    test_support::LogCapture log;

    for (const ClientType::Value clientType : { ClientType::Android, ClientType::iOS }) {
        const PushDeliveryContext ctx = context(ClientType(clientType), 5, QStringLiteral("ab12"));
        m_sender->sendTextMessagePushNotification(textMessage, ctx);
        m_sender->sendNudgePushNotification(alice, roomId, ctx);
        m_sender->sendVoIpPushNotification(roomId, alice, ctx);
        m_sender->sendTestPushNotification(ctx);
    }

    EXPECT_TRUE(queue()->items().empty());
    QCoreApplication::processEvents();
    EXPECT_EQ(log.texts(), QStringList());
    EXPECT_TRUE(m_service.takeRequests().isEmpty());
}

TEST_F(PushNotificationSenderTest, NudgeAndCallCarryTheirUsersAndRoomInTheRightPlaces)
{
    const qint64 alice = addUser(QStringLiteral("alice"), QStringLiteral("Alice A."));
    const qint64 bob = addUser(QStringLiteral("bob"));
    const qint64 roomId = addRoom({ alice, bob });
    const qint64 deletedUserId = 4242;

    m_sender->sendNudgePushNotification(
        alice, roomId, context(ClientType::iOS, bob, QStringLiteral("0a0b")));
    m_sender->sendNudgePushNotification(
        deletedUserId, roomId, context(ClientType::iOS, bob, QStringLiteral("0c0d")));
    m_sender->sendVoIpPushNotification(roomId, alice,
        context(
            ClientType::Android, bob, QStringLiteral("fcm-client"), QStringLiteral("fcm-voip")));
    m_sender->sendVoIpPushNotification(roomId, deletedUserId,
        context(
            ClientType::Android, bob, QStringLiteral("fcm-client"), QStringLiteral("fcm-voip")));

    ASSERT_TRUE(m_service.waitForRequests(4));
    QList<QJsonObject> nudges;
    QList<QJsonObject> calls;
    for (const Request& request : m_service.takeRequests()) {
        const QJsonObject body = bodyJson(request);
        if (request.path.startsWith(QStringLiteral("/3/device/")))
            nudges.append(body);
        else
            calls.append(
                body[QStringLiteral("message")].toObject()[QStringLiteral("data")].toObject());
    }
    ASSERT_EQ(nudges.size(), 2);
    ASSERT_EQ(calls.size(), 2);

    QStringList nudgeTexts;
    for (const QJsonObject& nudge : nudges) {
        EXPECT_EQ(nudge[QStringLiteral("roomId")].toString(), QString::number(roomId));
        const QJsonObject readable = decrypt(nudge[QStringLiteral("orlimo.message")].toString());
        nudgeTexts.append(nudge[QStringLiteral("senderUserId")].toString() + QLatin1Char('|')
            + readable[QStringLiteral("title")].toString() + QLatin1Char('|')
            + readable[QStringLiteral("body")].toString());
    }
    nudgeTexts.sort();
    EXPECT_EQ(nudgeTexts,
        (QStringList { QStringLiteral("%1|Alice A.|Alice A. is nudging you").arg(alice),
            QStringLiteral("4242|Unknown User|Unknown User is nudging you") }));

    QStringList callTexts;
    for (const QJsonObject& call : calls) {
        EXPECT_EQ(call[QStringLiteral("roomId")].toString(), QString::number(roomId));
        const QJsonObject readable = decrypt(call[QStringLiteral("orlimo.call")].toString());
        EXPECT_EQ(readable[QStringLiteral("roomId")].toString(), QString::number(roomId));
        callTexts.append(readable[QStringLiteral("callerUserId")].toString() + QLatin1Char('|')
            + readable[QStringLiteral("callerUserName")].toString());
    }
    callTexts.sort();
    // A deleted caller has no name, not "Unknown User".
    EXPECT_EQ(callTexts,
        (QStringList { QStringLiteral("%1|Alice A.").arg(alice), QStringLiteral("4242|") }));
}

TEST_F(PushNotificationSenderTest, TextMessageBodyIsThePlainTextCutBeforeTagsBecomeNames)
{
    const qint64 carol = addUser(QStringLiteral("carol"));
    const QString tag = QStringLiteral("@user#%1").arg(carol);
    const QString a250 = QString(250, QLatin1Char('a'));
    struct Case
    {
        const char* name;
        TextMarkupType::Value markupType;
        QString text;
        QString expectedBody;
    };
    const QList<Case> cases {
        { "plain text unchanged", TextMarkupType::TextPlain, QStringLiteral("<b>x</b>"),
            QStringLiteral("<b>x</b>") },
        { "code unchanged", TextMarkupType::TextCode, QStringLiteral("int x;"),
            QStringLiteral("int x;") },
        { "html to plain text", TextMarkupType::TextHtml, QStringLiteral("<b>Hi</b> there"),
            QStringLiteral(" Hi there") },
        { "markdown to plain text", TextMarkupType::TextMarkdown, QStringLiteral("**Hi** there"),
            QStringLiteral(" Hi there ") },
        { "empty html stays raw", TextMarkupType::TextHtml, QString(), QString() },
        { "300 characters cut to 256", TextMarkupType::TextPlain, QString(300, QLatin1Char('x')),
            QString(256, QLatin1Char('x')) },
        { "a tag inside the cut becomes a name and may pass 256", TextMarkupType::TextPlain,
            tag + QString(290, QLatin1Char('y')),
            QStringLiteral("@carol") + QString(256 - tag.size(), QLatin1Char('y')) },
        { "a tag split by the cut stays raw", TextMarkupType::TextPlain, a250 + tag,
            a250 + tag.left(6) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TextMessage textMessage(77, carol, 3, 0, TextMessageType::Regular,
            TextMarkupType(c.markupType), c.text, TextMessageProperties(), 5000, 5001);
        EXPECT_EQ(push_notification_sender_impl::PushNotificationSenderImpl::textMessageBody(
                      engine(), textMessage),
            c.expectedBody);
    }
}

} // namespace

} // namespace push_sender_test
