/*
 * Checks when the health probe takes a new sample and whether its figures match a real engine and
 * directory. The fixture builds the storage, the cache and the engine on a temporary database, and
 * gives the probe a clock that reads a field of the fixture. A test therefore moves time by
 * changing that field, without sleeping. The disk and memory figures come from background monitors
 * in real time, so the second test has to wait for them.
 */
#include "server/src/OrlimoServerHealthProbe.h"

#include "engine/src/impl/EngineImpl.h"
#include "storage/src/StorageImpl.h"
#include "storage_cache/src/StorageCache.h"
#include "test_support/src/TempDir.h"
#include "test_support/src/WaitUntil.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// A real engine on a database in a temporary directory, with an attachments directory beside
// it that holds one file.
class OrlimoServerHealthProbeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString databasePath = m_dir.filePath(QStringLiteral("orlimo.sqlite"));
        auto* databaseStorage = new StorageImpl(databasePath, nullptr);
        m_engine = new engine_impl::EngineImpl(
            StorageCache::createImpl(databaseStorage, nullptr), nullptr);
        QCoreApplication::processEvents();
        m_attachmentsPath = m_dir.filePath(QStringLiteral("attachments"));
        ASSERT_TRUE(QDir().mkpath(m_attachmentsPath));
        QFile file(m_attachmentsPath + QStringLiteral("/chunk"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The size is an arbitrary but recognizable number that the probe must report exactly. The
        // data reaches the disk at the latest when the file object is closed at the end of this
        // method.
        file.write(QByteArray(12345, 'a'));
    }

    // The probe was given the engine's pointer, so it goes first. Deleting a null probe is
    // harmless if a test never made one.
    void TearDown() override
    {
        delete m_probe;
        QCoreApplication::processEvents();
        delete m_engine;
    }

    OrlimoServerHealthProbe* makeProbe()
    {
        m_probe = new OrlimoServerHealthProbe(m_engine, m_attachmentsPath, nullptr);
        // The lambda reads the field at the time of the call, so later changes to it are seen by
        // the probe.
        m_probe->setClockForTesting([this] { return m_now; });
        return m_probe;
    }

    test_support::TempDir m_dir;
    Engine* m_engine = nullptr;
    OrlimoServerHealthProbe* m_probe = nullptr;
    QString m_attachmentsPath;
    qint64 m_now = 1800000000000;
};

} // namespace

TEST_F(OrlimoServerHealthProbeTest, RecordIsSampledAgainOnlyMoreThanASecondAfterTheLatestSample)
{
    OrlimoServerHealthProbe* probe = makeProbe();
    const qint64 start = m_now;

    struct Step
    {
        qint64 advanceMillis;
        bool isNewSample;
    };
    // Elapsed times are 0, 500, 1000, 1001, 2002 and 3001 ms. Samples are taken at 0, 1001 and
    // 2002; the last request comes 999 ms after the latest sample and gets the old record.
    const QList<Step> steps = {
        { 0, true }, // the first request always samples
        { 500, false },
        { 500, false }, // exactly 1,000 ms after the sample
        { 1, true },
        { 1001, true },
        { 999, false },
    };
    qint64 sampledAt = 0;
    for (const Step& step : steps) {
        m_now += step.advanceMillis;
        SCOPED_TRACE(m_now - start);
        const OrlimoServerHealth health = probe->chatServerHealth();
        ASSERT_FALSE(health.isNull());
        if (step.isNewSample) {
            sampledAt = m_now;
        }
        // A reused record keeps its old timestamp and uptime, so both are compared with the time
        // of the latest sample and not with the current time.
        EXPECT_EQ(health.samplingTimestampInMillis(), sampledAt);
        EXPECT_EQ(health.serverUptimeInMillis(), sampledAt - start);
    }
}

TEST_F(OrlimoServerHealthProbeTest, FreshRecordReadsTheMonitorsOfTheDatabaseAndAttachments)
{
    OrlimoServerHealthProbe* probe = makeProbe();
    // The monitors sample in the background; their first samples come within a few seconds.
    ASSERT_TRUE(test_support::waitUntil(
        [&] {
            // This asks for a fresh record at every poll. The test clock stands still here, so the
            // record kept by chatServerHealth() would not be renewed and the wait could not
            // succeed.
            const OrlimoServerHealth health = probe->createChatServerHealth();
            return health.diskSpaceUsedByAttachmentsInBytes() == 12345
                && health.totalDiskSpaceInBytes() > 0;
        },
        20000));
    const OrlimoServerHealth health = probe->createChatServerHealth();
    EXPECT_EQ(health.diskSpaceUsedByDatabaseInBytes(),
        QFileInfo(m_engine->databaseFilePathName()).size());
    EXPECT_GE(health.totalDiskSpaceInBytes(), health.freeDiskSpaceInBytes());
    EXPECT_GT(health.totalRamInBytes(), 0);
    EXPECT_GT(health.ramUsedByCurrentProcessInBytes(), 0);
    EXPECT_GE(health.totalRamInBytes(), health.freeRamInBytes());
    // Nothing in this test sends network traffic, so the rates must be exactly zero.
    EXPECT_EQ(health.tcpDataInputInBytesPerSecond(), 0);
    EXPECT_EQ(health.tcpDataOutputInBytesPerSecond(), 0);
    EXPECT_EQ(health.udpDataInputInBytesPerSecond(), 0);
    EXPECT_EQ(health.udpDataOutputInBytesPerSecond(), 0);
}
