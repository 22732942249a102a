#include "model/permissions_options/src/ServerProperty.h"
#include "model/permissions_options/src/DirectoryServerOptions.h"
#include "model/permissions_options/src/GlobalPermissions.h"
#include "model/permissions_options/src/RoomPermissions.h"
#include "model/permissions_options/src/SelfSignedSslCertificateOptions.h"
#include "model/permissions_options/src/ServerPropertyType.h"
#include "model/permissions_options/src/ServerPushNotificationOptions.h"
#include "model/permissions_options/src/SmtpServerOptions.h"
#include "model/permissions_options/src/UserSelfRegistrationOptions.h"
#include "model/permissions_options/src/WebApiAccessTokens.h"
#include "model/permissions_options/src/WebClientOptions.h"
#include "model/permissions_options/tests/PermissionsTestUtil.h"

#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"

#include <gtest/gtest.h>

#include <QDebug>
#include <QStringList>

using namespace permissions_test;

namespace {

QByteArray roomPermissionsOfState(qint8 state) { return uniformInt8Map(25, state); }

} // namespace

TEST(ServerPropertyTypeTest, NamesAndNumbers)
{
    const struct
    {
        int number;
        const char* name;
    } table[] = { { 0, "Undefined" }, { 1, "BasicGlobalPermissions" }, { 2, "WebApiAccessTokens" },
        { 3, "BasicPublicRoomPermissions" }, { 4, "BasicPrivateRoomPermissions" },
        { 7, "ServerPushNotificationOptions" }, { 8, "DirectoryServerOptions" },
        { 9, "SmtpServerOptions" }, { 10, "UserSelfRegistrationOptions" }, { 11, "ServerId" },
        { 12, "SelfSignedSslCertificateOptions" }, { 13, "WebClientOptions" } };
    test_support::LogCapture log;
    for (const auto& row : table) {
        const ServerPropertyType type = ServerPropertyType::fromInt(row.number);
        EXPECT_EQ(int(type.value()), row.number);
        EXPECT_EQ(type.name(), QString::fromLatin1(row.name));
    }
    EXPECT_TRUE(log.texts().isEmpty());
}

TEST(ServerPropertyTypeTest, NumbersOutsideTheTable)
{
    for (const int number : { 5, 6, 14, -1 }) {
        test_support::LogCapture log;
        EXPECT_EQ(
            ServerPropertyType::fromInt(number), ServerPropertyType(ServerPropertyType::Undefined));
        EXPECT_EQ(log.criticalCount(QStringLiteral("Unexpected value: %1").arg(number)), 1);
    }
    test_support::LogCapture log;
    EXPECT_EQ(
        ServerPropertyType(static_cast<ServerPropertyType::Value>(6)).name(), QStringLiteral("6"));
    EXPECT_EQ(log.criticalCount(QStringLiteral("Unexpected m_value: 6")), 1);
}

TEST(ServerPropertyTest, NullProperty)
{
    const ServerProperty null;
    EXPECT_TRUE(null.isNull());
    EXPECT_EQ(null.type(), ServerPropertyType(ServerPropertyType::Undefined));
    EXPECT_TRUE(null.data().isEmpty());
    EXPECT_EQ(null.toBasicGlobalPermissions(), GlobalPermissions::allGranted());
    EXPECT_EQ(null.toBasicPublicRoomPermissions(), RoomPermissions::allGranted());
    EXPECT_EQ(null.toBasicPrivateRoomPermissions(), RoomPermissions::allGranted());
    EXPECT_EQ(null.toSmtpServerOptions(), SmtpServerOptions());
    EXPECT_TRUE(null.toServerId().isEmpty());
    EXPECT_EQ(null.toString(), QStringLiteral("QString ServerProperty[Null]"));

    const ServerProperty undefined(ServerPropertyType::Undefined, QByteArray());
    EXPECT_FALSE(undefined.isNull());
    EXPECT_NE(undefined, null);
    EXPECT_EQ(undefined.toString(),
        QStringLiteral(
            "QString ServerProperty[m_type=Undefined, m_type.name()=Undefined, m_data.size()=0]"));
}

TEST(ServerPropertyTest, BasicPermissionsResolveAgainstAllGranted)
{
    EXPECT_EQ(ServerProperty::fromBasicGlobalPermissions(GlobalPermissions::allDenied())
                  .toBasicGlobalPermissions(),
        GlobalPermissions::allDenied());
    EXPECT_EQ(
        ServerProperty::fromBasicGlobalPermissions(GlobalPermissions()).toBasicGlobalPermissions(),
        GlobalPermissions::allGranted());
    EXPECT_EQ(ServerProperty::fromBasicGlobalPermissions(GlobalPermissions(D, I, I, I, I, I, D))
                  .toBasicGlobalPermissions(),
        GlobalPermissions(D, G, G, G, G, G, D));
    EXPECT_EQ(ServerProperty::fromBasicPublicRoomPermissions(RoomPermissions::allDenied())
                  .toBasicPublicRoomPermissions(),
        RoomPermissions::allDenied());
    EXPECT_EQ(ServerProperty::fromBasicPrivateRoomPermissions(RoomPermissions::allDenied())
                  .toBasicPrivateRoomPermissions(),
        RoomPermissions::allDenied());
    // Each room conversion reads its own type only.
    EXPECT_EQ(ServerProperty::fromBasicPrivateRoomPermissions(RoomPermissions::allDenied())
                  .toBasicPublicRoomPermissions(),
        RoomPermissions::allGranted());

    test_support::LogCapture log;
    for (const ServerPropertyType::Value type : { ServerPropertyType::BasicGlobalPermissions,
             ServerPropertyType::BasicPublicRoomPermissions,
             ServerPropertyType::BasicPrivateRoomPermissions }) {
        const ServerProperty empty(type, QByteArray());
        EXPECT_EQ(empty.toBasicGlobalPermissions(), GlobalPermissions::allGranted());
        EXPECT_EQ(empty.toBasicPublicRoomPermissions(), RoomPermissions::allGranted());
        EXPECT_EQ(empty.toBasicPrivateRoomPermissions(), RoomPermissions::allGranted());
    }
    EXPECT_TRUE(log.texts().isEmpty());

    const ServerProperty smtp
        = ServerProperty::fromSmtpServerOptions(SmtpServerOptions::defaultValue());
    EXPECT_EQ(smtp.toBasicGlobalPermissions(), GlobalPermissions::allGranted());
    EXPECT_EQ(smtp.toWebClientOptions(), WebClientOptions());
    EXPECT_TRUE(smtp.toWebClientOptions().isNull());
}

TEST(ServerPropertyTest, ConversionsRoundTrip)
{
    WebApiAccessTokens tokens;
    tokens.insert(WebApiAccessToken(5, -1, QByteArray(20, 'h')));
    const SelfSignedSslCertificateOptions certificate(QByteArray("cert"), QByteArray("key"));

    const ServerProperty tokenProperty = ServerProperty::fromWebApiAccessTokens(tokens);
    EXPECT_EQ(tokenProperty.type(), ServerPropertyType(ServerPropertyType::WebApiAccessTokens));
    EXPECT_EQ(tokenProperty.data(), tokens.toByteArray());
    EXPECT_EQ(tokenProperty.toWebApiAccessTokens().userIdByTokenDataHash(QByteArray(20, 'h')), 5);

    const ServerPushNotificationOptions& push = ServerPushNotificationOptions::defaultValue();
    EXPECT_EQ(
        ServerProperty::fromServerPushNotificationOptions(push).toServerPushNotificationOptions(),
        push);
    EXPECT_EQ(ServerProperty::fromDirectoryServerOptions(DirectoryServerOptions::defaultValue())
                  .toDirectoryServerOptions(),
        DirectoryServerOptions::defaultValue());
    EXPECT_EQ(ServerProperty::fromSmtpServerOptions(SmtpServerOptions::defaultValue())
                  .toSmtpServerOptions(),
        SmtpServerOptions::defaultValue());
    EXPECT_EQ(
        ServerProperty::fromUserSelfRegistrationOptions(UserSelfRegistrationOptions(true, false))
            .toUserSelfRegistrationOptions(),
        UserSelfRegistrationOptions(true, false));
    EXPECT_EQ(ServerProperty::fromServerId(QByteArray("\x01\x02", 2)).toServerId(),
        QByteArray("\x01\x02", 2));
    EXPECT_EQ(ServerProperty::fromSelfSignedSslCertificateOptions(certificate)
                  .toSelfSignedSslCertificateOptions()
                  .privateKeyInPem(),
        QByteArray("key"));
    EXPECT_EQ(
        ServerProperty::fromWebClientOptions(WebClientOptions(false, true)).toWebClientOptions(),
        WebClientOptions(false, true));

    // A null record still gives a non-null property.
    const ServerProperty nullWebClient = ServerProperty::fromWebClientOptions(WebClientOptions());
    EXPECT_FALSE(nullWebClient.isNull());
    EXPECT_TRUE(nullWebClient.data().isEmpty());
    EXPECT_TRUE(nullWebClient.toWebClientOptions().isNull());
}

TEST(ServerPropertyTest, ConversionsOfAnotherTypeGiveTheNullRecordSilently)
{
    test_support::LogCapture log;
    const ServerProperty id = ServerProperty::fromServerId(QByteArray("id"));
    EXPECT_TRUE(id.toWebApiAccessTokens().toByteArray().isEmpty());
    EXPECT_TRUE(id.toServerPushNotificationOptions().isNull());
    EXPECT_TRUE(id.toDirectoryServerOptions().isNull());
    EXPECT_TRUE(id.toSmtpServerOptions().isNull());
    EXPECT_TRUE(id.toUserSelfRegistrationOptions().isNull());
    EXPECT_TRUE(id.toSelfSignedSslCertificateOptions().isNull());
    EXPECT_TRUE(id.toWebClientOptions().isNull());
    EXPECT_TRUE(ServerProperty::fromWebClientOptions(WebClientOptions::defaultValue())
                    .toServerId()
                    .isEmpty());
    EXPECT_TRUE(log.texts().isEmpty());
}

TEST(ServerPropertyTest, FromTypeAndDataRewritesTheCurrentForm)
{
    test_support::LogCapture log;
    // Older two-Bool global permissions come back as the seven-key map.
    const ServerProperty global = ServerProperty::fromTypeAndData(
        ServerPropertyType::BasicGlobalPermissions, boolElement(true) + boolElement(false));
    EXPECT_EQ(global.type(), ServerPropertyType(ServerPropertyType::BasicGlobalPermissions));
    EXPECT_EQ(global.data(),
        int8MapEntry(1, 1) + int8MapEntry(2, 0) + int8MapEntry(3, 1) + int8MapEntry(4, 1)
            + int8MapEntry(5, 1) + int8MapEntry(6, 1) + int8MapEntry(7, 1));

    const QByteArray id("\x00\xff id", 5);
    EXPECT_EQ(ServerProperty::fromTypeAndData(ServerPropertyType::ServerId, id),
        ServerProperty::fromServerId(id));
    EXPECT_EQ(ServerProperty::fromTypeAndData(ServerPropertyType::ServerId, id).data(), id);
    EXPECT_EQ(ServerProperty::fromTypeAndData(ServerPropertyType::Undefined, id), ServerProperty());
    EXPECT_EQ(ServerProperty::fromTypeAndData(ServerPropertyType::WebClientOptions,
                  boolElement(true) + boolElement(false) + boolElement(true)),
        ServerProperty::fromWebClientOptions(WebClientOptions(true, false)));
    EXPECT_EQ(ServerProperty::fromTypeAndData(
                  ServerPropertyType::ServerPushNotificationOptions, boolElement(false))
                  .toServerPushNotificationOptions(),
        ServerPushNotificationOptions(
            false, false, false, false, CustomPushOptionsForAndroid(), CustomPushOptionsForIOS()));
    EXPECT_TRUE(log.texts().isEmpty());
}

TEST(ServerPropertyTest, FromTypeAndDataWithUnreadableData)
{
    {
        test_support::LogCapture log;
        const ServerProperty property = ServerProperty::fromTypeAndData(
            ServerPropertyType::BasicPublicRoomPermissions, QByteArray::fromHex("ff"));
        EXPECT_EQ(log.criticalCount(QStringLiteral("ArgMap::fromByteArray failed")), 1);
        EXPECT_EQ(
            property.type(), ServerPropertyType(ServerPropertyType::BasicPublicRoomPermissions));
        EXPECT_EQ(property.data(), roomPermissionsOfState(2));
        EXPECT_EQ(property.toBasicPublicRoomPermissions(), RoomPermissions::allGranted());
    }
    {
        test_support::LogCapture log;
        const ServerProperty property
            = ServerProperty::fromTypeAndData(ServerPropertyType::SmtpServerOptions, QByteArray());
        EXPECT_EQ(log.criticalCount(QStringLiteral("Cannot read QString by index 0")), 1);
        EXPECT_EQ(property.data(), SmtpServerOptions().toByteArray());
    }
    {
        test_support::LogCapture log;
        const ServerProperty property = ServerProperty::fromTypeAndData(
            static_cast<ServerPropertyType::Value>(6), QByteArray("x"));
        EXPECT_EQ(property, ServerProperty());
        EXPECT_EQ(log.criticalCount(QStringLiteral("Unhandled: \"6\"")), 1);
    }
}

TEST(ServerPropertyTest, Equality)
{
    EXPECT_EQ(ServerProperty::fromWebClientOptions(WebClientOptions(true, true)),
        ServerProperty::fromWebClientOptions(WebClientOptions(true, true)));
    EXPECT_NE(ServerProperty::fromWebClientOptions(WebClientOptions(true, true)),
        ServerProperty::fromWebClientOptions(WebClientOptions(true, false)));
    EXPECT_NE(ServerProperty(ServerPropertyType::ServerId, QByteArray("a")),
        ServerProperty(ServerPropertyType::WebClientOptions, QByteArray("a")));
}

TEST(ServerPropertyTest, LogForms)
{
    const QString prefix = QStringLiteral("QString ServerProperty[m_type=");
    EXPECT_EQ(ServerProperty::fromBasicGlobalPermissions(GlobalPermissions(D, I, I, I, I, I, I))
                  .toString(),
        prefix + QStringLiteral("BasicGlobalPermissions, toBasicGlobalPermissions()=")
            + GlobalPermissions(D, G, G, G, G, G, G).toString() + QLatin1Char(']'));
    EXPECT_EQ(ServerProperty::fromBasicPrivateRoomPermissions(RoomPermissions()).toString(),
        prefix + QStringLiteral("BasicPrivateRoomPermissions, toBasicPrivateRoomPermissions()=")
            + RoomPermissions::allGranted().toString() + QLatin1Char(']'));
    EXPECT_EQ(ServerProperty::fromServerId(QByteArray("\x00\xab", 2)).toString(),
        prefix + QStringLiteral("ServerId, toServerId()=00ab]"));
    EXPECT_EQ(ServerProperty::fromWebClientOptions(WebClientOptions(true, false)).toString(),
        prefix + QStringLiteral("WebClientOptions, toWebClientOptions()=")
            + WebClientOptions(true, false).toString() + QLatin1Char(']'));

    const SmtpServerOptions smtp(QStringLiteral("smtp.example.com"), 25, QStringLiteral("u"),
        QStringLiteral("smtp-secret"), QStringLiteral("a@example.com"), QString(), false, false);
    const DirectoryServerOptions directory(true, HostPort(QStringLiteral("ldap"), 636), true,
        QStringLiteral("cn=a"), QStringLiteral("ldap-secret"), QString(), QString(), true, 1000,
        DirectoryFieldMapping());
    ServerPushNotificationOptions push = ServerPushNotificationOptions::defaultValue();
    ServerPushNotificationOptions::setPrivateKeyInCustomPushOptionsForAndroid(
        QStringLiteral("push-secret"), &push);
    WebApiAccessTokens tokens;
    tokens.insert(WebApiAccessToken(1, -1, QByteArray("token-digest")));
    const QList<ServerProperty> secretHolders = { ServerProperty::fromSmtpServerOptions(smtp),
        ServerProperty::fromDirectoryServerOptions(directory),
        ServerProperty::fromServerPushNotificationOptions(push),
        ServerProperty::fromWebApiAccessTokens(tokens),
        ServerProperty::fromSelfSignedSslCertificateOptions(
            SelfSignedSslCertificateOptions(QByteArray("cert-body"), QByteArray("key-secret"))) };
    const QStringList secrets = { QStringLiteral("smtp-secret"), QStringLiteral("ldap-secret"),
        QStringLiteral("push-secret"), QStringLiteral("token-digest"),
        QString::fromLatin1(QByteArray("token-digest").toHex()), QStringLiteral("key-secret"),
        QString::fromLatin1(QByteArray("key-secret").toHex()) };
    EXPECT_EQ(secretHolders[0].toString(),
        prefix + QStringLiteral("SmtpServerOptions, toSmtpServerOptions()=") + smtp.toString()
            + QLatin1Char(']'));
    EXPECT_EQ(secretHolders[3].toString(),
        prefix + QStringLiteral("WebApiAccessTokens, toWebApiAccessTokens()=") + tokens.toString()
            + QLatin1Char(']'));
    test_support::LogCapture log;
    for (const ServerProperty& property : secretHolders)
        qInfo().noquote() << property.toString();
    ASSERT_EQ(log.texts().size(), secretHolders.size());
    for (const QString& line : log.texts()) {
        for (const QString& secret : secrets)
            EXPECT_FALSE(line.contains(secret)) << line.toStdString();
    }
}
