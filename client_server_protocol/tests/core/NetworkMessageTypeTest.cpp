/*
 * Checks the conversions between message numbers, enum values and names against the separate wire
 * table, which these tests take as the reference. Numbers go through fromInt and names through
 * name(), while a LogCapture in scope collects what the calls log, so a test can demand either
 * silence or one exact critical message. The set returned by all() is then checked for contents
 * and order, and it drives the comparison of the compression rule with a list of exceptions. Its
 * size is kWireTypeCount plus 2, because Unknown and the compression mark are not rows of the
 * table.
 */
#include "client_server_protocol/src/core/NetworkMessageType.h"
#include "client_server_protocol/tests/core/WireTypeTable.h"

#include "serialization/src/FlatSet.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"

#include <gtest/gtest.h>

using client_server_protocol::NetworkMessageType;

using protocol_test::kAboveWireTable;
using protocol_test::kHighestWireType;
using protocol_test::kWireTable;
using protocol_test::kWireTypeCount;
using protocol_test::WireType;

TEST(NetworkMessageTypeTest, EveryWireTypeRoundTripsByNumberAndName)
{
    test_support::LogCapture log;
    for (const WireType& row : kWireTable) {
        const NetworkMessageType type = NetworkMessageType::fromInt(row.number);
        EXPECT_EQ(int(type.value()), row.number);
        EXPECT_EQ(type.name(), QLatin1String(row.name)) << row.number;
    }
    EXPECT_TRUE(log.texts().isEmpty());
}

TEST(NetworkMessageTypeTest, NumbersOutsideTheTableLogAndGiveUnknown)
{
    // Collects the holes between 1 and the highest number, such as 5 or 11 to 13, so a new row
    // takes its number off this list by itself.
    QList<int> gaps;
    for (int value = 1; value <= kHighestWireType; ++value) {
        if (std::none_of(std::begin(kWireTable), std::end(kWireTable),
                [value](const WireType& row) { return row.number == value; })) {
            gaps.append(value);
        }
    }
    // Adds a negative number, the first number past the table, both neighbours of the mark 32512,
    // and two numbers too large for a signed 16-bit value. Cut to 16 bits, 70000 would become
    // 4464, yet the log must show 70000.
    gaps << -1 << kAboveWireTable << 32511 << 32513 << 65535 << 70000;
    for (int value : gaps) {
        // A new capture for each value keeps the expected count at one message per lookup.
        test_support::LogCapture log;
        EXPECT_EQ(NetworkMessageType::fromInt(value), NetworkMessageType::Unknown) << value;
        // This has to be an ASSERT, because first() below needs a non-empty list.
        ASSERT_EQ(log.texts(QtCriticalMsg).size(), 1) << value;
        EXPECT_EQ(log.texts(QtCriticalMsg).first(),
            QStringLiteral("Unexpected value: ") + QString::number(value));
    }
}

TEST(NetworkMessageTypeTest, UnknownAndMarkAreInTheTable)
{
    test_support::LogCapture log;
    // A failed lookup gives Unknown as well, so only the empty log at the end shows that 0 is a
    // known number.
    EXPECT_EQ(NetworkMessageType::fromInt(0), NetworkMessageType::Unknown);
    EXPECT_EQ(NetworkMessageType::fromInt(32512),
        NetworkMessageType::NetworkMessageWithCompressedArgsDataMark);
    EXPECT_EQ(NetworkMessageType(NetworkMessageType::Unknown).name(), QStringLiteral("Unknown"));
    EXPECT_EQ(
        NetworkMessageType(NetworkMessageType::NetworkMessageWithCompressedArgsDataMark).name(),
        QStringLiteral("NetworkMessageWithCompressedArgsDataMark"));
    EXPECT_EQ(NetworkMessageType(NetworkMessageType::HandshakeRequest).name(),
        QStringLiteral("HandshakeRequest"));
    EXPECT_EQ(NetworkMessageType(NetworkMessageType::ResetServerIdResponse).name(),
        QStringLiteral("ResetServerIdResponse"));
    EXPECT_TRUE(log.texts().isEmpty());
}

TEST(NetworkMessageTypeTest, NameOfAValueOutsideTheTableIsItsDigits)
{
    test_support::LogCapture log;
    // The cast goes around fromInt, which would have turned the unlisted number 5 into Unknown.
    const NetworkMessageType type(static_cast<NetworkMessageType::Value>(5));
    EXPECT_EQ(type.name(), QStringLiteral("5"));
    EXPECT_EQ(
        log.texts(QtCriticalMsg), QStringList { QStringLiteral("Unexpected m_value: \"5\"") });
}

TEST(NetworkMessageTypeTest, AllHoldsEveryValueAscending)
{
    const FlatSet<short>& all = NetworkMessageType::all();
    ASSERT_EQ(all.size(), kWireTypeCount + 2);
    const QList<short> list = all.list();
    EXPECT_EQ(list.mid(0, 6), (QList<short> { 0, 1, 2, 3, 4, 6 }));
    // Unknown sits at index 0 and shifts the rows by one, so the last two rows are at
    // kWireTypeCount - 1 and kWireTypeCount, and the mark closes the list.
    EXPECT_EQ(list.mid(kWireTypeCount - 1),
        (QList<short> { short(kWireTable[kWireTypeCount - 2].number),
            short(kWireTable[kWireTypeCount - 1].number), 32512 }));
    // Equal addresses mean that repeated calls hand out one shared set, not a new one each time.
    EXPECT_EQ(&all, &NetworkMessageType::all());
    for (const WireType& row : kWireTable) {
        EXPECT_TRUE(all.contains(short(row.number))) << row.number;
    }
}

TEST(NetworkMessageTypeTest, MediaAndPictureTypesAreNotWorthCompressing)
{
    const QSet<int> notWorthIt = protocol_test::typeNumbers(
        { NetworkMessageType::UserPictureResponse, NetworkMessageType::CameraSnapshotBroadcast,
            NetworkMessageType::UserPictureChangedEvent,
            NetworkMessageType::TransmitAudioFrameCommand, NetworkMessageType::AudioFrameEvent,
            NetworkMessageType::TransmitSvcVideoFrameRequest,
            NetworkMessageType::SvcVideoFrameEvent, NetworkMessageType::SetUserPictureRequest,
            NetworkMessageType::UserThumbnailsResponse,
            NetworkMessageType::SendScreenVideoFrameRequest,
            NetworkMessageType::ScreenVideoFrameEvent,
            NetworkMessageType::TransmitVideoFrameRequest, NetworkMessageType::VideoFrameEvent,
            NetworkMessageType::TransmitOpusFrameCommand, NetworkMessageType::OpusFrameEvent });
    int worthItCount = 0;
    for (short value : NetworkMessageType::all().list()) {
        const NetworkMessageType type(static_cast<NetworkMessageType::Value>(quint16(value)));
        EXPECT_EQ(type.isCompressionWorthIt(), !notWorthIt.contains(value)) << value;
        worthItCount += type.isCompressionWorthIt() ? 1 : 0;
    }
    // Ties the rule to the table size: with 15 exceptions, all other values, including Unknown and
    // the mark, must be worth compressing.
    EXPECT_EQ(worthItCount, kWireTypeCount + 2 - notWorthIt.size());
    EXPECT_TRUE(NetworkMessageType(NetworkMessageType::UserPictureRequest).isCompressionWorthIt());
    EXPECT_TRUE(
        NetworkMessageType(NetworkMessageType::TypingStateBroadcast).isCompressionWorthIt());
    EXPECT_FALSE(NetworkMessageType(NetworkMessageType::OpusFrameEvent).isCompressionWorthIt());
}
