#include "qtaux_network/src/AesCrypt.h"

#include "test_support/src/Hex.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"
#include "test_support/src/TempDir.h"
#include "test_support/src/TestNames.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <ostream>

namespace {

using test_support::hex;

// NIST SP 800-38A, F.5.5 (CTR-AES256.Encrypt).
const QByteArray kNistKey
    = hex("603deb1015ca71be2b73aef0857d7781 1f352c073b6108d72d9810a30914dff4");
const QByteArray kNistCounter = hex("f0f1f2f3f4f5f6f7f8f9fafbfcfdfeff");
const QByteArray kNistPlaintext = hex("6bc1bee22e409f96e93d7e117393172a"
                                      "ae2d8a571e03ac9c9eb76fac45af8e51"
                                      "30c81c46a35ce411e5fbc1191a0a52ef"
                                      "f69f2445df4f9b17ad2b417be66c3710");
const QByteArray kNistCiphertext = hex("601ec313775789a5b7a7f504bbf3d228"
                                       "f443e3ca4d62b59aca84e990cacaf5c5"
                                       "2b0930daa23de94ce87017ba2d84988d"
                                       "dfc9c58db67aada613c2dd08457941a6");

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(data), data.size());
}

// Runs `openssl enc` over the file in one direction; the tool's output is the caller's to read.
void runOpensslEnc(const QString& direction, const QByteArray& key, const QByteArray& iv,
    const QString& in, const QString& out)
{
    const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
    ASSERT_FALSE(openssl.isEmpty()) << "openssl is not installed";
    QProcess process;
    process.start(openssl,
        { QStringLiteral("enc"), direction, QStringLiteral("-aes-256-ctr"), QStringLiteral("-K"),
            QString::fromLatin1(key.toHex()), QStringLiteral("-iv"),
            QString::fromLatin1(iv.toHex()), QStringLiteral("-in"), in, QStringLiteral("-out"),
            out });
    ASSERT_TRUE(process.waitForFinished(30000));
    ASSERT_EQ(process.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
}

TEST(AesCrypt, FixedParameters)
{
    AesCrypt crypt;
    EXPECT_EQ(crypt.keyLength(), 32);
    EXPECT_EQ(crypt.blockSize(), 1);
    EXPECT_TRUE(crypt.setPaddingEnabled(false));
    EXPECT_TRUE(crypt.setPaddingEnabled(true));
}

TEST(AesCrypt, DecryptsThePublishedTestVector)
{
    AesCrypt crypt;
    test_support::LogCapture log;
    EXPECT_EQ(crypt.decrypt(kNistCounter + kNistCiphertext, kNistKey), kNistPlaintext);
    // A partial last block is a plain stream cut short.
    EXPECT_EQ(
        crypt.decrypt(kNistCounter + kNistCiphertext.left(21), kNistKey), kNistPlaintext.left(21));
    // Padding has no effect in counter mode; the relay turns it off.
    ASSERT_TRUE(crypt.setPaddingEnabled(false));
    EXPECT_EQ(crypt.decrypt(kNistCounter + kNistCiphertext, kNistKey), kNistPlaintext);
    EXPECT_TRUE(log.texts(QtCriticalMsg).isEmpty()) << log.texts().join(u'\n').toStdString();
}

TEST(AesCrypt, EncryptsWithAFreshIvThatDecrypts)
{
    AesCrypt crypt;
    const QByteArray key = AesCrypt::generateCryptKey();
    ASSERT_EQ(key.size(), 32);
    EXPECT_NE(AesCrypt::generateCryptKey(), key);

    const QByteArray one = crypt.encrypt(QByteArray("x"), key);
    EXPECT_EQ(one.size(), 17);
    EXPECT_EQ(crypt.decrypt(one, key), QByteArray("x"));

    const QByteArray data = kNistPlaintext + "and a tail that is not a whole block";
    const QByteArray first = crypt.encrypt(data, key);
    const QByteArray second = crypt.encrypt(data, key);
    ASSERT_EQ(first.size(), data.size() + 16);
    EXPECT_NE(first.left(16), second.left(16));
    EXPECT_NE(first.mid(16), second.mid(16));
    EXPECT_EQ(crypt.decrypt(first, key), data);
    EXPECT_EQ(crypt.decrypt(second, key), data);

    // One object serves calls with different keys one after another.
    const QByteArray otherKey = AesCrypt::generateCryptKey();
    const QByteArray other = crypt.encrypt(data, otherKey);
    EXPECT_EQ(crypt.decrypt(other, otherKey), data);
    EXPECT_EQ(crypt.decrypt(first, key), data);
}

TEST(AesCrypt, WrongKeyOrAlteredDataGivesAlteredPlaintextSilently)
{
    AesCrypt crypt;
    const QByteArray key = AesCrypt::generateCryptKey();
    const QByteArray data("a short secret message");
    QByteArray encrypted = crypt.encrypt(data, key);
    test_support::LogCapture log;
    const QByteArray wrong = crypt.decrypt(encrypted, AesCrypt::generateCryptKey());
    EXPECT_EQ(wrong.size(), data.size());
    EXPECT_NE(wrong, data);
    encrypted[20] = char(encrypted[20] ^ 0x01);
    const QByteArray altered = crypt.decrypt(encrypted, key);
    ASSERT_EQ(altered.size(), data.size());
    EXPECT_EQ(altered[4], char(data[4] ^ 0x01));
    EXPECT_EQ(altered.left(4) + altered.mid(5), data.left(4) + data.mid(5));
    EXPECT_TRUE(log.texts().isEmpty());
}

TEST(AesCrypt, AgreesWithOpensslEnc)
{
    test_support::TempDir dir;
    AesCrypt crypt;
    const QByteArray key = AesCrypt::generateCryptKey();
    QByteArray data;
    for (int i = 0; i < 1000; ++i)
        data.append(char(i * 31 + 7));

    const QByteArray encrypted = crypt.encrypt(data, key);
    ASSERT_EQ(encrypted.size(), data.size() + 16);
    writeFile(dir.filePath(QStringLiteral("ours.bin")), encrypted.mid(16));
    runOpensslEnc(QStringLiteral("-d"), key, encrypted.left(16),
        dir.filePath(QStringLiteral("ours.bin")), dir.filePath(QStringLiteral("theirs.txt")));
    EXPECT_EQ(readFile(dir.filePath(QStringLiteral("theirs.txt"))), data);

    const QByteArray iv = hex("000102030405060708090a0b0c0d0eff");
    writeFile(dir.filePath(QStringLiteral("plain.txt")), data);
    runOpensslEnc(QStringLiteral("-e"), key, iv, dir.filePath(QStringLiteral("plain.txt")),
        dir.filePath(QStringLiteral("theirs.bin")));
    const QByteArray theirs = readFile(dir.filePath(QStringLiteral("theirs.bin")));
    ASSERT_EQ(theirs.size(), data.size());
    EXPECT_EQ(crypt.decrypt(iv + theirs, key), data);
}

struct FailureCase
{
    const char* name;
    bool encrypt;
    int dataSize;
    int keySize;
    // Null when the call succeeds silently with an empty result.
    const char* critical;
    friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }
};

class AesCryptFailure : public testing::TestWithParam<FailureCase>
{
};

TEST_P(AesCryptFailure, GivesAnEmptyResult)
{
    const FailureCase& c = GetParam();
    AesCrypt crypt;
    const QByteArray data(c.dataSize, 'd');
    const QByteArray key(c.keySize, 'k');
    test_support::LogCapture log;
    const QByteArray result = c.encrypt ? crypt.encrypt(data, key) : crypt.decrypt(data, key);
    EXPECT_TRUE(result.isEmpty());
    if (c.critical) {
        EXPECT_EQ(log.texts(QtCriticalMsg), QStringList { QString::fromLatin1(c.critical) });
    } else {
        EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'\n').toStdString();
    }
}

const FailureCase kFailureCases[] = {
    { "encrypt empty", true, 0, 32, "Insufficient input data" },
    { "decrypt empty", false, 0, 32, "Insufficient input data" },
    { "decrypt 15 bytes", false, 15, 32, "Insufficient input data" },
    { "decrypt IV only", false, 16, 32, nullptr },
    { "encrypt 31 byte key", true, 10, 31, "Invalid crypt key size." },
    { "encrypt 33 byte key", true, 10, 33, "Invalid crypt key size." },
    { "decrypt 31 byte key", false, 40, 31, "Invalid crypt key size." },
    { "decrypt empty key", false, 40, 0, "Invalid crypt key size." },
};

INSTANTIATE_TEST_SUITE_P(
    Cases, AesCryptFailure, testing::ValuesIn(kFailureCases), test_support::CaseName());

} // namespace
