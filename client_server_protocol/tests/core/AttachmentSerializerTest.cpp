/*
 * Checks the byte form of attachments and attachment sets in both directions: hand-built argument
 * lists pin the element order and types, and read results are compared with what was written. For
 * id 1, makeAttachment and attachmentArgs describe the same attachment, one as an object and one
 * as its ten elements, so a value changed in one must be changed in the other. The failure tests
 * start from a filled output, which shows that a failed read leaves it alone, and look at the
 * critical log lines through LogCapture.
 */
#include "client_server_protocol/src/impl/AttachmentSerializer.h"
#include "model/media_attachments/src/Attachment.h"
#include "model/media_attachments/src/AttachmentSet.h"
#include "serialization/src/ArgList.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"

#include <gtest/gtest.h>

using client_server_protocol_impl::AttachmentSerializer;

namespace {

Attachment makeAttachment(qint64 id, const QString& fileName = QStringLiteral("report.pdf"))
{
    return Attachment(id, 20, 30,
        AttachmentState(AttachmentState::ReadyForDownloadFromServerToClient), fileName, 12345,
        QByteArray::fromHex("00ff10"), AttachmentProperties(true), 100, 200);
}

// State 15 is the number under which ReadyForDownloadFromServerToClient is written; the round-trip
// test relies on this default.
ArgList attachmentArgs(qint8 state = 15)
{
    ArgList args;
    args.appendInt64(1);
    args.appendInt64(20);
    args.appendInt64(30);
    args.appendInt8(state);
    args.appendString(QStringLiteral("report.pdf"));
    args.appendInt64(12345);
    args.appendByteArray(QByteArray::fromHex("00ff10"));
    args.appendByteArray(AttachmentProperties(true).toByteArray());
    args.appendInt64(100);
    args.appendInt64(200);
    return args;
}

} // namespace

TEST(AttachmentSerializerTest, AttachmentRoundTripsWithItsTenElements)
{
    const Attachment attachment = makeAttachment(1);
    const QByteArray bytes = AttachmentSerializer::toByteArray(attachment);
    // A round trip alone would also pass if writer and reader swapped the same two elements;
    // comparing with the hand-built list fixes the order.
    EXPECT_EQ(bytes, attachmentArgs().data());
    Attachment read;
    ASSERT_TRUE(AttachmentSerializer::fromByteArray(bytes, &read));
    EXPECT_FALSE(read.isNull());
    EXPECT_EQ(read.attachmentState(),
        AttachmentState(AttachmentState::ReadyForDownloadFromServerToClient));
    EXPECT_TRUE(read.properties().hasThumbnail());
    EXPECT_EQ(read.fileChecksum(), QByteArray::fromHex("00ff10"));
    EXPECT_EQ(AttachmentSerializer::toByteArray(read), bytes);
}

TEST(AttachmentSerializerTest, NullAttachmentIsZeroBytes)
{
    EXPECT_TRUE(AttachmentSerializer::toByteArray(Attachment()).isEmpty());
    // Starts non-null, so that isNull() below proves that zero bytes reset the output.
    Attachment read = makeAttachment(5);
    ASSERT_TRUE(AttachmentSerializer::fromByteArray(QByteArray(), &read));
    EXPECT_TRUE(read.isNull());
}

TEST(AttachmentSerializerTest, NonAsciiFileNameReadsBackUnchanged)
{
    const QString name = QStringLiteral("Отчёт 報告 ✓.pdf");
    Attachment read;
    ASSERT_TRUE(AttachmentSerializer::fromByteArray(
        AttachmentSerializer::toByteArray(makeAttachment(2, name)), &read));
    EXPECT_EQ(read.fileName(), name);
}

TEST(AttachmentSerializerTest, StateOutsideTheEnumerationReadsAsInitial)
{
    test_support::LogCapture log;
    Attachment read;
    // 2 is no known state, yet the read succeeds: Initial takes its place and one critical line
    // reports it.
    ASSERT_TRUE(AttachmentSerializer::fromByteArray(attachmentArgs(2).data(), &read));
    EXPECT_EQ(read.attachmentState(), AttachmentState(AttachmentState::Initial));
    EXPECT_EQ(log.criticalCount(QStringLiteral("Unexpected intValue:")), 1);
}

TEST(AttachmentSerializerTest, BadBodiesFailWithTheReadersText)
{
    ArgList checksumIsString;
    ArgList nineElements;
    {
        const ArgList full = attachmentArgs();
        // Elements 0 to 5 have the right types, so the read gets as far as index 6, where a string
        // stands in place of the checksum's byte array. Nothing after it is needed.
        checksumIsString.appendInt64(1);
        checksumIsString.appendInt64(20);
        checksumIsString.appendInt64(30);
        checksumIsString.appendInt8(15);
        checksumIsString.appendString(QStringLiteral("f"));
        checksumIsString.appendInt64(1);
        checksumIsString.appendString(QStringLiteral("00ff10"));
        nineElements = full;
        // Leaves indexes 0 to 8, so index 9 is the one reported as unreadable.
        nineElements.removeLast();
    }
    const Attachment before = makeAttachment(77);
    Attachment read = before;
    test_support::LogCapture log;
    EXPECT_FALSE(AttachmentSerializer::fromByteArray(checksumIsString.data(), &read));
    EXPECT_FALSE(AttachmentSerializer::fromByteArray(nineElements.data(), &read));
    EXPECT_EQ(log.texts(QtCriticalMsg),
        (QStringList { QStringLiteral("\"Cannot read QByteArray by index 6\""),
            QStringLiteral("\"Cannot read qint64 by index 9\"") }));
    EXPECT_EQ(read.attachmentId(), 77);
}

TEST(AttachmentSerializerTest, SetIsSortedByIdAndBadElementKeepsThePreviousSet)
{
    ArgList args;
    // The ids go in as 12, 10 and must come out as 10, 12.
    args.appendByteArray(AttachmentSerializer::toByteArray(makeAttachment(12)));
    args.appendByteArray(AttachmentSerializer::toByteArray(makeAttachment(10)));
    AttachmentSet read;
    ASSERT_TRUE(AttachmentSerializer::fromByteArray(args.data(), &read));
    ASSERT_EQ(read.attachments().size(), 2);
    EXPECT_EQ(read.attachments().at(0).attachmentId(), 10);
    EXPECT_EQ(read.attachments().at(1).attachmentId(), 12);
    EXPECT_EQ(AttachmentSerializer::toByteArray(read),
        AttachmentSerializer::toByteArray(
            AttachmentSet(QList<Attachment> { makeAttachment(10), makeAttachment(12) })));

    ArgList bad;
    bad.appendByteArray(AttachmentSerializer::toByteArray(makeAttachment(1)));
    // 08 opens an Int64, which needs eight value bytes, but only one follows. The good attachment
    // before it must not reach the output.
    bad.appendByteArray(QByteArray::fromHex("0801"));
    test_support::LogCapture log;
    EXPECT_FALSE(AttachmentSerializer::fromByteArray(bad.data(), &read));
    EXPECT_EQ(read.attachments().size(), 2);
    EXPECT_EQ(log.texts(QtCriticalMsg).size(), 1);

    // Empty input is a valid empty set, not a failure, so the two attachments kept so far are
    // replaced by none.
    ASSERT_TRUE(AttachmentSerializer::fromByteArray(QByteArray(), &read));
    EXPECT_TRUE(read.attachments().isEmpty());
    EXPECT_TRUE(AttachmentSerializer::toByteArray(AttachmentSet()).isEmpty());
}
