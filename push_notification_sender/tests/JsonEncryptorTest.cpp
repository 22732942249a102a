#include "push_notification_sender/src/impl/JsonEncryptor.h"

#include "push_notification_sender/tests/PushClientBench.h"
#include "test_support/src/LogCapture.h"

#include <QJsonArray>

using namespace push_client_test;
using push_notification_sender_impl::JsonEncryptor;

namespace {

QJsonObject sampleObject()
{
    return QJsonObject { { QStringLiteral("type"), QStringLiteral("2") },
        { QStringLiteral("title"), QStringLiteral("Zoë Ünicode") },
        { QStringLiteral("body"), QStringLiteral("line one\nline \"two\" – 🙂") },
        { QStringLiteral("roomId"), QStringLiteral("12") },
        { QStringLiteral("list"), QJsonArray { 1, 2, 3 } } };
}

TEST(JsonEncryptorTest, EachTextHasAFreshIvAndDecryptsToTheCompactJson)
{
    const QJsonObject object = sampleObject();
    const QByteArray expected = compact(object);
    const JsonEncryptor encryptor(k_payloadKey);
    const QString first = encryptor.encryptPayload(object);
    const QString second = JsonEncryptor::encryptPayload(object, k_payloadKey);

    EXPECT_NE(first, second);
    for (const QString& text : { first, second }) {
        // Standard Base64: no line breaks, padding as needed, and it decodes strictly.
        const auto decoded = QByteArray::fromBase64Encoding(
            text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        ASSERT_TRUE(decoded) << text.toStdString();
        EXPECT_FALSE(text.contains(QLatin1Char('\n')));
        EXPECT_EQ(decoded.decoded.size(), 16 + expected.size());
        EXPECT_EQ(decryptWithPython(text, k_payloadKey), expected);
    }
    EXPECT_NE(QByteArray::fromBase64(first.toLatin1()).left(16),
        QByteArray::fromBase64(second.toLatin1()).left(16));
}

TEST(JsonEncryptorTest, AKeyOfAnotherSizeGivesTheEmptyText)
{
    for (const int size : { 0, 16, 31, 33 }) {
        SCOPED_TRACE(size);
        test_support::LogCapture log;
        EXPECT_EQ(JsonEncryptor::encryptPayload(
                      sampleObject(), k_payloadKey.left(size).leftJustified(size, 'k')),
            QString());
        EXPECT_EQ(log.criticalCount(QStringLiteral("Invalid crypt key size.")), 1)
            << log.texts().join('\n').toStdString();
    }
}

} // namespace
