/*
 * Checks the mail kit's value types without any network: how error numbers become names and
 * descriptions, how socket errors are classified and mapped to the client's error, and when an
 * attachment counts as null. The tests share no state. Those that expect a complaint keep a
 * LogCapture alive around the calls, and the file test writes its input into a temporary directory
 * first.
 */
#include "email_kit/src/EmailAttachment.h"
#include "email_kit/src/SmtpClientError.h"
#include "email_kit/src/impl/SmtpSocketError.h"

#include "test_support/src/LogCapture.h"
#include "test_support/src/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

using email_kit_impl::SmtpSocketError;

TEST(SmtpClientErrorTest, NamesAndDescriptions)
{
    // Both lists are indexed by the numeric error value, so their order has to follow the enum: i
    // = 2 must give "AuthError" and "Authentication to SMTP server failed".
    const QStringList names { "NoError", "ConnectionError", "AuthError", "SmtpServerError",
        "InconsistentStateError" };
    const QStringList descriptions { "", "Connection to SMTP server failed",
        "Authentication to SMTP server failed", "SMTP server internal error occurred",
        "Inconsistent state error" };
    for (int i = 0; i < 5; ++i) {
        const SmtpClientError error = SmtpClientError::fromInt(i);
        EXPECT_EQ(error.value(), i);
        EXPECT_EQ(error.name(), names.at(i));
        EXPECT_EQ(error.description(), descriptions.at(i));
        EXPECT_EQ(error.isError(), i != 0);
    }
    EXPECT_EQ(SmtpClientError().value(), SmtpClientError::NoError);
    // fromName() finds only types registered under that name; for an unregistered one it gives an
    // invalid meta type and the comparison fails.
    EXPECT_EQ(QMetaType::fromName("SmtpClientError"), QMetaType::fromType<SmtpClientError>());
}

TEST(SmtpClientErrorTest, OutOfRangeNumbersLogCriticalAndGiveNoError)
{
    // 5 is one past the last known number and -1 one below the first. The capture is created per
    // value, so each must log exactly once.
    for (const int value : { 5, -1 }) {
        test_support::LogCapture log;
        EXPECT_EQ(SmtpClientError::fromInt(value).value(), SmtpClientError::NoError);
        EXPECT_EQ(log.criticalCount(QStringLiteral("Unexpected value:")), 1);
    }
    test_support::LogCapture log;
    // The cast goes round the check in fromInt(), so the object really holds 9 and its accessors
    // have to cope with it.
    const SmtpClientError odd(static_cast<SmtpClientError::Value>(9));
    EXPECT_EQ(odd.name(), QStringLiteral("Unknown(9)"));
    EXPECT_EQ(odd.description(), QStringLiteral("Unhandled case: 9"));
    // Two accessors ran but one line is expected: if both logged this text, the count would be 2.
    EXPECT_EQ(log.criticalCount(QStringLiteral("Unexpected SmtpClientError::m_value:")), 1);
}

TEST(SmtpSocketErrorTest, ClassifiesSocketErrors)
{
    struct Row
    {
        QAbstractSocket::SocketError socketError;
        bool isNull;
        SmtpSocketError::Code code;
        SmtpClientError::Value clientError;
    };
    // A failed handshake has its own internal code, yet the client sees it as a plain
    // ConnectionError.
    const Row rows[] = {
        { QAbstractSocket::UnknownSocketError, true, SmtpSocketError::NoError,
            SmtpClientError::NoError },
        { QAbstractSocket::ConnectionRefusedError, false, SmtpSocketError::ConnectionError,
            SmtpClientError::ConnectionError },
        { QAbstractSocket::RemoteHostClosedError, false, SmtpSocketError::ConnectionError,
            SmtpClientError::ConnectionError },
        { QAbstractSocket::SslHandshakeFailedError, false, SmtpSocketError::EncryptionError,
            SmtpClientError::ConnectionError },
        { QAbstractSocket::HostNotFoundError, false, SmtpSocketError::UnexpectedError,
            SmtpClientError::InconsistentStateError },
        { QAbstractSocket::ProxyConnectionRefusedError, false, SmtpSocketError::UnexpectedError,
            SmtpClientError::InconsistentStateError },
    };
    for (const Row& row : rows) {
        const SmtpSocketError error = SmtpSocketError::createFrom(row.socketError);
        EXPECT_EQ(error.isNull(), row.isNull) << row.socketError;
        EXPECT_EQ(error.code(), row.code) << row.socketError;
        EXPECT_EQ(error.toSmtpClientError().value(), row.clientError) << row.socketError;
        // Relies on the numeric order of Code: renumbering the enum changes which rows are
        // expected to be recoverable.
        EXPECT_EQ(error.isRecoverable(), row.code < 2) << row.socketError;
    }
    // No row above yields AuthError or SmtpServerError, so these two are built from the code
    // directly.
    EXPECT_EQ(SmtpSocketError(SmtpSocketError::AuthError).toSmtpClientError().value(),
        SmtpClientError::AuthError);
    EXPECT_EQ(SmtpSocketError(SmtpSocketError::SmtpServerError).toSmtpClientError().value(),
        SmtpClientError::SmtpServerError);
}

TEST(EmailAttachmentTest, FromContent)
{
    // A missing file name or missing content makes the attachment null; a missing MIME type only
    // selects the generic default.
    EXPECT_TRUE(EmailAttachment("data", QString(), QStringLiteral("text/plain")).isNull());
    EXPECT_TRUE(EmailAttachment(QByteArray(), QStringLiteral("a"), QString()).isNull());
    const EmailAttachment attachment("data", QStringLiteral("a.bin"), QString());
    EXPECT_FALSE(attachment.isNull());
    EXPECT_EQ(attachment.mimeType(), QStringLiteral("application/octet-stream"));
}

TEST(EmailAttachmentTest, FromFile)
{
    test_support::TempDir dir;
    const QString path = dir.filePath(QStringLiteral("note.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("plain text\n");
    // Closing flushes QFile's buffer, so fromFile() finds the whole text on disk.
    file.close();
    const EmailAttachment attachment = EmailAttachment::fromFile(path);
    EXPECT_FALSE(attachment.isNull());
    EXPECT_EQ(attachment.fileName(), QStringLiteral("note.txt"));
    EXPECT_EQ(attachment.mimeType(), QStringLiteral("text/plain"));
    EXPECT_EQ(attachment.content(), QByteArray("plain text\n"));

    // An empty file, a missing file and an empty path all end in the same null attachment.
    const QString empty = dir.filePath(QStringLiteral("empty.txt"));
    QFile emptyFile(empty);
    ASSERT_TRUE(emptyFile.open(QIODevice::WriteOnly));
    emptyFile.close();
    EXPECT_TRUE(EmailAttachment::fromFile(empty).isNull());
    EXPECT_TRUE(EmailAttachment::fromFile(dir.filePath(QStringLiteral("missing"))).isNull());
    EXPECT_TRUE(EmailAttachment::fromFile(QString()).isNull());
}
