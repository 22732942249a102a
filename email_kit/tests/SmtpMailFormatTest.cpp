/*
 * Checks the exact text of the mails that SmtpMailSender::buildContent() produces, along with the
 * date and encoded-word helpers in Utils whose formats appear in it. The time is passed in, so a
 * message without attachments can be compared byte for byte. With attachments the boundary is not
 * known beforehand, so it is read out of the content and then used to check the parts.
 */
#include "email_kit/src/impl/SmtpMailSender.h"
#include "email_kit/src/impl/Utils.h"

#include <QRegularExpression>
#include <QTimeZone>

#include <gtest/gtest.h>

using email_kit_impl::SmtpMailSender;
using email_kit_impl::Utils;

namespace {

// The fixed offset of one hour makes the result independent of the machine's time zone, and the
// one-digit hour, minute and second show the zero padding.
const QDateTime fixedTime(QDate(2026, 12, 14), QTime(9, 5, 7), QTimeZone(3600));

EmailMessage message(const QString& subject, const QString& text)
{
    return EmailMessage(EmailAddress(QStringLiteral("a@example.org"), QStringLiteral("A")),
        { EmailAddress(QStringLiteral("b@example.org"), QStringLiteral("B")),
            EmailAddress(QStringLiteral("c@example.org"), QStringLiteral("C")) },
        subject, text, EmailMessage::PlainText);
}

} // namespace

TEST(SmtpMailFormatTest, MailDate)
{
    EXPECT_EQ(Utils::toMailDateFormatString(fixedTime),
        QStringLiteral("Mon, 14 Dec 2026 09:05:07 +0100"));
    // The offset is -16200 seconds, which must become -0430, and the day of the month stays
    // unpadded.
    EXPECT_EQ(Utils::toMailDateFormatString(
                  QDateTime(QDate(2026, 3, 1), QTime(23, 0, 0), QTimeZone(-(4 * 3600 + 30 * 60)))),
        QStringLiteral("Sun, 1 Mar 2026 23:00:00 -0430"));
    EXPECT_EQ(
        Utils::toMailDateFormat(QDateTime(QDate(2026, 7, 4), QTime(0, 0, 0), QTimeZone::utc())),
        QByteArray("Sat, 4 Jul 2026 00:00:00 +0000"));
}

TEST(SmtpMailFormatTest, EncodedWords)
{
    EXPECT_EQ(Utils::toBase64EscapedString(QString()),
        QStringLiteral("=?UTF-8?B?"
                       "?="));
    EXPECT_EQ(Utils::toBase64EscapedText(QStringLiteral("Привет")),
        "=?UTF-8?B?" + QStringLiteral("Привет").toUtf8().toBase64() + "?=");
}

TEST(SmtpMailFormatTest, SinglePartMessageIsDotStuffedAndEnded)
{
    // Both lines that begin with a dot get a second one, and the missing final line break is added
    // before the dot that ends the mail.
    const QByteArray content = SmtpMailSender::buildContent(
        message(QString(), QStringLiteral(".\r\nx\r\n.y")), fixedTime);
    EXPECT_EQ(content,
        QByteArray("From: =?UTF-8?B?QQ==?= <a@example.org>\r\n"
                   "To: =?UTF-8?B?Qg==?= <b@example.org>, =?UTF-8?B?Qw==?= <c@example.org>\r\n"
                   "Date: Mon, 14 Dec 2026 09:05:07 +0100\r\n"
                   "Subject: =?UTF-8?B?"
                   "?=\r\n"
                   "MIME-Version: 1.0\r\n"
                   "Content-Type: text/plain; charset=UTF-8\r\n"
                   "Content-Transfer-Encoding: 8bit\r\n\r\n"
                   "..\r\nx\r\n..y\r\n"
                   ".\r\n"));
}

TEST(SmtpMailFormatTest, AttachmentsAreWrappedBase64PartsBetweenBoundaries)
{
    EmailMessage mail = message(QStringLiteral("s"), QStringLiteral("body"));
    // 200 bytes make 268 Base64 characters, which wrap into three lines of 76 and one of 40.
    const QByteArray data(200, '\xab');
    mail.addAttachment(EmailAttachment(data, QStringLiteral("f.bin"), QStringLiteral("image/png")));
    mail.addAttachment(EmailAttachment());
    const QByteArray content = SmtpMailSender::buildContent(mail, fixedTime);

    const QRegularExpression boundaryPattern(QStringLiteral("boundary=([0-9a-f]{32})\r\n"));
    const QRegularExpressionMatch match = boundaryPattern.match(QString::fromLatin1(content));
    ASSERT_TRUE(match.hasMatch());
    const QByteArray boundary = match.captured(1).toLatin1();
    EXPECT_TRUE(content.contains("--" + boundary
        + "\r\nContent-Disposition: inline\r\n"
          "Content-Type: text/plain; charset=UTF-8\r\n"));
    EXPECT_TRUE(
        content.contains("Content-Disposition: attachment; filename=\"=?UTF-8?B?Zi5iaW4=?=\""
                         "\r\nContent-Type: image/png\r\n"));
    EXPECT_TRUE(content.endsWith("--" + boundary + "--\r\n.\r\n"));
    EXPECT_EQ(content.count("Content-Disposition: attachment"), 1);

    const QByteArray encoded = data.toBase64();
    const QByteArray wrapped = encoded.left(76) + "\r\n" + encoded.mid(76, 76) + "\r\n"
        + encoded.mid(152, 76) + "\r\n" + encoded.mid(228) + "\r\n";
    // The closing boundary follows the wrapped data directly, so the null attachment has left no
    // empty part behind.
    EXPECT_TRUE(content.contains("\r\n\r\n" + wrapped + "--" + boundary + "--"));
}

TEST(SmtpMailFormatTest, OnlyNullAttachmentsStillGiveTheMultipartFrame)
{
    EmailMessage mail = message(QStringLiteral("s"), QStringLiteral("body"));
    mail.addAttachment(EmailAttachment());
    const QByteArray content = SmtpMailSender::buildContent(mail, fixedTime);
    // The multipart form depends on attachments having been added, not on one of them having
    // content.
    EXPECT_TRUE(content.contains("Content-Type: multipart/mixed; boundary="));
    EXPECT_FALSE(content.contains("Content-Disposition: attachment"));
    EXPECT_TRUE(content.endsWith("--\r\n.\r\n"));
}
