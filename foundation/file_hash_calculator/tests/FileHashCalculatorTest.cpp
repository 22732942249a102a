/*
 * Runs the calculator against real temporary files and compares its digests with ones computed
 * independently while writing. The tests cover a file of several blocks, an empty one, a missing
 * one, a second start and early destruction. Signals come through the event loop, so each test
 * must spin it before it looks at the results.
 */
#include "foundation/file_hash_calculator/src/FileHashCalculator.h"

#include "test_support/src/LogCapture.h"
#include "test_support/src/TempDir.h"
#include "test_support/src/WaitUntil.h"

#include <QCryptographicHash>
#include <QFile>
#include <QPointer>
#include <QSignalSpy>
#include <QThreadPool>

#include <gtest/gtest.h>

using test_support::waitUntil;

namespace {

// Fills a file with a repeating pattern and returns the SHA-1 of what it wrote. A size of 0
// creates an empty file and returns the digest of no data.
QByteArray writeFile(const QString& path, qint64 size)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    QByteArray chunk(1024 * 1024, Qt::Uninitialized);
    // Bytes run 7, 38, 69 and so on, modulo 256, so the content is the same on each run.
    for (qsizetype i = 0; i < chunk.size(); ++i)
        chunk[i] = static_cast<char>((i * 31 + 7) & 0xff);
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (qint64 written = 0; written < size;) {
        // The last piece is cut to the remainder: for 25 MiB + 123 the loop writes 25 full chunks,
        // then 123 bytes.
        const QByteArray piece = chunk.left(qMin<qint64>(chunk.size(), size - written));
        file.write(piece);
        hash.addData(piece);
        written += piece.size();
    }
    return hash.result();
}

} // namespace

TEST(FileHashCalculator, HashesAMultiBlockFileInTheBackgroundAndDeletesItself)
{
    test_support::TempDir dir;
    const QString path = dir.filePath(QStringLiteral("big.bin"));
    // With 10 MiB blocks this size takes three reads, of 10 MiB, 10 MiB and 5 MiB + 123 bytes, so
    // the digest must carry over block borders.
    const QByteArray expected = writeFile(path, 25 * 1024 * 1024 + 123);

    // The guarded pointer turns null when the object deletes itself, which the last check waits
    // for.
    QPointer<FileHashCalculator> calculator = new FileHashCalculator(path);
    QSignalSpy finished(calculator.data(), &FileHashCalculator::finished);
    QSignalSpy progress(calculator.data(), &FileHashCalculator::progress);
    calculator->startAndDeleteWhenFinished();
    EXPECT_GE(calculator->taskId(), 0);
    ASSERT_TRUE(finished.wait(20000));
    EXPECT_EQ(finished.first().at(0).toByteArray(), expected);
    EXPECT_TRUE(finished.first().at(1).toString().isNull());
    // A fast run may report no progress at all, because reports are at least 500 ms apart; only
    // those that came are checked.
    for (const QList<QVariant>& report : progress) {
        EXPECT_LE(report.at(0).toLongLong(), report.at(1).toLongLong());
        EXPECT_EQ(report.at(1).toLongLong(), 25 * 1024 * 1024 + 123);
    }
    // Self-deletion is deferred to the event loop, so it can still be pending when finished has
    // been seen.
    EXPECT_TRUE(waitUntil([&] { return calculator.isNull(); }, 2000));
}

TEST(FileHashCalculator, EmptyAndMissingFiles)
{
    test_support::TempDir dir;
    const QString emptyPath = dir.filePath(QStringLiteral("empty"));
    writeFile(emptyPath, 0);
    auto* empty = new FileHashCalculator(emptyPath);
    QSignalSpy emptyFinished(empty, &FileHashCalculator::finished);
    QSignalSpy emptyProgress(empty, &FileHashCalculator::progress);
    empty->startAndDeleteWhenFinished();
    ASSERT_TRUE(emptyFinished.wait(5000));
    EXPECT_EQ(emptyFinished.first().at(0).toByteArray(),
        QCryptographicHash::hash(QByteArray(), QCryptographicHash::Sha1));
    EXPECT_TRUE(emptyFinished.first().at(1).toString().isNull());
    EXPECT_EQ(emptyProgress.count(), 0);

    const QString missingPath = dir.filePath(QStringLiteral("missing"));
    // Opening the missing file here as well obtains the system's own error text, so the expected
    // message does not depend on platform or language.
    QFile probe(missingPath);
    probe.open(QIODevice::ReadOnly);
    auto* missing = new FileHashCalculator(missingPath);
    QSignalSpy missingFinished(missing, &FileHashCalculator::finished);
    missing->startAndDeleteWhenFinished();
    ASSERT_TRUE(missingFinished.wait(5000));
    EXPECT_TRUE(missingFinished.first().at(0).toByteArray().isEmpty());
    EXPECT_EQ(missingFinished.first().at(1).toString(),
        QStringLiteral("Cannot open file: ") + missingPath + QStringLiteral("; ")
            + probe.errorString());
}

TEST(FileHashCalculator, StartsOnceAndACancelledCalculatorHearsNothing)
{
    test_support::TempDir dir;
    const QString path = dir.filePath(QStringLiteral("f.bin"));
    writeFile(path, 4096);
    {
        test_support::LogCapture capture;
        auto* calculator = new FileHashCalculator(path);
        QSignalSpy finished(calculator, &FileHashCalculator::finished);
        calculator->startAndDeleteWhenFinished();
        // The second call must log and leave the running task alone; a second task would show up
        // as a second finished signal.
        calculator->startAndDeleteWhenFinished();
        EXPECT_EQ(capture.texts(QtCriticalMsg),
            QStringList { "This method can only be called once for a single instance of "
                          "FileHashCalculator." });
        ASSERT_TRUE(finished.wait(5000));
        // Waiting for the pool and then processing events lets a surplus signal arrive before the
        // count is checked.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        EXPECT_EQ(finished.count(), 1);
    }

    // Destroyed right after the start: the task stops before its first block and emits nothing.
    int signals_ = 0;
    // Repetition varies how far the task gets before the deletion: it may still be queued, be
    // running or have emitted already. In the last case the queued call is dropped together with
    // its receiver.
    for (int i = 0; i < 20; ++i) {
        auto* calculator = new FileHashCalculator(path);
        QObject::connect(calculator, &FileHashCalculator::finished, [&] { ++signals_; });
        QObject::connect(calculator, &FileHashCalculator::progress, [&] { ++signals_; });
        calculator->startAndDeleteWhenFinished();
        delete calculator;
    }
    // The pool must be idle before the events are processed, or a late signal could escape the
    // count.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(signals_, 0);
}
