/*
 * Checks which certificate the manager serves: the pair from the files named in SslArgs, the
 * self-signed pair saved through the engine when those files cannot be used, or a newly generated
 * pair when the saved one does not read back. The tests write certificate files to a temporary
 * directory, construct a manager and compare its sslCertificate() with the pair they expect. The
 * captured log then tells which way the manager came to it, so the capture has to start before the
 * manager under test is constructed. One test changes the files under a running manager and waits
 * for its watchers.
 */
#include "server/src/SslCertificateManager.h"

#include "engine/src/Engine.h"
#include "engine/src/ServerPropertyEngine.h"
#include "model/permissions_options/src/SelfSignedSslCertificateOptions.h"
#include "server/src/SslArgs.h"
#include "server/tests/OrlimoServerTestFixture.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"
#include "test_support/src/TempDir.h"
#include "test_support/src/WaitUntil.h"

#include <QDateTime>
#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace {

using server_test::CertificateFiles;
using server_test::ServerEngineStack;
using test_support::LogCapture;
using test_support::TempDir;

// The tests search the log for these two texts, so they have to agree with the wording the manager
// logs.
const QString kFallbackText = QStringLiteral(
    "Cannot create SSL Certificate from file; using self signed SSL Certificate instead.");
const QString kReadSavedText
    = QStringLiteral("The saved self-signed SSL certificate successfully read from local storage.");
// The watchers look every 5 s; a change is seen at the latest one look after it.
constexpr int kFileChangeTimeoutMs = 15000;

// Gives each test two different usable pairs, one saved in the engine and one in files. Comparing
// the served pair with m_selfSigned or m_files therefore shows which source was used.
class SslCertificateManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_stack = std::make_unique<ServerEngineStack>(m_dir.filePath(QStringLiteral("test.db")));
        // A saved self-signed certificate of its own, so that the fallback is recognisable and
        // no test but the generation tests waits for a 4096-bit key.
        m_selfSigned = server_test::writeCertificateFiles(m_dir.filePath(QStringLiteral("s.pem")),
            m_dir.filePath(QStringLiteral("s.key")), QStringLiteral("saved"));
        ASSERT_TRUE(m_selfSigned.isValid()) << m_selfSigned.error.toStdString();
        // Saved before a test constructs its manager, so that a fallback finds it.
        server_test::storeAsSelfSignedCertificate(m_stack->engine(), m_selfSigned.pair());
        m_files = server_test::writeCertificateFiles(
            certificatePath(), keyPath(), QStringLiteral("files"));
        ASSERT_TRUE(m_files.isValid()) << m_files.error.toStdString();
    }

    QString certificatePath() const { return m_dir.filePath(QStringLiteral("server.pem")); }
    QString keyPath() const { return m_dir.filePath(QStringLiteral("server.key")); }
    Engine* engine() const { return m_stack->engine(); }

    // Members are destroyed in reverse order, so the engine stack, whose database lies in this
    // directory, goes before the directory object.
    TempDir m_dir;
    std::unique_ptr<ServerEngineStack> m_stack;
    CertificateFiles m_selfSigned;
    CertificateFiles m_files;
};

TEST_F(SslCertificateManagerTest, LoadsTheFilesOfTheArguments)
{
    LogCapture log;
    SslCertificateManager manager(
        SslArgs(certificatePath(), keyPath(), QString()), engine(), nullptr);
    EXPECT_EQ(manager.sslCertificate(), m_files.pair());
    // Exactly one success line and no critical line show that the files were loaded once and no
    // fallback took place.
    EXPECT_EQ(
        log.count(QtInfoMsg, QStringLiteral("SSL certificate loaded successfully from file:")), 1);
    EXPECT_TRUE(log.texts(QtCriticalMsg).isEmpty())
        << log.texts(QtCriticalMsg).join('\n').toStdString();
}

TEST_F(SslCertificateManagerTest, EncryptedKeyNeedsItsPassPhrase)
{
    // This overwrites the fixture's files at the same paths, so m_files no longer describes what
    // is on disk.
    const CertificateFiles encrypted = server_test::writeCertificateFiles(certificatePath(),
        keyPath(), QStringLiteral("encrypted"), false, QStringLiteral("right phrase"));
    ASSERT_TRUE(encrypted.isValid()) << encrypted.error.toStdString();

    SslCertificateManager right(
        SslArgs(certificatePath(), keyPath(), QStringLiteral("right phrase")), engine(), nullptr);
    EXPECT_EQ(right.sslCertificate(), encrypted.pair());

    // The capture starts after the first manager has loaded, so its lines are not counted and the
    // one fallback line belongs to the wrong phrase.
    LogCapture log;
    SslCertificateManager wrong(
        SslArgs(certificatePath(), keyPath(), QStringLiteral("wrong phrase")), engine(), nullptr);
    EXPECT_EQ(wrong.sslCertificate(), m_selfSigned.pair());
    EXPECT_EQ(log.criticalCount(kFallbackText), 1);
    // Neither the phrase that was tried nor the one that fits may show up in the log, even when
    // loading fails.
    EXPECT_FALSE(log.contains(QStringLiteral("wrong phrase")));
    EXPECT_FALSE(log.contains(QStringLiteral("right phrase")));
}

// Every unusable set of arguments falls back to the saved self-signed certificate with the
// critical lines, and the service goes on.
struct UnusableFilesCase
{
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // or underscores.
    const char* name;
    const char* certificateFile; // relative to the test directory; "" for an empty path
    const char* keyFile;
    // A text that exactly one critical line has to match; it tells the reason for the failure,
    // apart from the general fallback line.
    const char* expectedCritical;
};

// Joins the fixture with the parameter, so server.pem and server.key are already written when a
// row runs. A row needs to name only the file that makes it unusable.
class SslCertificateManagerUnusableFilesTest
    : public SslCertificateManagerTest,
      public ::testing::WithParamInterface<UnusableFilesCase>
{
};

TEST_P(SslCertificateManagerUnusableFilesTest, FallsBackToTheSavedSelfSignedCertificate)
{
    const UnusableFilesCase& c = GetParam();
    // A key of another certificate, for the mismatch row.
    const CertificateFiles other
        = server_test::writeCertificateFiles(m_dir.filePath(QStringLiteral("other.pem")),
            m_dir.filePath(QStringLiteral("other.key")), QStringLiteral("other"));
    ASSERT_TRUE(other.isValid());
    // An empty name stays an empty path and is not joined to the directory, which is what the
    // EmptyCertificatePath row needs.
    const auto path = [this](const char* name) {
        return *name ? m_dir.filePath(QString::fromLatin1(name)) : QString();
    };

    LogCapture log;
    SslCertificateManager manager(
        SslArgs(path(c.certificateFile), path(c.keyFile), QString()), engine(), nullptr);
    // The pair, the reason, the fallback line and the line about the saved certificate are checked
    // together: they show that the fallback came from storage and was not generated anew.
    EXPECT_EQ(manager.sslCertificate(), m_selfSigned.pair());
    EXPECT_EQ(log.criticalCount(QString::fromLatin1(c.expectedCritical)), 1)
        << log.texts().join('\n').toStdString();
    EXPECT_EQ(log.criticalCount(kFallbackText), 1);
    EXPECT_EQ(log.count(QtInfoMsg, kReadSavedText), 1);
}

// The rows fail at different points. In KeyOfAnotherCertificate both files are usable by
// themselves and only the pairing is wrong, while KeyGivenAsCertificate names a file that exists
// but holds no certificate. The empty path has a critical text of its own, the condition that was
// checked.
INSTANTIATE_TEST_SUITE_P(Cases, SslCertificateManagerUnusableFilesTest,
    ::testing::Values(UnusableFilesCase { "MissingCertificate", "absent.pem", "server.key",
                          "Cannot create SSL certificate from file:" },
        UnusableFilesCase {
            "MissingKey", "server.pem", "absent.key", "Cannot create SSL certificate from file:" },
        UnusableFilesCase { "KeyOfAnotherCertificate", "server.pem", "other.key",
            "Cannot create SSL certificate from file:" },
        UnusableFilesCase { "KeyGivenAsCertificate", "server.key", "server.key",
            "Cannot create SSL certificate from file:" },
        UnusableFilesCase {
            "EmptyCertificatePath", "", "server.key", "m_sslArgs.sslCertificatePath().isEmpty()" }),
    [](const ::testing::TestParamInfo<UnusableFilesCase>& info) { return info.param.name; });

TEST_F(SslCertificateManagerTest, ExpiredSavedCertificateIsServedUnchanged)
{
    const CertificateFiles expired
        = server_test::writeCertificateFiles(m_dir.filePath(QStringLiteral("e.pem")),
            m_dir.filePath(QStringLiteral("e.key")), QStringLiteral("expired"), true);
    ASSERT_TRUE(expired.isValid()) << expired.error.toStdString();
    // Makes sure the certificate really has expired; with a valid one the test would pass without
    // proving anything.
    ASSERT_LT(expired.certificate.expiryDate(), QDateTime::currentDateTimeUtc());
    // Replaces the pair saved by SetUp. The manager below gets no file arguments and so goes to
    // the saved pair directly.
    server_test::storeAsSelfSignedCertificate(engine(), expired.pair());

    LogCapture log;
    SslCertificateManager manager(SslArgs(), engine(), nullptr);
    EXPECT_EQ(manager.sslCertificate(), expired.pair());
    EXPECT_EQ(log.count(QtInfoMsg, kReadSavedText), 1);
}

// Rewriting both files is seen by both watchers; each sighting reloads both files and announces
// it. Deleting the certificate falls back to the saved self-signed one, and the next usable
// files switch back.
TEST_F(SslCertificateManagerTest, FollowsTheFiles)
{
    SslCertificateManager manager(
        SslArgs(certificatePath(), keyPath(), QString()), engine(), nullptr);
    // The spy is attached after construction, so the first load is not among the counted changes.
    QSignalSpy changed(&manager, &SslCertificateManager::changed);
    ASSERT_EQ(manager.sslCertificate(), m_files.pair());

    const CertificateFiles rewritten = server_test::writeCertificateFiles(
        certificatePath(), keyPath(), QStringLiteral("rewritten"));
    ASSERT_TRUE(rewritten.isValid());
    // Waiting for a single signal could end between the two sightings, with the second one still
    // to come and spoil the counts of the next stage.
    ASSERT_TRUE(
        test_support::waitUntil([&] { return changed.count() >= 2; }, kFileChangeTimeoutMs));
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(manager.sslCertificate(), rewritten.pair());

    // Cleared so that the next wait and count concern the deletion alone.
    changed.clear();
    {
        // The capture ends with this block, so lines logged while the files are restored stay out
        // of the count.
        LogCapture log;
        ASSERT_TRUE(QFile::remove(certificatePath()));
        ASSERT_TRUE(changed.wait(kFileChangeTimeoutMs));
        EXPECT_EQ(manager.sslCertificate(), m_selfSigned.pair());
        EXPECT_EQ(log.criticalCount(kFallbackText), 1);
    }

    changed.clear();
    const CertificateFiles restored = server_test::writeCertificateFiles(
        certificatePath(), keyPath(), QStringLiteral("restored"));
    ASSERT_TRUE(restored.isValid());
    // Waits for the pair itself and not for a number of signals, because a watcher may look when
    // only one of the two files is there. For the same reason at least one change is required
    // below, not an exact count.
    ASSERT_TRUE(test_support::waitUntil(
        [&] { return manager.sslCertificate() == restored.pair(); }, kFileChangeTimeoutMs));
    EXPECT_GE(changed.count(), 1);
}

// Generation: a 4096-bit key, so seconds per test. A saved value that does not read back is
// replaced by a new certificate, which the next start reads instead of generating again.
TEST(SslCertificateManagerGenerationTest, ReplacesAnUnreadableSavedCertificateAndKeepsTheNewOne)
{
    // Does not use the fixture, whose SetUp would save a usable pair and so prevent the
    // generation.
    TempDir dir;
    ServerEngineStack stack(dir.filePath(QStringLiteral("test.db")));
    stack.engine()->serverPropertyEngine()->setSelfSignedSslCertificateOptions(
        SelfSignedSslCertificateOptions("not a certificate", "not a key"));

    // Declared outside the block so that the pair outlives the first manager and can be compared
    // with what the second one reads.
    SslCertificate generated;
    {
        LogCapture log;
        SslCertificateManager manager(SslArgs(), stack.engine(), nullptr);
        generated = manager.sslCertificate();
        EXPECT_EQ(log.criticalCount(QStringLiteral(
                      "Invalid self-signed SSL certificate from local storage. Creating new one.")),
            1);
    }
    ASSERT_FALSE(generated.isNull());
    ASSERT_FALSE(generated.certificate().isNull());
    ASSERT_FALSE(generated.privateKey().isNull());
    EXPECT_EQ(generated.privateKey().length(), 4096);
    EXPECT_TRUE(generated.certificate().isSelfSigned());
    EXPECT_EQ(generated.certificate().serialNumber(), QByteArray("01"));

    // Read back through the engine to show that the new pair was saved and not just held by the
    // manager.
    const SelfSignedSslCertificateOptions stored
        = stack.engine()->serverPropertyEngine()->selfSignedSslCertificateOptions();
    ASSERT_FALSE(stored.isNull());
    EXPECT_EQ(QSslCertificate(stored.caCertificateInPem(), QSsl::Pem), generated.certificate());
    // An encrypted PEM key carries this word in its header. Without it, the next start can read
    // the key with no pass phrase.
    EXPECT_FALSE(stored.privateKeyInPem().contains("ENCRYPTED"));

    LogCapture log;
    // Stands for the next start on the same database: an equal pair and the line about the saved
    // certificate show that no second key was generated.
    SslCertificateManager again(SslArgs(), stack.engine(), nullptr);
    EXPECT_EQ(again.sslCertificate(), generated);
    EXPECT_EQ(log.count(QtInfoMsg, kReadSavedText), 1);
    EXPECT_EQ(log.criticalCount(QString()), 0);
}

TEST(SslArgsTest, LogFormShowsThePassPhraseByItsLengthOnly)
{
    const SslArgs args(QStringLiteral("/etc/c.pem"), QStringLiteral("/etc/k.pem"),
        QStringLiteral("hunter2-Secret"));
    const QString text = args.toString();
    EXPECT_TRUE(text.startsWith(QStringLiteral("SslArgs"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("/etc/c.pem")));
    EXPECT_TRUE(text.contains(QStringLiteral("/etc/k.pem")));
    // The phrase has 7 + 1 + 6 = 14 characters, and neither path contains these digits, so they
    // can stand for the length.
    EXPECT_TRUE(text.contains(QStringLiteral("14")));
    EXPECT_FALSE(text.contains(QStringLiteral("hunter2")));
    EXPECT_FALSE(args.isNull());
    EXPECT_TRUE(SslArgs().isNull());
}

} // namespace
