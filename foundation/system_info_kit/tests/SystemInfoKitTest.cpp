/*
 * Tests the CPU, disk and RAM figures through their public monitors and through the workers'
 * static calculations. The monitor tests use real threads and files, so they spin the event loop
 * with QSignalSpy or waitUntil, up to 5000 ms, before they look at a result. The calculation tests
 * feed fixed numbers through tables and need no waiting.
 */
#include "foundation/system_info_kit/src/CpuUseInfoMonitor.h"
#include "foundation/system_info_kit/src/DiskUseInfoMonitor.h"
#include "foundation/system_info_kit/src/RamInfo.h"
#include "foundation/system_info_kit/src/impl/CpuUseInfoWorker.h"
#include "foundation/system_info_kit/src/impl/DiskUseInfoWorker.h"

#include "test_support/src/TempDir.h"
#include "test_support/src/WaitUntil.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

using system_info_kit_impl::CpuUseInfoWorker;
using system_info_kit_impl::DiskUseInfoWorker;
using test_support::waitUntil;

namespace {

void writeFile(const QString& path, qsizetype size)
{
    // A failed ASSERT_TRUE leaves only this helper; the calling test goes on and would fail later
    // on its sums.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(size, 'x'));
}

} // namespace

TEST(CpuUseInfoMonitor, TheSamplingThreadRunsOnlyWhileAMonitorExists)
{
    // The worker is a single global object, so this holds only while no other test has left a CPU
    // monitor alive.
    EXPECT_FALSE(CpuUseInfoWorker::global()->isRunning());
    auto* first = CpuUseInfoMonitor::createInstance(nullptr);
    auto* second = CpuUseInfoMonitor::createInstance(nullptr);
    // No event loop has run since the monitors were created, so no sample can have been delivered
    // to this thread yet.
    EXPECT_TRUE(first->info().isNull());
    EXPECT_TRUE(CpuUseInfoWorker::global()->isRunning());

    QSignalSpy changed(first, &CpuUseInfoMonitor::changed);
    ASSERT_TRUE(changed.wait(5000));
    EXPECT_FALSE(first->info().isNull());
    EXPECT_GE(first->info().systemCpuUseInPercents(), 0.0);
    EXPECT_LE(first->info().systemCpuUseInPercents(), 100.0);

    delete first;
    // Lets deferred state checks run now; without it, a thread that stopped too early would go
    // unnoticed by the next line.
    QCoreApplication::processEvents();
    EXPECT_TRUE(CpuUseInfoWorker::global()->isRunning()) << "one monitor is still alive";
    delete second;
    // The stop follows the monitor's deletion through the event loop, so the state has to be
    // polled instead of read at once.
    EXPECT_TRUE(waitUntil([] { return !CpuUseInfoWorker::global()->isRunning(); }, 5000));
}

TEST(CpuUseInfoWorker, SharesOfOnePeriod)
{
    struct Case
    {
        qint64 busy, idle, process, mainThread;
        double system, processShare, mainThreadShare;
    };
    // Each share has its own base: system is busy / (busy + idle), process is process / busy, main
    // thread is mainThread / process. The first row gives 50 / 200 = 25 %, 10 / 50 = 20 % and 5 /
    // 10 = 50 %. A base of zero gives a share of 0, as for the process in the fourth row and the
    // main thread in the last.
    const Case cases[] = {
        { 50, 150, 10, 5, 25.0, 20.0, 50.0 },
        { 0, 100, 0, 0, 0.0, 0.0, 0.0 },
        { 20, 80, 0, 0, 20.0, 0.0, 0.0 },
        // Counters read at different moments: no division by a base that did not grow.
        { 0, 100, 3, 1, 0.0, 0.0, 100.0 / 3.0 },
        { 10, 10, 0, 2, 50.0, 0.0, 0.0 },
    };
    for (const Case& c : cases) {
        const CpuUseInfo info = CpuUseInfoWorker::shares(c.busy, c.idle, c.process, c.mainThread);
        // Even a period in which nothing was busy is a real result, distinct from the null info of
        // a default-constructed object.
        EXPECT_FALSE(info.isNull());
        EXPECT_DOUBLE_EQ(info.systemCpuUseInPercents(), c.system);
        EXPECT_DOUBLE_EQ(info.currentProcessCpuUseInPercents(), c.processShare);
        EXPECT_DOUBLE_EQ(info.mainThreadCpuUseInPercents(), c.mainThreadShare);
    }
    EXPECT_TRUE(CpuUseInfo().isNull());
}

TEST(DiskUseInfoMonitor, SumsRegularFilesBelowADirectoryAndSharesOneWorkerPerPath)
{
    test_support::TempDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("sub/deeper"));
    writeFile(dir.filePath(QStringLiteral("a")), 100);
    writeFile(dir.filePath(QStringLiteral("sub/b")), 20);
    writeFile(dir.filePath(QStringLiteral("sub/deeper/c")), 3);
    // The size is far above the other files together, so counting the hidden file by mistake would
    // show clearly in the sum.
    writeFile(dir.filePath(QStringLiteral(".hidden")), 1000);
    // If the link were followed, the 100 bytes of its target would be counted twice.
    QFile::link(dir.filePath(QStringLiteral("a")), dir.filePath(QStringLiteral("link")));

    std::unique_ptr<DiskUseInfoMonitor> first(
        DiskUseInfoMonitor::createInstance(dir.path(), nullptr));
    std::unique_ptr<DiskUseInfoMonitor> second(
        DiskUseInfoMonitor::createInstance(dir.path(), nullptr));
    // Called after both monitors exist, so it should find their worker; the isRunning() check
    // below confirms that it is one already in use.
    DiskUseInfoWorker* worker = DiskUseInfoWorker::getOrCreateInstance(dir.path());
    EXPECT_EQ(worker->objectName(), "DiskUseInfoWorker");
    EXPECT_EQ(worker->parent(), QCoreApplication::instance());
    EXPECT_TRUE(worker->isRunning());
    EXPECT_NE(DiskUseInfoWorker::getOrCreateInstance(dir.path().toUpper()), worker)
        << "paths are compared case-sensitively";

    // Spying on the second monitor shows that a sample reaches a monitor that joined an existing
    // path.
    QSignalSpy changed(second.get(), &DiskUseInfoMonitor::changed);
    ASSERT_TRUE(changed.wait(5000));
    const DiskUseInfo info = second->info();
    EXPECT_FALSE(info.isNull());
    EXPECT_EQ(info.path(), QDir::toNativeSeparators(dir.path()));
    // 100 + 20 + 3 bytes, from three directory levels; the hidden file and the link add nothing.
    EXPECT_EQ(info.pathSpaceUseInBytes(), 123);
    EXPECT_GT(info.volumeTotalSpaceInBytes(), 0);
    EXPECT_GE(info.volumeTotalSpaceInBytes(), info.volumeFreeSpaceInBytes());

    // The worker is about to be deleted, so the raw pointer may dangle from here on; QPointer
    // turns null instead.
    QPointer<DiskUseInfoWorker> guardedWorker(worker);
    first.reset();
    second.reset();
    EXPECT_TRUE(waitUntil([&] { return guardedWorker.isNull(); }, 5000))
        << "the last monitor's end stops and deletes its worker";
}

TEST(DiskUseInfoMonitor, FilesAndMissingPaths)
{
    test_support::TempDir dir;
    const QString filePath = dir.filePath(QStringLiteral("file.bin"));
    writeFile(filePath, 4321);
    std::unique_ptr<DiskUseInfoMonitor> file(DiskUseInfoMonitor::createInstance(filePath, nullptr));
    std::unique_ptr<DiskUseInfoMonitor> missing(
        DiskUseInfoMonitor::createInstance(dir.filePath(QStringLiteral("nothing")), nullptr));
    QSignalSpy fileChanged(file.get(), &DiskUseInfoMonitor::changed);
    QSignalSpy missingChanged(missing.get(), &DiskUseInfoMonitor::changed);
    // wait() reports only emissions that come after it is called. One monitor's signal may arrive
    // while the test waits for the other, so the count is checked first.
    ASSERT_TRUE(fileChanged.count() > 0 || fileChanged.wait(5000));
    ASSERT_TRUE(missingChanged.count() > 0 || missingChanged.wait(5000));
    EXPECT_EQ(file->info().pathSpaceUseInBytes(), 4321);
    // A path that doesn't exist still emits changed, but with a null info and not a size of zero.
    EXPECT_TRUE(missing->info().isNull());
}

TEST(DiskUseInfoWorker, DirectoryWalksPauseInProportionToTheirCost)
{
    struct Case
    {
        qint64 walkMs, pauseMs;
    };
    // The pause is 100 times the walk: 5 ms gives 500 and 200 ms gives 20000. For 9000 ms that
    // factor would give 900000, where the limit applies.
    const Case cases[] = {
        { 0, 0 }, // a small directory is walked at every sample
        { 5, 500 }, { 200, 20000 },
        { 9000, DiskUseInfoWorker::kMaxWalkPauseMs }, // capped, so the sum is never hours old
    };
    for (const Case& c : cases)
        EXPECT_EQ(DiskUseInfoWorker::pauseAfterWalkMs(c.walkMs), c.pauseMs) << c.walkMs;
}

TEST(RamInfo, FetchAndLogForm)
{
    // The three arguments are total, free and process use; distinct values would expose a swapped
    // pair.
    EXPECT_EQ(RamInfo(1, 2, 3).toString(),
        "RamInfo[m_systemTotalRamInBytes=1, m_systemFreeRamInBytes=2, "
        "m_currentProcessRamUseInBytes=3]");
    EXPECT_EQ(RamInfo().toString(), "RamInfo[Null]");
    const RamInfo now = RamInfo::fetch();
    EXPECT_FALSE(now.isNull());
    EXPECT_GT(now.systemTotalRamInBytes(), now.systemFreeRamInBytes());
    EXPECT_GT(now.currentProcessRamUseInBytes(), 0);
    // The kernel reports the total in KiB, so a remainder would mean that the conversion to bytes
    // went wrong.
    EXPECT_EQ(now.systemTotalRamInBytes() % 1024, 0);
}
