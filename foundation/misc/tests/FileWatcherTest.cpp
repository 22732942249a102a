/*
 * Drives a file watcher through creation, modification and removal of a file and checks which
 * signals arrive and in what order. The watcher polls, so the tests change the disk and then wait
 * with a time limit for the signals. Modification times are set explicitly, because they decide
 * whether a change is seen. The first check keeps the default interval of 1000 ms even when a new
 * interval is set right after construction, and the waiting times are chosen around that.
 */
#include "foundation/misc/src/FileWatcher.h"

#include "test_support/src/Printers.h"
#include "test_support/src/TempDir.h"
#include "test_support/src/WaitUntil.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Records the order in which the watcher's signals arrive.
struct SignalLog
{
    // The lambdas hold this and the connections have no context object, so they last as long as
    // the watcher. The log must stay in place, and no signal may be emitted after it is gone.
    explicit SignalLog(FileWatcher* watcher)
    {
        QObject::connect(watcher, &FileWatcher::fileCreated,
            [this] { names.append(QStringLiteral("created")); });
        QObject::connect(watcher, &FileWatcher::fileDeleted,
            [this] { names.append(QStringLiteral("deleted")); });
        QObject::connect(watcher, &FileWatcher::fileTouched,
            [this] { names.append(QStringLiteral("touched")); });
        QObject::connect(watcher, &FileWatcher::fileEitherCreatedOrDeletedOrTouched,
            [this] { names.append(QStringLiteral("any")); });
    }
    QStringList names;
};

// The flush has to come before setFileTime: data still buffered would be written at close and
// could move the modification time to the present.
void writeFile(const QString& path, const QByteArray& data, const QDateTime& modified)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(data);
    ASSERT_TRUE(file.flush());
    ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
}

TEST(FileWatcher, SignalsCreationChangeAndRemoval)
{
    test_support::TempDir dir;
    const QString path = dir.filePath(QStringLiteral("cert.pem"));
    FileWatcher watcher(path);
    EXPECT_EQ(watcher.filePathName(), path);
    EXPECT_EQ(watcher.checkIntervalInMillis(), 1000);
    watcher.setCheckIntervalInMillis(100);
    SignalLog log(&watcher);
    EXPECT_FALSE(watcher.isFileExist());

    // Starting 100 seconds back leaves room for the later time of base + 10 s without reaching
    // into the future.
    const QDateTime base = QDateTime::currentDateTimeUtc().addSecs(-100);
    writeFile(path, "one", base);
    // No event loop has run since the write, so this answer has to come from the disk and not from
    // the last check.
    EXPECT_TRUE(watcher.isFileExist());
    // A change brings two signals, the specific one and then the general one, so waiting for two
    // names catches the pair.
    ASSERT_TRUE(test_support::waitUntil([&] { return log.names.size() >= 2; }, 3000));
    EXPECT_EQ(log.names, (QStringList { QStringLiteral("created"), QStringLiteral("any") }));

    log.names.clear();
    writeFile(path, "two", base.addSecs(10));
    ASSERT_TRUE(test_support::waitUntil([&] { return log.names.size() >= 2; }, 3000));
    EXPECT_EQ(log.names, (QStringList { QStringLiteral("touched"), QStringLiteral("any") }));

    // Clearing between steps lets the size condition count the signals of the next step alone.
    log.names.clear();
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(test_support::waitUntil([&] { return log.names.size() >= 2; }, 3000));
    EXPECT_EQ(log.names, (QStringList { QStringLiteral("deleted"), QStringLiteral("any") }));
}

// A file that is there at construction is the starting state and brings no "created" signal.
TEST(FileWatcher, ExistingFileIsQuietUntilItChanges)
{
    test_support::TempDir dir;
    const QString path = dir.filePath(QStringLiteral("key.pem"));
    const QDateTime base = QDateTime::currentDateTimeUtc().addSecs(-100);
    writeFile(path, "key", base);
    FileWatcher watcher(path);
    watcher.setCheckIntervalInMillis(100);
    SignalLog log(&watcher);
    // Rewriting with the same modification time goes unseen.
    writeFile(path, "other", base);
    // 1500 ms reaches past the first check at about 1000 ms and several of the following ones at
    // 100 ms, so the silence is a real result.
    EXPECT_FALSE(test_support::waitUntil([&] { return !log.names.isEmpty(); }, 1500));
    writeFile(path, "other", base.addSecs(1));
    ASSERT_TRUE(test_support::waitUntil([&] { return log.names.size() >= 2; }, 3000));
    EXPECT_EQ(log.names, (QStringList { QStringLiteral("touched"), QStringLiteral("any") }));
}

TEST(FileWatcher, NewIntervalAppliesAfterFirstCheck)
{
    test_support::TempDir dir;
    const QString path = dir.filePath(QStringLiteral("late.pem"));
    FileWatcher watcher(path);
    QElapsedTimer clock;
    clock.start();
    watcher.setCheckIntervalInMillis(5000);
    EXPECT_EQ(watcher.checkIntervalInMillis(), 5000);
    QSignalSpy created(&watcher, &FileWatcher::fileCreated);
    writeFile(path, "x", QDateTime::currentDateTimeUtc());
    ASSERT_TRUE(test_support::waitUntil([&] { return created.count() > 0; }, 2500));
    // Detection in under 2000 ms shows that the first check did not wait for the new 5000 ms.
    EXPECT_LT(clock.elapsed(), 2000);

    // The next check is about five seconds away: a removal now stays unseen for a while.
    QSignalSpy deleted(&watcher, &FileWatcher::fileDeleted);
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_FALSE(test_support::waitUntil([&] { return deleted.count() > 0; }, 2000));
}

} // namespace
