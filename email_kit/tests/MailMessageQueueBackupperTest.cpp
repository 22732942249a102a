/*
 * Checks the backup of a mail queue to "<session>.mail.backup" and its restoration, using real
 * files in a temporary directory. The tests build messages with numbered, write them with backup
 * or by hand, and then compare the restored queue, the directory contents and the captured log.
 * Besides the round trip they cover unreadable input, empty arguments, file permissions and a
 * write that fails half-way.
 */
#include "email_kit/src/impl/MailMessageQueueBackupper.h"

#include "serialization/src/ArgList.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/TempDir.h"

#include <QDir>
#include <QFile>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

using email_kit_impl::MailMessageQueue;
using email_kit_impl::MailMessageQueueBackupper;
using email_kit_impl::MailMessageQueueEntry;

namespace {

// Builds a message whose fields depend on n, so mixed-up or reordered messages show. The
// attachment is n zero bytes and an "x": for n = 2 that is three bytes, which a reader stopping at
// the first zero would lose. Odd numbers are Html, even ones PlainText.
EmailMessage numbered(int n)
{
    EmailMessage message(
        EmailAddress(QStringLiteral("from@example.org"), QStringLiteral("Отправитель")),
        { EmailAddress(QStringLiteral("to%1@example.org").arg(n), QStringLiteral("R%1").arg(n)),
            EmailAddress(QStringLiteral("cc@example.org"), QString()) },
        QStringLiteral("subject %1").arg(n), QStringLiteral("text %1").arg(n),
        n % 2 ? EmailMessage::Html : EmailMessage::PlainText);
    message.addAttachment(EmailAttachment(
        QByteArray(n, '\0') + "x", QStringLiteral("f%1").arg(n), QStringLiteral("image/png")));
    return message;
}

// A failed ASSERT_TRUE marks the test as failed but leaves only this helper; the calling test runs
// on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A file that cannot be opened reads as empty, so callers must rule out an empty result before
// comparing.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

MailMessageQueue queueOf(const QList<EmailMessage>& messages)
{
    MailMessageQueue queue;
    for (const EmailMessage& message : messages) {
        queue.append(MailMessageQueueEntry(message, QString()));
    }
    return queue;
}

/// Makes every write of this process that would grow a file past the limit fail (EFBIG), while
/// it lives.
class FileSizeLimit
{
public:
    // Going over the limit raises SIGXFSZ, which ends the process by default; with the signal
    // ignored, the write returns an error instead. Only the soft limit is lowered, because an
    // unprivileged process could not raise the hard limit again.
    explicit FileSizeLimit(rlim_t bytes)
    {
        EXPECT_EQ(getrlimit(RLIMIT_FSIZE, &m_previous), 0);
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_previous;
        limit.rlim_cur = bytes;
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    }
    // The limit is lifted before the signal handler returns, so no write can meet the limit with
    // the default action in place.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousHandler);
    }

private:
    rlimit m_previous {};
    void (*m_previousHandler)(int) = nullptr;
};

} // namespace

// A full round trip: order and content must survive, and a successful restore must consume the
// file.
TEST(MailMessageQueueBackupperTest, RestoresThreeMessagesInOrderAndRemovesTheFile)
{
    test_support::TempDir dir;
    const QString session = dir.filePath(QStringLiteral("s"));
    MailMessageQueue queue;
    for (int n = 1; n <= 3; ++n) {
        queue.append(MailMessageQueueEntry(numbered(n), QStringLiteral("id%1").arg(n)));
    }
    test_support::LogCapture log;
    MailMessageQueueBackupper::backup(session, queue);
    EXPECT_TRUE(log.contains(QStringLiteral("Backupping 3 messages for session: ") + session));
    ASSERT_TRUE(QFile::exists(session + QStringLiteral(".mail.backup")));

    const MailMessageQueue restored = MailMessageQueueBackupper::restore(session);
    EXPECT_FALSE(QFile::exists(session + QStringLiteral(".mail.backup")));
    EXPECT_TRUE(
        log.contains(QStringLiteral("Restored 3 messages from previous session: ") + session));
    ASSERT_EQ(restored.size(), 3);
    for (int n = 1; n <= 3; ++n) {
        const MailMessageQueueEntry& entry = restored.entries().at(n - 1);
        const EmailMessage expected = numbered(n);
        const EmailMessage got = entry.message();
        // The entries were queued as "id1" to "id3", yet come back without an id: ids do not
        // outlive the session.
        EXPECT_TRUE(entry.id().isEmpty());
        EXPECT_EQ(got.sender().displayName(), expected.sender().displayName());
        ASSERT_EQ(got.recipients().size(), 2);
        EXPECT_EQ(got.recipients().at(0).address(), expected.recipients().at(0).address());
        EXPECT_EQ(got.recipients().at(0).displayName(), expected.recipients().at(0).displayName());
        EXPECT_EQ(got.subject(), expected.subject());
        EXPECT_EQ(got.text(), expected.text());
        EXPECT_EQ(got.contentType(), expected.contentType());
        ASSERT_EQ(got.attachments().size(), 1);
        EXPECT_EQ(got.attachments().at(0).content(), expected.attachments().at(0).content());
        EXPECT_EQ(got.attachments().at(0).fileName(), expected.attachments().at(0).fileName());
        EXPECT_EQ(got.attachments().at(0).mimeType(), QStringLiteral("image/png"));
    }
}

// Writes the file by hand and so pins down its layout: an outer list of messages, each holding
// sender address, sender name, recipients, subject, text, an 8-bit content type and attachments.
// The number 7 must come back as 7, so restore may neither reject nor replace it.
TEST(MailMessageQueueBackupperTest, ForeignContentTypeReadsBackUnchanged)
{
    test_support::TempDir dir;
    const QString session = dir.filePath(QStringLiteral("s"));
    ArgList message;
    message.appendString(QStringLiteral("a@b.org"));
    message.appendString(QString());
    ArgList recipient;
    recipient.appendString(QStringLiteral("c@d.org"));
    recipient.appendString(QString());
    ArgList recipients;
    recipients.appendArgList(recipient);
    message.appendArgList(recipients);
    message.appendString(QStringLiteral("s"));
    message.appendString(QStringLiteral("t"));
    message.appendInt8(7);
    message.appendArgList(ArgList());
    ArgList file;
    file.appendArgList(message);
    writeFile(session + QStringLiteral(".mail.backup"), file.data());
    const MailMessageQueue restored = MailMessageQueueBackupper::restore(session);
    ASSERT_EQ(restored.size(), 1);
    EXPECT_EQ(int(restored.entries().at(0).message().contentType()), 7);
}

// Covers two kinds of damage: bytes that are no list at all, and a well-formed list whose message
// has six strings instead of the seven elements of the layout. Both must leave the file in place,
// so its content is not lost.
TEST(MailMessageQueueBackupperTest, UnparsableFileStaysAndGivesAnEmptyQueue)
{
    test_support::TempDir dir;
    const QString session = dir.filePath(QStringLiteral("s"));
    const QString path = session + QStringLiteral(".mail.backup");
    ArgList wrongShape;
    ArgList sixElements;
    for (int i = 0; i < 6; ++i) {
        sixElements.appendString(QStringLiteral("x"));
    }
    wrongShape.appendArgList(sixElements);
    for (const QByteArray& bytes : { QByteArray("not a list"), wrongShape.data() }) {
        writeFile(path, bytes);
        // A new capture for each input, so each must log exactly one critical message of its own.
        test_support::LogCapture log;
        EXPECT_TRUE(MailMessageQueueBackupper::restore(session).isEmpty());
        EXPECT_EQ(
            log.criticalCount(QStringLiteral("Failed to parse serialized SMTP backup: ") + path),
            1);
        EXPECT_TRUE(QFile::exists(path));
    }
}

// An empty queue must not overwrite an existing backup, which the "keep" bytes prove.
TEST(MailMessageQueueBackupperTest, EmptySessionNameOrQueueTouchesNoFile)
{
    test_support::TempDir dir;
    const QString session = dir.filePath(QStringLiteral("s"));
    const QString path = session + QStringLiteral(".mail.backup");
    writeFile(path, "keep");
    MailMessageQueueBackupper::backup(session, MailMessageQueue());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("keep"));

    MailMessageQueue queue;
    queue.append(MailMessageQueueEntry(numbered(1), QString()));
    // With an empty session name the path would shrink to the bare suffix, a file in the working
    // directory; backup must not create it.
    const QString cwdFile = QStringLiteral(".mail.backup");
    MailMessageQueueBackupper::backup(QString(), queue);
    EXPECT_FALSE(QFile::exists(cwdFile));
    EXPECT_TRUE(MailMessageQueueBackupper::restore(QString()).isEmpty());
}

// The old file is made readable by group and others first, so the test would notice if the new
// backup took over the permissions of the file it replaces.
TEST(MailMessageQueueBackupperTest, NewBackupReplacesTheOldOneReadableByTheOwnerOnly)
{
    test_support::TempDir dir;
    const QString session = dir.filePath(QStringLiteral("s"));
    const QString path = session + QStringLiteral(".mail.backup");
    writeFile(path, "old");
    ASSERT_TRUE(QFile::setPermissions(path,
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
            | QFileDevice::ReadOther));

    MailMessageQueueBackupper::backup(session, queueOf({ numbered(1), numbered(2) }));
    // The struct keyword is needed because the function stat has the same name.
    struct stat status
    {
    };
    ASSERT_EQ(stat(QFile::encodeName(path).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    // Hidden files are listed too, so a leftover temporary file would show up.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
        QStringList { QStringLiteral("s.mail.backup") });
    const MailMessageQueue restored = MailMessageQueueBackupper::restore(session);
    ASSERT_EQ(restored.size(), 2);
    EXPECT_EQ(restored.entries().at(1).message().subject(), QStringLiteral("subject 2"));
}

// The first backup becomes the previous one, and the second has to fail. The old bytes must then
// be unchanged, with one critical message and no partial file left beside them.
TEST(MailMessageQueueBackupperTest, FailedWriteKeepsThePreviousBackupAndSaysSo)
{
    test_support::TempDir dir;
    const QString session = dir.filePath(QStringLiteral("s"));
    const QString path = session + QStringLiteral(".mail.backup");
    MailMessageQueueBackupper::backup(session, queueOf({ numbered(1) }));
    const QByteArray previous = readFile(path);
    ASSERT_FALSE(previous.isEmpty());

    EmailMessage large = numbered(2);
    large.addAttachment(EmailAttachment(
        QByteArray(1024 * 1024, 'a'), QStringLiteral("big.bin"), QStringLiteral("a/b")));
    test_support::LogCapture log;
    {
        // The attachment alone has 1048576 bytes against a limit of 65536, so the write must fail.
        // The limit applies to the whole process, so the block ends it before the checks below.
        const FileSizeLimit limit(64 * 1024);
        MailMessageQueueBackupper::backup(session, queueOf({ numbered(1), large }));
    }
    EXPECT_EQ(log.criticalCount(QStringLiteral("Failed to write SMTP backup file: ") + path
                  + QStringLiteral(", any previous backup is kept: ")),
        1);
    EXPECT_EQ(readFile(path), previous);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
        QStringList { QStringLiteral("s.mail.backup") });
    // One message proves that the old backup is still readable; the failed queue held two.
    EXPECT_EQ(MailMessageQueueBackupper::restore(session).size(), 1);
}
