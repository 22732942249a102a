#include "push_notification_sender/src/PushDeliveryContext.h"

#include <gtest/gtest.h>

namespace {

TEST(PushDeliveryContextTest, LogFormShowsTokensAndKeyBySizeOnly)
{
    const QString deviceToken = QStringLiteral("a1b2c3d4e5f60718");
    const QString voIpToken = QStringLiteral("ffee");
    const QByteArray key(32, 'k');
    const PushDeliveryContext context(QByteArrayLiteral("srv"), 42, ClientType(ClientType::iOS),
        deviceToken, voIpToken, true, key);

    const QString text = context.toString();
    EXPECT_FALSE(text.contains(deviceToken));
    EXPECT_FALSE(text.contains(voIpToken));
    EXPECT_FALSE(text.contains(QString::fromLatin1(key)));
    for (const QString& expected :
        { QStringLiteral("PushDeliveryContext"), QStringLiteral("m_recipientUserId"),
            QStringLiteral("42"), QStringLiteral("m_clientType.name()"),
            QStringLiteral("m_clientDeviceToken.size()"), QStringLiteral("16"),
            QStringLiteral("m_voIpDeviceToken.size()"), QStringLiteral("m_useProductionApns"),
            QStringLiteral("m_encryptionKey.size()"), QStringLiteral("32") }) {
        EXPECT_TRUE(text.contains(expected))
            << expected.toStdString() << " in " << text.toStdString();
    }
}

} // namespace
