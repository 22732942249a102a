#include "model/permissions_options/src/CustomPushOptionsForAndroid.h"
#include "model/permissions_options/src/CustomPushOptionsForIOS.h"
#include "model/permissions_options/src/FirebaseOptions.h"
#include "model/permissions_options/src/ServerPushNotificationOptions.h"
#include "model/permissions_options/src/UserPushNotificationOptions.h"
#include "model/permissions_options/tests/PermissionsTestUtil.h"

#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"

#include <gtest/gtest.h>

using namespace permissions_test;

namespace {

CustomPushOptionsForAndroid sampleAndroid()
{
    return CustomPushOptionsForAndroid(QStringLiteral("project-1"), QStringLiteral("app-1"),
        QStringLiteral("api-key-secret"), QStringLiteral("key-id-1"),
        QStringLiteral("private-key-secret"), QStringLiteral("sa@example.com"),
        QStringLiteral("https://oauth.example.com/token"));
}

QByteArray sampleAndroidBytes()
{
    return stringElement(QStringLiteral("project-1")) + stringElement(QStringLiteral("app-1"))
        + stringElement(QStringLiteral("api-key-secret"))
        + stringElement(QStringLiteral("key-id-1"))
        + stringElement(QStringLiteral("private-key-secret"))
        + stringElement(QStringLiteral("sa@example.com"))
        + stringElement(QStringLiteral("https://oauth.example.com/token"));
}

} // namespace

TEST(ServerPushNotificationOptionsTest, NullAndDefault)
{
    const ServerPushNotificationOptions null;
    EXPECT_TRUE(null.isNull());
    EXPECT_FALSE(null.isPushNotificationsEnabledForAndroidOrIOS());
    EXPECT_TRUE(null.customPushOptionsForAndroid().isNull());

    const ServerPushNotificationOptions& defaults = ServerPushNotificationOptions::defaultValue();
    EXPECT_EQ(&defaults, &ServerPushNotificationOptions::defaultValue());
    EXPECT_FALSE(defaults.isNull());
    EXPECT_TRUE(defaults.isPushNotificationsEnabledForAndroid());
    EXPECT_TRUE(defaults.isPushNotificationsEnabledForIOS());
    EXPECT_FALSE(defaults.isUseCustomPushOptionsForAndroid());
    EXPECT_FALSE(defaults.isUseCustomPushOptionsForIOS());
    EXPECT_TRUE(defaults.customPushOptionsForAndroid().isNull());
    EXPECT_TRUE(defaults.isPushNotificationsEnabledForAndroidOrIOS());
    EXPECT_NE(defaults, null);
    EXPECT_TRUE(ServerPushNotificationOptions(
        false, true, false, false, CustomPushOptionsForAndroid(), CustomPushOptionsForIOS())
                    .isPushNotificationsEnabledForAndroidOrIOS());
}

TEST(ServerPushNotificationOptionsTest, ByteForms)
{
    const QByteArray nullBytes = boolElement(false) + boolElement(false) + boolElement(false)
        + boolElement(false) + byteArrayElement(QByteArray()) + byteArrayElement(QByteArray());
    EXPECT_EQ(ServerPushNotificationOptions().toByteArray(), nullBytes);
    const ServerPushNotificationOptions readNull
        = ServerPushNotificationOptions::fromByteArray(nullBytes);
    EXPECT_EQ(readNull,
        ServerPushNotificationOptions(
            false, false, false, false, CustomPushOptionsForAndroid(), CustomPushOptionsForIOS()));
    EXPECT_FALSE(readNull.isNull());

    const ServerPushNotificationOptions custom(
        true, false, true, false, sampleAndroid(), CustomPushOptionsForIOS());
    const QByteArray customBytes = boolElement(true) + boolElement(false) + boolElement(true)
        + boolElement(false) + byteArrayElement(sampleAndroidBytes())
        + byteArrayElement(QByteArray());
    EXPECT_EQ(custom.toByteArray(), customBytes);
    EXPECT_EQ(ServerPushNotificationOptions::fromByteArray(customBytes), custom);

    const ServerPushNotificationOptions& defaults = ServerPushNotificationOptions::defaultValue();
    EXPECT_EQ(ServerPushNotificationOptions::fromByteArray(defaults.toByteArray()), defaults);
    // Elements behind the sixth are ignored.
    EXPECT_EQ(
        ServerPushNotificationOptions::fromByteArray(customBytes + boolElement(true)), custom);
}

TEST(ServerPushNotificationOptionsTest, OlderOneFlagForm)
{
    test_support::LogCapture log;
    EXPECT_EQ(ServerPushNotificationOptions::fromByteArray(boolElement(true)),
        ServerPushNotificationOptions(
            true, true, false, false, CustomPushOptionsForAndroid(), CustomPushOptionsForIOS()));
    EXPECT_EQ(ServerPushNotificationOptions::fromByteArray(boolElement(false)),
        ServerPushNotificationOptions(
            false, false, false, false, CustomPushOptionsForAndroid(), CustomPushOptionsForIOS()));
    EXPECT_TRUE(log.texts().isEmpty());

    const ServerPushNotificationOptions wrongType
        = ServerPushNotificationOptions::fromByteArray(int8Element(1));
    EXPECT_TRUE(wrongType.isNull());
    EXPECT_EQ(log.criticalCount(QStringLiteral("Cannot read bool by index 0")), 1);
}

TEST(ServerPushNotificationOptionsTest, UnreadableBytesGiveTheNullRecord)
{
    const QByteArray fourBools
        = boolElement(true) + boolElement(true) + boolElement(false) + boolElement(false);
    struct Case
    {
        QByteArray bytes;
        const char* error;
    };
    const Case cases[] = {
        { QByteArray(), "Cannot read bool by index 0" },
        { QByteArray::fromHex("ff"), "Cannot create ArgList from QByteArray" },
        { fourBools + byteArrayElement(QByteArray()), "Cannot read QByteArray by index 5" },
        { fourBools + int32Element(0) + byteArrayElement(QByteArray()),
            "Cannot read QByteArray by index 4" },
    };
    for (const Case& c : cases) {
        test_support::LogCapture log;
        EXPECT_TRUE(ServerPushNotificationOptions::fromByteArray(c.bytes).isNull()) << c.error;
        EXPECT_EQ(log.criticalCount(QString::fromLatin1(c.error)), 1) << c.error;
        EXPECT_EQ(log.texts().size(), 1) << c.error;
    }
}

TEST(ServerPushNotificationOptionsTest, BrokenAndroidRecordLeavesTheServerRecordReadable)
{
    QByteArray android = stringElement(QStringLiteral("p")) + stringElement(QStringLiteral("a"))
        + stringElement(QStringLiteral("k")) + stringElement(QStringLiteral("i")) + int32Element(5)
        + stringElement(QStringLiteral("e")) + stringElement(QStringLiteral("u"));
    test_support::LogCapture log;
    EXPECT_TRUE(CustomPushOptionsForAndroid::fromByteArray(android).isNull());
    EXPECT_EQ(log.criticalCount(QStringLiteral("Cannot read QString by index 4")), 1);

    const ServerPushNotificationOptions read = ServerPushNotificationOptions::fromByteArray(
        boolElement(true) + boolElement(true) + boolElement(true) + boolElement(false)
        + byteArrayElement(android) + byteArrayElement(QByteArray()));
    EXPECT_FALSE(read.isNull());
    EXPECT_TRUE(read.isUseCustomPushOptionsForAndroid());
    EXPECT_TRUE(read.customPushOptionsForAndroid().isNull());
}

TEST(ServerPushNotificationOptionsTest, FirebaseOptions)
{
    const ServerPushNotificationOptions used(
        true, true, true, false, sampleAndroid(), CustomPushOptionsForIOS());
    EXPECT_EQ(used.toFirebaseOptions(),
        FirebaseOptions(QStringLiteral("project-1"), QStringLiteral("app-1"),
            QStringLiteral("api-key-secret")));
    const ServerPushNotificationOptions unused(
        true, true, false, false, sampleAndroid(), CustomPushOptionsForIOS());
    EXPECT_EQ(unused.toFirebaseOptions(), FirebaseOptions(QString(), QString(), QString()));
    EXPECT_NE(FirebaseOptions(QStringLiteral("a"), QString(), QString()),
        FirebaseOptions(QString(), QString(), QString()));
}

TEST(ServerPushNotificationOptionsTest, SetPrivateKey)
{
    ServerPushNotificationOptions options = ServerPushNotificationOptions::defaultValue();
    ServerPushNotificationOptions::setPrivateKeyInCustomPushOptionsForAndroid(QString(), &options);
    EXPECT_NE(options, ServerPushNotificationOptions::defaultValue());
    EXPECT_FALSE(options.customPushOptionsForAndroid().isNull());
    QByteArray sevenEmpty;
    for (int i = 0; i < 7; ++i)
        sevenEmpty += stringElement(QString());
    EXPECT_EQ(options.customPushOptionsForAndroid().toByteArray(), sevenEmpty);
    EXPECT_TRUE(options.isPushNotificationsEnabledForAndroid());
    EXPECT_TRUE(options.isPushNotificationsEnabledForIOS());

    ServerPushNotificationOptions null;
    ServerPushNotificationOptions::setPrivateKeyInCustomPushOptionsForAndroid(
        QStringLiteral("k"), &null);
    EXPECT_FALSE(null.isNull());
    EXPECT_EQ(null.customPushOptionsForAndroid().privateKey(), QStringLiteral("k"));

    ServerPushNotificationOptions custom(
        true, false, true, false, sampleAndroid(), CustomPushOptionsForIOS());
    ServerPushNotificationOptions::setPrivateKeyInCustomPushOptionsForAndroid(QString(), &custom);
    const CustomPushOptionsForAndroid& android = custom.customPushOptionsForAndroid();
    EXPECT_EQ(android.privateKey(), QString());
    EXPECT_EQ(android,
        CustomPushOptionsForAndroid(QStringLiteral("project-1"), QStringLiteral("app-1"),
            QStringLiteral("api-key-secret"), QStringLiteral("key-id-1"), QString(),
            QStringLiteral("sa@example.com"), QStringLiteral("https://oauth.example.com/token")));
    EXPECT_TRUE(custom.isUseCustomPushOptionsForAndroid());
    EXPECT_FALSE(custom.isPushNotificationsEnabledForIOS());
}

TEST(ServerPushNotificationOptionsTest, Equality)
{
    const ServerPushNotificationOptions base(
        true, true, true, false, sampleAndroid(), CustomPushOptionsForIOS());
    EXPECT_EQ(base,
        ServerPushNotificationOptions(
            true, true, true, false, sampleAndroid(), CustomPushOptionsForIOS()));
    EXPECT_NE(base,
        ServerPushNotificationOptions(
            true, true, true, true, sampleAndroid(), CustomPushOptionsForIOS()));
    EXPECT_NE(base,
        ServerPushNotificationOptions(
            true, true, true, false, CustomPushOptionsForAndroid(), CustomPushOptionsForIOS()));
    EXPECT_TRUE(CustomPushOptionsForIOS() == CustomPushOptionsForIOS());
    EXPECT_FALSE(CustomPushOptionsForIOS() != CustomPushOptionsForIOS());
    EXPECT_NE(CustomPushOptionsForAndroid(),
        CustomPushOptionsForAndroid(
            QString(), QString(), QString(), QString(), QString(), QString(), QString()));
}

TEST(CustomPushOptionsForAndroidTest, ByteForm)
{
    test_support::LogCapture log;
    EXPECT_EQ(CustomPushOptionsForAndroid().toByteArray(), QByteArray());
    EXPECT_TRUE(CustomPushOptionsForAndroid::fromByteArray(QByteArray()).isNull());
    EXPECT_TRUE(log.texts().isEmpty());
    EXPECT_EQ(sampleAndroid().toByteArray(), sampleAndroidBytes());
    EXPECT_EQ(CustomPushOptionsForAndroid::fromByteArray(sampleAndroidBytes()), sampleAndroid());
    EXPECT_EQ(CustomPushOptionsForIOS().toByteArray(), QByteArray());
    EXPECT_EQ(CustomPushOptionsForIOS::fromByteArray(QByteArray::fromHex("ff")),
        CustomPushOptionsForIOS());
}

TEST(PushNotificationOptionsLogTest, KeysShowAsSizesOnly)
{
    const QString apiKey(39, QLatin1Char('K'));
    const CustomPushOptionsForAndroid android(QStringLiteral("project-1"), QStringLiteral("app-1"),
        apiKey, QStringLiteral("key-id-1"), QStringLiteral("private-key-secret"),
        QStringLiteral("sa@example.com"), QStringLiteral("https://t"));
    const QString androidText = android.toString();
    EXPECT_EQ(androidText,
        QStringLiteral(
            "QString CustomPushOptionsForAndroid[m_projectId=project-1, m_applicationId=app-1, "
            "m_apiKey.size()=39, m_privateKeyId=key-id-1, m_privateKey.size()=18, "
            "m_clientEmail=sa@example.com, m_tokenUri=https://t]"));
    EXPECT_EQ(CustomPushOptionsForAndroid().toString(),
        QStringLiteral("QString CustomPushOptionsForAndroid[Null]"));
    EXPECT_EQ(
        CustomPushOptionsForIOS().toString(), QStringLiteral("QString CustomPushOptionsForIOS[]"));

    const ServerPushNotificationOptions options(
        true, false, true, false, android, CustomPushOptionsForIOS());
    const QString optionsText = options.toString();
    EXPECT_EQ(optionsText,
        QStringLiteral(
            "QString ServerPushNotificationOptions[m_isPushNotificationsEnabledForAndroid=true, "
            "m_isPushNotificationsEnabledForIOS=false, m_isUseCustomPushOptionsForAndroid=true, "
            "m_isUseCustomPushOptionsForIOS=false, m_customPushOptionsForAndroid=")
            + androidText
            + QStringLiteral(", m_customPushOptionsForIOS=QString CustomPushOptionsForIOS[]]"));
    const QString firebaseText = options.toFirebaseOptions().toString();
    EXPECT_EQ(firebaseText,
        QStringLiteral("QString FirebaseOptions[m_projectId=project-1, m_applicationId=app-1, "
                       "m_apiKey.size()=39]"));

    for (const QString& text : { androidText, optionsText, firebaseText }) {
        EXPECT_FALSE(text.contains(apiKey)) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("private-key-secret"))) << text.toStdString();
    }
}

TEST(UserPushNotificationOptionsTest, DefaultAndByteForm)
{
    const UserPushNotificationOptions defaults;
    EXPECT_TRUE(defaults.isPushNotificationsEnabled());
    EXPECT_EQ(defaults.presenceStatusesWithPushEnabled(), FlatSet<qint8>({ 2, 3, 5, 6, 7 }));
    EXPECT_EQ(defaults.toByteArray(), boolElement(true) + int8ListElement({ 2, 3, 5, 6, 7 }));
    EXPECT_EQ(defaults.toString(),
        QStringLiteral("QString UserPushNotificationOptions[m_isPushNotificationsEnabled=true, "
                       "m_presenceStatusesWithPushEnabled={2,3,5,6,7}]"));

    test_support::LogCapture log;
    EXPECT_EQ(UserPushNotificationOptions::fromByteArray(QByteArray()), defaults);
    EXPECT_TRUE(log.texts().isEmpty());

    const UserPushNotificationOptions read = UserPushNotificationOptions::fromByteArray(
        boolElement(false) + int8ListElement({ 7, 2, 7 }));
    EXPECT_EQ(read, UserPushNotificationOptions(false, FlatSet<qint8>({ 2, 7 })));
    EXPECT_NE(read, UserPushNotificationOptions(true, FlatSet<qint8>({ 2, 7 })));
    // Numbers that name no presence status are kept.
    const UserPushNotificationOptions odd(true, FlatSet<qint8>({ 100, -3 }));
    EXPECT_EQ(UserPushNotificationOptions::fromByteArray(odd.toByteArray()), odd);
}

TEST(UserPushNotificationOptionsTest, UnreadableBytesGiveTheDefault)
{
    struct Case
    {
        QByteArray bytes;
        const char* error;
    };
    const Case cases[] = {
        { boolElement(false), "Cannot read QList<qint8> by index 1" },
        { int8Element(0) + int8ListElement({ 1 }), "Cannot read bool by index 0" },
        { QByteArray::fromHex("ff"), "Cannot create ArgList from QByteArray" },
    };
    for (const Case& c : cases) {
        test_support::LogCapture log;
        EXPECT_EQ(
            UserPushNotificationOptions::fromByteArray(c.bytes), UserPushNotificationOptions())
            << c.error;
        EXPECT_EQ(log.criticalCount(QString::fromLatin1(c.error)), 1) << c.error;
    }
}
