/*
 * Checks the stored properties of a user session and the snapshot that wraps them with a session
 * id, a user id and an access time. The properties are written as a map of six keys. Reading
 * treats three inputs differently: a map without a client type gives Unknown and logs, bytes that
 * are no map give the defaults silently, and empty bytes count as an empty map and therefore log.
 * The last test makes sure that the log text shows the key and the session id by size alone.
 */
#include "model/users_rooms/src/UserSessionSnapshot.h"
#include "serialization/src/ArgMap.h"

#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"

#include <gtest/gtest.h>

namespace {

// The key is a parameter so that a test can vary it alone, or search for a known key in the log
// text.
UserSessionSnapshotProperties fullProperties(const QByteArray& key)
{
    return UserSessionSnapshotProperties(ClientType::Android, QStringLiteral("device-token"),
        QStringLiteral("voip-token"), key, true,
        UserPushNotificationOptions(false, FlatSet<qint8> { 2, 7 }));
}

} // namespace

TEST(UserSessionSnapshotPropertiesTest, RoundTrip)
{
    const UserSessionSnapshotProperties p = fullProperties(QByteArray(32, '\x5a'));
    test_support::LogCapture log;
    EXPECT_EQ(UserSessionSnapshotProperties::fromByteArray(p.toByteArray()), p);
    EXPECT_EQ(log.texts().size(), 0);

    ArgMap map;
    ASSERT_TRUE(ArgMap::fromByteArray(UserSessionSnapshotProperties().toByteArray(), &map));
    EXPECT_EQ(map.size(), 6);
    // The fallback -1 shows that the 0 was really stored under key 1 and is not the result of a
    // missing entry.
    EXPECT_EQ(map.getInt8(1, -1), 0);
    // The encryption key takes part in the comparison, although the log text gives only its size.
    EXPECT_NE(fullProperties(QByteArray("a")), fullProperties(QByteArray("b")));
}

TEST(UserSessionSnapshotPropertiesTest, ReadsKeyOneOnly)
{
    // ArgMap {1: Int8 5}: key element 04 0100, value element 18 <len 2> 02 05.
    const QByteArray bytes = QByteArray::fromHex("040100"
                                                 "1802000000"
                                                 "0205");
    test_support::LogCapture log;
    // The input is written by hand, so this checks the reader without help from the writer. The
    // five absent keys take their defaults without a message.
    const UserSessionSnapshotProperties p = UserSessionSnapshotProperties::fromByteArray(bytes);
    EXPECT_EQ(p.clientType(), ClientType(ClientType::iOS));
    EXPECT_TRUE(p.clientDeviceToken().isEmpty());
    EXPECT_TRUE(p.voIpDeviceToken().isEmpty());
    EXPECT_TRUE(p.pushNotificationEncryptionKey().isEmpty());
    EXPECT_FALSE(p.isUseProductionAPNs());
    EXPECT_EQ(p.userPushNotificationOptions(), UserPushNotificationOptions());
    EXPECT_EQ(log.texts().size(), 0);
}

TEST(UserSessionSnapshotPropertiesTest, MissingClientTypeLogsOnceAndInvalidBytesStaySilent)
{
    ArgMap withoutKeyOne;
    withoutKeyOne.insertString(2, QStringLiteral("token"));
    test_support::LogCapture log;
    const UserSessionSnapshotProperties p
        = UserSessionSnapshotProperties::fromByteArray(withoutKeyOne.toByteArray());
    EXPECT_EQ(p.clientType(), ClientType(ClientType::Unknown));
    EXPECT_EQ(p.clientDeviceToken(), QStringLiteral("token"));
    // A missing key 1 reads as -1, which is no valid client type. The conversion turns it into
    // Unknown and logs the number, and the token under key 2 is still read.
    EXPECT_EQ(log.criticalCount(QStringLiteral("Unexpected intValue: -1")), 1);
    EXPECT_EQ(log.texts().size(), 1);

    log.clear();
    // These bytes cannot be parsed as a map, so the defaults are returned before a client type is
    // converted and nothing is logged.
    EXPECT_EQ(UserSessionSnapshotProperties::fromByteArray(QByteArray::fromHex("01")),
        UserSessionSnapshotProperties());
    EXPECT_EQ(log.texts().size(), 0);

    EXPECT_EQ(UserSessionSnapshotProperties::fromByteArray(QByteArray()),
        UserSessionSnapshotProperties());
    // The result equals the defaults just as above, yet one message appears, because an empty map
    // goes through the client type conversion.
    EXPECT_EQ(log.criticalCount(QStringLiteral("Unexpected intValue:")), 1);
    EXPECT_EQ(log.texts().size(), 1);

    log.clear();
    ArgMap badNumber;
    badNumber.insertInt8(1, 42);
    EXPECT_EQ(UserSessionSnapshotProperties::fromByteArray(badNumber.toByteArray()).clientType(),
        ClientType(ClientType::Unknown));
    EXPECT_EQ(log.criticalCount(QStringLiteral("Unexpected intValue: 42")), 1);
}

TEST(UserSessionSnapshotTest, LogFormsHideSecrets)
{
    const QByteArray key
        = QByteArray::fromHex("00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff");
    const QByteArray sessionId
        = QByteArray::fromHex("fedcba98765432100123456789abcdeffedcba98765432100123456789abcdef");
    const UserSessionSnapshotProperties properties = fullProperties(key);
    const UserSessionSnapshot snapshot(sessionId, 42, properties, 1234);

    const QString propertiesText = properties.toString();
    // The client type is printed as its number, 4 for Android, not as a name. The two tokens
    // appear in full, the key as its size of 32 bytes.
    EXPECT_EQ(propertiesText,
        QStringLiteral("QString UserSessionSnapshotProperties[m_clientType=4, "
                       "m_clientDeviceToken=device-token, "
                       "m_voIpDeviceToken=voip-token, m_pushNotificationEncryptionKey.size()=32, "
                       "m_isUseProductionAPNs=true, m_userPushNotificationOptions=")
            + properties.userPushNotificationOptions().toString() + QLatin1Char(']'));

    const QString text = snapshot.toString();
    EXPECT_EQ(text,
        QStringLiteral(
            "QString UserSessionSnapshot[m_userSessionId.size()=32, m_userId=42, m_properties=")
            + propertiesText + QStringLiteral(", m_lastAccessedByClientUtcMillis=1234]"));
    // Each value is looked for in three forms: the full hex text, its first eight digits, which
    // are four bytes, and the raw bytes as Latin-1. Ignoring case also covers upper-case hex.
    for (const QByteArray& secret : { key, sessionId }) {
        EXPECT_FALSE(text.contains(QString::fromLatin1(secret.toHex()), Qt::CaseInsensitive));
        EXPECT_FALSE(
            text.contains(QString::fromLatin1(secret.toHex().left(8)), Qt::CaseInsensitive));
        EXPECT_FALSE(text.contains(QString::fromLatin1(secret)));
    }
    EXPECT_EQ(
        UserSessionSnapshot().toString(), QStringLiteral("QString UserSessionSnapshot[Null]"));
    EXPECT_TRUE(UserSessionSnapshot().isNull());
    // Hiding concerns the log text alone; the getters still return the complete values.
    EXPECT_EQ(snapshot.userSessionId(), sessionId);
    EXPECT_EQ(snapshot.properties(), properties);
}
