#include "storage/src/SQLiteDatabase.h"
#include "storage/src/SQLiteStatement.h"
#include "test_support/src/TempDir.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>

namespace {

QString scalar(SQLiteDatabase* database, const QString& sql)
{
    SQLiteStatementWrapper select(sql, database);
    return select.nextRow() ? select.nextString() : QString();
}

// A process killed in the middle of a pass leaves a sound file that holds every pass committed
// before the kill, and no part of the pass it was in.
TEST(StorageDurabilityTest, KillInTheMiddleOfAPassKeepsEveryCommittedPassWhole)
{
    const qint64 idsPerPass = 500;
    for (int round = 0; round < 3; ++round) {
        test_support::TempDir dir;
        const QString path = dir.filePath(QStringLiteral("s.db"));
        QProcess child;
        child.start(
            QStringLiteral(STORAGE_DURABILITY_CHILD), { path, QString::number(idsPerPass) });
        ASSERT_TRUE(child.waitForStarted());
        qint64 reported = 0;
        const qint64 target = 5 + 7 * round;
        while (reported < target) {
            ASSERT_TRUE(child.waitForReadyRead(30000)) << "the child reported nothing";
            while (child.canReadLine()) {
                reported = child.readLine().trimmed().toLongLong();
            }
        }
        ::kill(pid_t(child.processId()), SIGKILL);
        ASSERT_TRUE(child.waitForFinished(30000));
        EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);

        SQLiteDatabase database(path);
        EXPECT_EQ(
            scalar(&database, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
        const qint64 committedPass
            = scalar(&database, QStringLiteral("SELECT CAST(DATA AS TEXT) FROM SERVER_PROPERTY"))
                  .toLongLong();
        const qint64 nextId = scalar(&database,
            QStringLiteral("SELECT NEXT_ENTITY_ID FROM ID_COUNTER WHERE ENTITY_TYPE = 6"))
                                  .toLongLong();
        EXPECT_GE(committedPass, reported);
        // The ids of exactly the committed passes, not one of an unfinished pass.
        EXPECT_EQ(nextId, committedPass * idsPerPass + 1);
    }
}

} // namespace
