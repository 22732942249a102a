/*
 * Checks loading, copying and measuring of private keys, and the text made from OpenSSL's error
 * queue. Keys arrive as PEM text or through a file, and primeSize then serves as a quick sign of
 * which key an object holds: 32, 48 or 66 for the curves used, 0 for RSA or no key. The failure
 * tests load a good key first, so that they can show it survives a later bad load.
 */
#include "push_token_provider/src/impl/PrivateKey.h"
#include "push_token_provider/src/impl/OpenSslError.h"
#include "push_token_provider/tests/TestKeys.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"
#include "test_support/src/TempDir.h"
#include "test_support/src/TestNames.h"

#include <QFile>

#include <openssl/err.h>
#include <openssl/pemerr.h>

#include <gtest/gtest.h>

namespace {

using push_token_provider_impl::OpenSslError;
using push_token_provider_impl::PrivateKey;
using test_support::LogCapture;

struct PrimeSizeCase
{
    const char* name;
    const char* curve; // null for the RSA key
    int primeSize;
};

// The size is the field width in bytes, rounded up: 521 bits need 66 bytes, because 65 hold just
// 520.
const PrimeSizeCase kPrimeSizeCases[] = {
    { "P-256", "P-256", 32 },
    { "P-384", "P-384", 48 },
    { "P-521", "P-521", 66 },
    { "secp256k1", "secp256k1", 32 },
    { "RSA", nullptr, 0 },
};

class PrivateKeyPrimeSizeTest : public testing::TestWithParam<PrimeSizeCase>
{
};

// For the RSA key, 0 comes with one warning; a curve key must not log that warning.
TEST_P(PrivateKeyPrimeSizeTest, IsTheFieldSizeOfEcKeysOnly)
{
    const PrimeSizeCase& row = GetParam();
    const QByteArray pem = row.curve ? push_token_provider_test::generateEcKey(row.curve).privatePem
                                     : push_token_provider_test::rsaKey().privatePem;
    PrivateKey key;
    ASSERT_TRUE(key.loadFromString(QString::fromLatin1(pem)));
    LogCapture capture;
    EXPECT_EQ(key.primeSize(), row.primeSize);
    EXPECT_EQ(capture.count(QtWarningMsg, QStringLiteral("Key is not an Elliptic Curve key.\n  ")),
        row.curve ? 0 : 1)
        << capture.texts().join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Keys, PrivateKeyPrimeSizeTest, testing::ValuesIn(kPrimeSizeCases), test_support::CaseName());

// An object without a key answers primeSize as an RSA key does: 0 and one warning, without a
// crash.
TEST(PrivateKey, EmptyKeyHoldsNothing)
{
    const PrivateKey key;
    EXPECT_FALSE(key.isLoaded());
    EXPECT_EQ(key.pkey(), nullptr);
    LogCapture capture;
    EXPECT_EQ(key.primeSize(), 0);
    EXPECT_EQ(capture.count(QtWarningMsg, QStringLiteral("Key is not an Elliptic Curve key.")), 1);
}

// Each bad text is loaded over a good P-384 key. The load must report failure, keep the same key
// object and log one critical message that holds nothing of the input.
TEST(PrivateKey, FailedLoadKeepsTheKeyAndNeverLogsTheText)
{
    const QByteArray good = push_token_provider_test::generateEcKey("P-384").privatePem;
    const QByteArray encrypted = push_token_provider_test::encryptedRsaKeyPem("pass phrase");
    ASSERT_TRUE(encrypted.contains("ENCRYPTED PRIVATE KEY"));
    const QByteArray rsa = push_token_provider_test::rsaKey().privatePem;
    // A line from the middle of a real key, which would show if the input were logged.
    const QByteArray secretLine = rsa.split('\n').at(5);
    ASSERT_GE(secretLine.size(), 32);
    // Index 0 is the BEGIN line, so index 1 is the first line of the Base64 body.
    const QByteArray firstLine = rsa.split('\n').at(1);
    struct Row
    {
        const char* name;
        QByteArray pem;
    };
    // The damaged key keeps its length and stays valid Base64, since "A" stands for six zero bits.
    // Its PEM frame is therefore intact and the fault lies in the decoded DER.
    const Row rows[] = {
        { "empty text", QByteArray() },
        { "no PEM at all", QByteArray("not a key") },
        { "a truncated key", rsa.left(rsa.size() / 2) },
        { "a public key", push_token_provider_test::rsaKey().publicPem },
        // Loading must refuse it at once instead of asking for the pass phrase.
        { "an encrypted key", encrypted },
        // The first body line holds the key's outer DER header.
        { "a damaged header",
            QByteArray(rsa).replace(firstLine, QByteArray(firstLine.size(), 'A')) },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PrivateKey key;
        ASSERT_TRUE(key.loadFromString(QString::fromLatin1(good)));
        EVP_PKEY* before = key.pkey();

        LogCapture capture;
        EXPECT_FALSE(key.loadFromString(QString::fromLatin1(row.pem)));
        // The same pointer shows that the old key was kept, not released and rebuilt.
        EXPECT_EQ(key.pkey(), before);
        EXPECT_EQ(key.primeSize(), 48);
        EXPECT_EQ(
            capture.criticalCount(QStringLiteral("PEM_read_bio_PrivateKey failed.\n  error:")), 1)
            << capture.texts().join('\n').toStdString();
        for (const QString& text : capture.texts())
            EXPECT_FALSE(text.toLatin1().contains(secretLine.left(16))) << text.toStdString();
    }
}

// A copy shares the underlying EVP_PKEY. Loading into the copy gives it a new one and must not
// alter the key that the first object uses.
TEST(PrivateKey, CopiesShareOneKeyAndLoadsReplaceIt)
{
    PrivateKey first;
    ASSERT_TRUE(first.loadFromString(
        QString::fromLatin1(push_token_provider_test::generateEcKey("P-256").privatePem)));
    PrivateKey copy = first;
    EXPECT_TRUE(copy.isLoaded());
    EXPECT_EQ(copy.pkey(), first.pkey());

    ASSERT_TRUE(
        copy.loadFromString(QString::fromLatin1(push_token_provider_test::rsaKey().privatePem)));
    EXPECT_NE(copy.pkey(), first.pkey());
    EXPECT_EQ(first.primeSize(), 32); // the first value still holds its own key
    LogCapture capture;
    EXPECT_EQ(copy.primeSize(), 0);
}

TEST(PrivateKey, LoadsFromFile)
{
    test_support::TempDir dir;
    const QString path = dir.filePath(QStringLiteral("key.pem"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(push_token_provider_test::generateEcKey("P-521").privatePem);
    // Closing flushes the buffered text, so the load below reads the complete key.
    file.close();

    PrivateKey key;
    EXPECT_TRUE(key.loadFromFile(path));
    EXPECT_EQ(key.primeSize(), 66);

    const QString missing = dir.filePath(QStringLiteral("missing.pem"));
    LogCapture capture;
    // A missing file fails with a warning that names the path, and the P-521 key loaded before
    // stays in place.
    EXPECT_FALSE(key.loadFromFile(missing));
    EXPECT_EQ(key.primeSize(), 66);
    EXPECT_EQ(
        capture.count(QtWarningMsg,
            QStringLiteral("Can't read private key from file '") + missing + QStringLiteral("'. ")),
        1)
        << capture.texts().join('\n').toStdString();
}

// OpenSSL keeps a first-in, first-out error queue per thread. One formatted message takes one
// entry, so the second error has to remain for the next call.
TEST(OpenSslError, TakesTheEarliestQueuedErrorOnly)
{
    // Errors left by earlier calls would come out first and be reported in place of the ones
    // raised here.
    ERR_clear_error();
    ERR_raise(ERR_LIB_PEM, PEM_R_NO_START_LINE);
    ERR_raise(ERR_LIB_PEM, PEM_R_BAD_PASSWORD_READ);
    const unsigned long second = ERR_peek_last_error();

    const QString text = OpenSslError::formatErrorString(QStringLiteral("Something failed."));
    EXPECT_TRUE(text.startsWith(QStringLiteral("Something failed.\n  error:")))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("no start line"))) << text.toStdString();
    EXPECT_EQ(ERR_peek_error(), second);
    EXPECT_TRUE(OpenSslError::errorString().endsWith(QStringLiteral("bad password read")));
    EXPECT_EQ(ERR_peek_error(), 0u);
}

} // namespace
