/*
 * Checks that a certificate and its private key survive being generated, stored as bytes, read
 * from PEM data and read from files, and that bad input gives a null pair with a stated error. Two
 * pairs are shared: rsaPair() loads one from the test PKI and selfSigned() generates one, each on
 * first use and then kept for the process. The openssl tool serves as a second reader, so that a
 * generated pair is not judged by Qt alone. Bad stored bytes and bad file paths are tables of
 * rows, each run by one parameterized test that compares the exact error text. Error lists often
 * start with a "stale" entry, which shows that a call clears what it was given.
 */
#include "qtaux_network/src/SslCertificate.h"
#include "qtaux_network/src/SslCertificateFactory.h"
#include "qtaux_network/src/impl/OpenSslCertificateGenerator.h"

#include "qtaux_network/tests/CryptoTestUtil.h"
#include "serialization/src/ArgList.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"
#include "test_support/src/TempDir.h"
#include "test_support/src/TestNames.h"

#include <QDateTime>
#include <QDir>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {

using crypto_test::openssl;
using crypto_test::readFile;
using crypto_test::writeFile;

// Generating a 4096-bit key takes seconds: only the test of generation makes one, once.
// An RSA pair made by the openssl tool, for everything that only stores and reads pairs.
const SslCertificate& rsaPair()
{
    // The lambda runs on the first call only, once the tests are running, so the PKI files are not
    // needed while the program's static objects are set up.
    static const SslCertificate pair = [] {
        const crypto_test::TestPki& pki = crypto_test::TestPki::instance();
        return SslCertificate(QSslCertificate(readFile(pki.rsaCertificatePath), QSsl::Pem),
            QSslKey(readFile(pki.rsaKeyPath), QSsl::Rsa, QSsl::Pem, QSsl::PrivateKey));
    }();
    // These checks stand outside the initializer, so each test that uses the pair reports an
    // unreadable one, not just the first. They are EXPECT because an ASSERT returns void and
    // cannot be used in a function that returns a value.
    EXPECT_FALSE(pair.certificate().isNull());
    EXPECT_FALSE(pair.privateKey().isNull());
    return pair;
}

const SslCertificate& selfSigned()
{
    static const SslCertificate pair = [] {
        // The stale entry has to be gone after a success: an implementation that only appends
        // errors would leave it and fail the next check.
        QStringList errors { QStringLiteral("stale") };
        const SslCertificate made = SslCertificateFactory::createSelfSignedCertificate(&errors);
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
        return made;
    }();
    return pair;
}

TEST(SslCertificateFactory, SelfSignedPairIsWhatOpensslReads)
{
    // The two clock readings bracket the making of the pair, which works only if this is the first
    // call of selfSigned(). A test that called it earlier would get the key made then, and the
    // start date could fall before the lower limit below.
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    const SslCertificate& pair = selfSigned();
    const qint64 after = QDateTime::currentSecsSinceEpoch();
    ASSERT_FALSE(pair.isNull());
    ASSERT_FALSE(pair.certificate().isNull());
    ASSERT_FALSE(pair.privateKey().isNull());
    EXPECT_EQ(pair.privateKey().algorithm(), QSsl::Rsa);
    EXPECT_EQ(pair.privateKey().type(), QSsl::PrivateKey);
    EXPECT_EQ(pair.privateKey().length(), 4096);
    // The difference is in seconds: 94608000 / 86400 = 1095 days, or 3 times 365, with no leap day
    // added.
    EXPECT_EQ(pair.certificate().expiryDate().toSecsSinceEpoch()
            - pair.certificate().effectiveDate().toSecsSinceEpoch(),
        94608000);
    // Valid from the moment of its making.
    EXPECT_GE(pair.certificate().effectiveDate().toSecsSinceEpoch(), before - 1);
    // Certificate dates hold whole seconds, so one second of slack is left on both sides: with
    // readings of 100 and 103, a start from 99 to 104 passes.
    EXPECT_LE(pair.certificate().effectiveDate().toSecsSinceEpoch(), after + 1);

    test_support::TempDir dir;
    const QString certificatePath = dir.filePath(QStringLiteral("self.pem"));
    const QString keyPath = dir.filePath(QStringLiteral("self.key"));
    ASSERT_TRUE(writeFile(certificatePath, pair.certificate().toPem()));
    ASSERT_TRUE(writeFile(keyPath, pair.privateKey().toPem()));
    const QString text = QString::fromUtf8(openssl({ QStringLiteral("x509"), QStringLiteral("-in"),
        certificatePath, QStringLiteral("-noout"), QStringLiteral("-text") }));
    // The number in brackets is the encoded value, and X.509 encodes version 1 as 0. Extensions
    // exist only from version 3 on, which fits the check below that none are printed.
    EXPECT_TRUE(text.contains(QStringLiteral("Version: 1 (0x0)"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Serial Number: 1 (0x1)"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Signature Algorithm: sha384WithRSAEncryption")));
    EXPECT_TRUE(text.contains(QStringLiteral("Public-Key: (4096 bit)")));
    EXPECT_FALSE(text.contains(QStringLiteral("X509v3 extensions")));
    const QString names = QString::fromUtf8(
        openssl({ QStringLiteral("x509"), QStringLiteral("-in"), certificatePath,
            QStringLiteral("-noout"), QStringLiteral("-subject"), QStringLiteral("-issuer") }));
    // Both names are empty, so nothing follows the equals signs. Skipping empty parts drops the
    // piece after the last newline. The parentheses around the list are needed: the preprocessor
    // does not treat braces as grouping and would split the macro's arguments at the comma.
    EXPECT_EQ(names.split(u'\n', Qt::SkipEmptyParts),
        (QStringList { QStringLiteral("subject="), QStringLiteral("issuer=") }));
    // The key is the certificate's and signs it.
    const QByteArray certificateModulus = openssl({ QStringLiteral("x509"), QStringLiteral("-in"),
        certificatePath, QStringLiteral("-noout"), QStringLiteral("-modulus") });
    // Checked before the comparison, since two empty outputs would also be equal and prove nothing
    // about the key.
    EXPECT_FALSE(certificateModulus.isEmpty());
    EXPECT_EQ(openssl({ QStringLiteral("rsa"), QStringLiteral("-in"), keyPath,
                  QStringLiteral("-noout"), QStringLiteral("-modulus") }),
        certificateModulus);
    EXPECT_TRUE(openssl({ QStringLiteral("x509"), QStringLiteral("-in"), certificatePath,
                            QStringLiteral("-noout"), QStringLiteral("-pubkey") })
                    .startsWith("-----BEGIN PUBLIC KEY-----"));
    EXPECT_FALSE(pair.privateKey().toPem().contains("ENCRYPTED"));
}

TEST(OpenSslCertificateGenerator, MakesOnePairOnly)
{
    qtaux_network_impl::OpenSslCertificateGenerator generator;
    // An EC key is made quickly, so this test need not pay for a large RSA key.
    ASSERT_TRUE(generator.generate(QSsl::Ec));
    QSslCertificate first;
    QSslKey firstKey;
    generator.get(&first, &firstKey);
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(firstKey.algorithm(), QSsl::Ec);
    EXPECT_EQ(firstKey.length(), 384);
    // Qt gives the serial number as hexadecimal bytes, so the number 1 reads "01".
    EXPECT_EQ(first.serialNumber(), QByteArray("01"));

    // A generator that already holds a pair refuses both ways of filling it, by generating and by
    // reading PEM. The second attempt offers an RSA pair, so a replacement would show as a
    // different certificate and key when get() is called again.
    EXPECT_FALSE(generator.generate(QSsl::Ec));
    const SslCertificate& other = rsaPair();
    EXPECT_FALSE(generator.generate(other.certificate().toPem(), other.privateKey().toPem(), {}));
    QSslCertificate again;
    QSslKey againKey;
    generator.get(&again, &againKey);
    EXPECT_EQ(again, first);
    EXPECT_EQ(againKey, firstKey);

    // An algorithm without a key kind gives nothing, and get() leaves its outputs alone.
    qtaux_network_impl::OpenSslCertificateGenerator unsupported;
    EXPECT_FALSE(unsupported.generate(QSsl::Dh));
    // Starts as a real certificate rather than a null one, so that get() resetting its output
    // would be noticed.
    QSslCertificate untouched = first;
    unsupported.get(&untouched, &againKey);
    EXPECT_EQ(untouched, first);
}

TEST(SslCertificate, NullPairAndEqualities)
{
    const SslCertificate null;
    EXPECT_TRUE(null.isNull());
    EXPECT_TRUE(null.certificate().isNull());
    EXPECT_TRUE(null.privateKey().isNull());
    EXPECT_TRUE(null.toByteArray().isEmpty());
    // Not null whatever it holds.
    const SslCertificate empty { QSslCertificate(), QSslKey() };
    EXPECT_FALSE(empty.isNull());
    EXPECT_NE(empty, null);
    EXPECT_EQ(null, SslCertificate());
    EXPECT_EQ(rsaPair(), rsaPair());
    // The certificates are the same and only the key differs, so equality has to take the key into
    // account.
    EXPECT_NE(rsaPair(), SslCertificate(rsaPair().certificate(), QSslKey()));

    test_support::LogCapture log;
    // Empty bytes are what the null pair is stored as, so reading them back is no error. The log
    // is checked at all levels here, not only for critical lines.
    EXPECT_TRUE(SslCertificate::fromByteArray(QByteArray()).isNull());
    EXPECT_TRUE(log.texts().isEmpty());
}

TEST(SslCertificate, RoundTripsAsTwoByteArrays)
{
    const SslCertificate& pair = rsaPair();
    const QByteArray bytes = pair.toByteArray();
    const QByteArray certificatePem = pair.certificate().toPem();
    const QByteArray keyPem = pair.privateKey().toPem();
    ArgList expected;
    expected.appendByteArray(certificatePem);
    expected.appendByteArray(keyPem);
    // The certificate comes first and the key second, both as PEM text; swapping them would break
    // the reading of bytes stored before.
    EXPECT_EQ(bytes, expected.data());
    // The expected bytes above come from ArgList itself and would follow a change in its format.
    // These two checks pin the layout on their own: the byte 24 at offset 0, four more bytes, then
    // the PEM text from offset 5.
    ASSERT_EQ(bytes.at(0), char(24));
    EXPECT_EQ(bytes.mid(5, certificatePem.size()), certificatePem);

    test_support::LogCapture log;
    EXPECT_EQ(SslCertificate::fromByteArray(bytes), pair);
    EXPECT_TRUE(log.texts(QtCriticalMsg).isEmpty());
}

// One input that cannot be read back, with the critical line it must produce.
struct ReadBackCase
{
    const char* name;
    // A function rather than ready bytes: the table is initialized before main() runs, while the
    // pairs should be made only when their row is tested.
    std::function<QByteArray()> bytes;
    const char* critical;
    // GoogleTest finds this through argument-dependent lookup and prints the row's name in
    // messages instead of a dump of the object's bytes.
    friend void PrintTo(const ReadBackCase& c, std::ostream* os) { *os << c.name; }
};

class SslCertificateReadBack : public testing::TestWithParam<ReadBackCase>
{
};

TEST_P(SslCertificateReadBack, GivesTheNullPairAndOneCriticalLine)
{
    const ReadBackCase& c = GetParam();
    // Made before the capture starts, so that anything logged while building the input is not
    // counted against the reading.
    const QByteArray bytes = c.bytes();
    test_support::LogCapture log;
    EXPECT_TRUE(SslCertificate::fromByteArray(bytes).isNull());
    // Comparing the whole list demands exactly one critical line: a reader that went on after the
    // first failure and logged another would fail.
    EXPECT_EQ(log.texts(QtCriticalMsg), QStringList { QString::fromUtf8(c.critical) });
}

// Builds a well-formed list around any two texts, so that a refusal comes from the PEM text inside
// and not from the list.
QByteArray twoElements(const QByteArray& first, const QByteArray& second)
{
    ArgList args;
    args.appendByteArray(first);
    args.appendByteArray(second);
    return args.data();
}

// Takes the way a real pair takes, through toByteArray(). Writing accepts an EC key, so the
// failure this row expects arises only on reading.
QByteArray ecPairBytes()
{
    qtaux_network_impl::OpenSslCertificateGenerator generator;
    EXPECT_TRUE(generator.generate(QSsl::Ec));
    QSslCertificate certificate;
    QSslKey key;
    generator.get(&certificate, &key);
    const SslCertificate pair(certificate, key);
    const QByteArray bytes = pair.toByteArray();
    EXPECT_FALSE(bytes.isEmpty());
    return bytes;
}

// Each row is named after what is wrong in it, and the message tells which step refused. Where one
// PEM text is bad, the other is valid, so only one cause is possible.
const ReadBackCase kReadBackCases[] = {
    { "first element not a byte array",
        [] {
            // The second element is of the right type but holds no PEM text. Only index 0 may be
            // reported, so reading has to stop at the first bad element.
            ArgList args;
            args.appendInt32(5);
            args.appendByteArray("x");
            return args.data();
        },
        "Cannot read QByteArray by index 0" },
    { "one element only",
        [] {
            ArgList args;
            args.appendByteArray(rsaPair().certificate().toPem());
            return args.data();
        },
        "Cannot read QByteArray by index 1" },
    { "bytes that are no list", [] { return QByteArray("\xff\x01\x02", 3); },
        "Cannot create ArgList from QByteArray" },
    { "no certificate",
        [] { return twoElements("not a certificate", rsaPair().privateKey().toPem()); },
        "QSslCertificate::fromData failed" },
    { "no key", [] { return twoElements(rsaPair().certificate().toPem(), "not a key"); },
        "Cannot create QSslKey from QByteArray" },
    // The stored key is always read as RSA.
    { "EC key", ecPairBytes, "Cannot create QSslKey from QByteArray" },
};

INSTANTIATE_TEST_SUITE_P(
    Cases, SslCertificateReadBack, testing::ValuesIn(kReadBackCases), test_support::CaseName());

TEST(SslCertificateFactory, ReadsPemDataWithAndWithoutPassPhrase)
{
    const crypto_test::TestPki& pki = crypto_test::TestPki::instance();
    const QByteArray certificatePem = readFile(pki.leafCertificatePath);
    const QByteArray keyPem = readFile(pki.leafKeyPath);
    QStringList errors { QStringLiteral("stale") };
    // The caller does not say which kind of key it passes; the EC key is recognized from the data.
    // Reading stored bytes differs, as it takes the key for RSA.
    const SslCertificate pair
        = SslCertificateFactory::createFromPemData(certificatePem, keyPem, {}, &errors);
    ASSERT_FALSE(pair.isNull()) << errors.join(u'\n').toStdString();
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(pair.certificate(), QSslCertificate(certificatePem, QSsl::Pem));
    EXPECT_EQ(pair.privateKey().algorithm(), QSsl::Ec);
    EXPECT_EQ(pair.privateKey(), QSslKey(keyPem, QSsl::Ec, QSsl::Pem, QSsl::PrivateKey));

    test_support::TempDir dir;
    const QString encryptedPath = dir.filePath(QStringLiteral("encrypted.key"));
    openssl({ QStringLiteral("pkey"), QStringLiteral("-in"), pki.leafKeyPath,
        QStringLiteral("-aes256"), QStringLiteral("-passout"), QStringLiteral("pass:s3cret"),
        QStringLiteral("-out"), encryptedPath });
    const QByteArray encrypted = readFile(encryptedPath);
    // If the key had been written in the clear, the reads below would succeed or fail for reasons
    // that have nothing to do with the pass phrase.
    ASSERT_TRUE(encrypted.contains("ENCRYPTED"));
    const SslCertificate decrypted
        = SslCertificateFactory::createFromPemData(certificatePem, encrypted, "s3cret", &errors);
    EXPECT_FALSE(decrypted.isNull()) << errors.join(u'\n').toStdString();
    EXPECT_EQ(decrypted.privateKey(), pair.privateKey());
    // The pass phrase is needed only for reading: the key in the pair is held, and written again,
    // without encryption.
    EXPECT_FALSE(decrypted.privateKey().toPem().contains("ENCRYPTED"));

    // Without the pass phrase nothing asks for one: the read fails at once.
    EXPECT_TRUE(
        SslCertificateFactory::createFromPemData(certificatePem, encrypted, {}, &errors).isNull());
    // OpenSSL's default callback prompts for a pass phrase on the terminal, which would block an
    // unattended run; an error has to come back instead.
    EXPECT_FALSE(errors.isEmpty());
    EXPECT_TRUE(
        SslCertificateFactory::createFromPemData(certificatePem, encrypted, "wrong", &errors)
            .isNull());
    EXPECT_FALSE(errors.isEmpty());
    // Works without an error list too.
    EXPECT_TRUE(
        SslCertificateFactory::createFromPemData(certificatePem, encrypted, "wrong").isNull());
}

TEST(SslCertificateFactory, RefusesPemDataThatDoesNotMakeAPair)
{
    const crypto_test::TestPki& pki = crypto_test::TestPki::instance();
    const QByteArray certificatePem = readFile(pki.leafCertificatePath);
    const QByteArray keyPem = readFile(pki.leafKeyPath);
    QStringList errors;

    // The certificate is the one that makes a pair at the end of this test, so the refusal comes
    // from comparing it with a key that is not its own.
    EXPECT_TRUE(SslCertificateFactory::createFromPemData(
        certificatePem, readFile(pki.otherKeyPath), {}, &errors)
                    .isNull());
    // An ASSERT, because first() must not be called on an empty list. Only the first entry is
    // compared, so further ones may follow it.
    ASSERT_FALSE(errors.isEmpty());
    EXPECT_EQ(errors.first(), QStringLiteral("SSL Private Key does not match the SSL Certificate"));

    EXPECT_TRUE(
        SslCertificateFactory::createFromPemData("no certificate", keyPem, {}, &errors).isNull());
    EXPECT_FALSE(errors.isEmpty());
    // Here the text is valid PEM but of the wrong kind, a key where a certificate belongs, unlike
    // the plain text tried before.
    EXPECT_TRUE(SslCertificateFactory::createFromPemData(keyPem, keyPem, {}, &errors).isNull());
    EXPECT_FALSE(errors.isEmpty());
    EXPECT_TRUE(
        SslCertificateFactory::createFromPemData(certificatePem, "no key", {}, &errors).isNull());
    EXPECT_FALSE(errors.isEmpty());

    // The same data still makes the pair after the failures.
    EXPECT_FALSE(
        SslCertificateFactory::createFromPemData(certificatePem, keyPem, {}, &errors).isNull());
    // The list was filled by the failure just before, so a success has to clear it. OpenSSL also
    // queues errors per thread, and none left over from the failed reads may surface here.
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

// Describes what lies at the two paths and the error expected from it. A directory flag wins over
// the matching exists flag.
struct FileCase
{
    const char* name;
    bool certificateExists;
    bool keyExists;
    bool certificateIsDirectory;
    bool keyIsDirectory;
    // The message up to the path, which the test appends; null means that the pair must be read
    // without an error.
    const char* error;
    bool errorNamesKey;
    friend void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }
};

class SslCertificateFactoryFromFile : public testing::TestWithParam<FileCase>
{
};

TEST_P(SslCertificateFactoryFromFile, ChecksThePathsInOrder)
{
    const FileCase& c = GetParam();
    const crypto_test::TestPki& pki = crypto_test::TestPki::instance();
    test_support::TempDir dir;
    const QString certificatePath = dir.filePath(QStringLiteral("server.pem"));
    const QString keyPath = dir.filePath(QStringLiteral("server.key"));
    // A directory at the path exists but cannot be read as a file. This holds for root too, whom a
    // file without read permission would not stop.
    if (c.certificateIsDirectory) {
        ASSERT_TRUE(QDir().mkpath(certificatePath));
    } else if (c.certificateExists) {
        ASSERT_TRUE(writeFile(certificatePath, readFile(pki.leafCertificatePath)));
    }
    if (c.keyIsDirectory) {
        ASSERT_TRUE(QDir().mkpath(keyPath));
    } else if (c.keyExists) {
        ASSERT_TRUE(writeFile(keyPath, readFile(pki.leafKeyPath)));
    }

    QStringList errors { QStringLiteral("stale") };
    test_support::LogCapture log;
    const SslCertificate pair
        = SslCertificateFactory::createFromFile(certificatePath, keyPath, {}, &errors);
    if (!c.error) {
        EXPECT_FALSE(pair.isNull());
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
        EXPECT_TRUE(log.texts(QtCriticalMsg).isEmpty());
        return;
    }
    EXPECT_TRUE(pair.isNull());
    // For the row "key unreadable" this gives "SSL Private Key file read error, path: " followed
    // by the full path of server.key.
    const QString expected
        = QString::fromLatin1(c.error) + (c.errorNamesKey ? keyPath : certificatePath);
    // The list must hold this one entry: the stale one is gone, and the first problem ends the
    // work. The same text must also reach the log once as critical.
    EXPECT_EQ(errors, QStringList { expected });
    EXPECT_EQ(log.criticalCount(expected), 1);
}

// The row with both files missing fixes the order: only the certificate is reported, so its path
// is checked before the key's.
const FileCase kFileCases[] = {
    { "both present", true, true, false, false, nullptr, false },
    { "certificate missing and key missing", false, false, false, false,
        "SSL Certificate is not found by path: ", false },
    { "key missing", true, false, false, false, "SSL Private Key is not found by path: ", true },
    { "certificate unreadable", false, true, true, false,
        "SSL Certificate file read error, path: ", false },
    { "key unreadable", true, false, false, true, "SSL Private Key file read error, path: ", true },
};

INSTANTIATE_TEST_SUITE_P(
    Cases, SslCertificateFactoryFromFile, testing::ValuesIn(kFileCases), test_support::CaseName());

} // namespace
