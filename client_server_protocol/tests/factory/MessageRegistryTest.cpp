// Holds every class of the registry against the type table, and decodes and clones an instance of
// each one.
#include "client_server_protocol/src/core/NetworkMessage.h"
#include "client_server_protocol/src/core/NetworkMessageFrame.h"
#include "client_server_protocol/src/impl/NetworkMessageTypeList.h"
#include "client_server_protocol/tests/core/WireTypeTable.h"
#include "client_server_protocol/tests/factory/MessageSeeds.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/FlatSet.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <ostream>
#include <set>
#include <type_traits>
#include <typeinfo>
#include <vector>

using namespace client_server_protocol;

namespace {

struct RegistryRow
{
    int number;
    QString className;
    std::function<NetworkMessage*()> makeNull;
    std::function<NetworkMessage*()> makeSample;
    const std::type_info* classType;
};

void PrintTo(const RegistryRow& row, std::ostream* os)
{
    *os << row.number << ' ' << row.className.toStdString();
}

// The null message of a class; the core event that is never null on the wire has no default
// constructor and takes the flag instead.
template <typename Message> NetworkMessage* makeNull()
{
    if constexpr (std::is_default_constructible_v<Message>) {
        return new Message();
    } else {
        return new Message(true);
    }
}

// A message whose body its own class decodes. The null message serves for nearly every class,
// since its fields hold values that the reader accepts; a meeting time without a date and
// duration is refused by design, so that class gets a real one.
template <typename Message> NetworkMessage* makeSample() { return makeNull<Message>(); }

template <> NetworkMessage* makeSample<SetMeetingDateTimeDurationRequest>()
{
    return new SetMeetingDateTimeDurationRequest(
        7, 42, DateTimeDuration(1767225600000, 90 * 60 * 1000));
}

std::vector<RegistryRow> registryRows()
{
    std::vector<RegistryRow> rows;
#define CSP_TEST_ROW(number, ClassName)                                                            \
    rows.push_back(RegistryRow { number, QStringLiteral(#ClassName), &makeNull<ClassName>,         \
        &makeSample<ClassName>, &typeid(ClassName) });
    CLIENT_SERVER_PROTOCOL_MESSAGE_CLASSES(CSP_TEST_ROW)
#undef CSP_TEST_ROW
    return rows;
}

// The body of the row's sample message, as its own class writes it.
QByteArray sampleBody(const RegistryRow& row)
{
    std::unique_ptr<NetworkMessage> seed(row.makeSample());
    return seed->toArgs().data();
}

QByteArray plainFrame(int number, const QByteArray& body)
{
    return NetworkMessageFrame::write(NetworkMessageType::fromInt(number), body, false);
}

class MessageRegistryTest : public ::testing::TestWithParam<RegistryRow>
{
};

} // namespace

TEST(MessageRegistry, CoversExactlyTheTypeTableWithItsNames)
{
    const std::vector<RegistryRow> rows = registryRows();
    EXPECT_EQ(rows.size(), std::size_t(protocol_test::kWireTypeCount));

    std::set<int> numbers;
    for (const RegistryRow& row : rows) {
        EXPECT_TRUE(numbers.insert(row.number).second) << row.number;
        EXPECT_EQ(NetworkMessageType::fromInt(row.number).name(), row.className);
    }
    std::set<int> tableNumbers;
    for (const short value : NetworkMessageType::all()) {
        if (value != NetworkMessageType::Unknown
            && value != short(NetworkMessageType::NetworkMessageWithCompressedArgsDataMark)) {
            tableNumbers.insert(value);
        }
    }
    EXPECT_EQ(numbers, tableNumbers);
}

TEST_P(MessageRegistryTest, NullInstanceHasItsTypeAndClonesAsItsClass)
{
    const RegistryRow& row = GetParam();
    std::unique_ptr<NetworkMessage> source(row.makeNull());
    EXPECT_EQ(int(source->type().value()), row.number);
    EXPECT_TRUE(source->isNull());

    std::unique_ptr<NetworkMessage> copy(source->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(typeid(*copy), *row.classType);
    EXPECT_EQ(copy->type(), source->type());
    EXPECT_TRUE(copy->isNull());
}

TEST_P(MessageRegistryTest, DecodesToItsClassAndRoundTrips)
{
    const RegistryRow& row = GetParam();
    const QByteArray body = sampleBody(row);

    test_support::LogCapture log;
    std::unique_ptr<NetworkMessage> decoded(
        NetworkMessage::createFromByteArray(plainFrame(row.number, body)));
    ASSERT_NE(decoded, nullptr) << row.className.toStdString();
    EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'\n').toStdString();
    EXPECT_EQ(typeid(*decoded), *row.classType);
    EXPECT_EQ(int(decoded->type().value()), row.number);
    EXPECT_FALSE(decoded->isNull());
    EXPECT_EQ(decoded->toArgs().data(), body);

    // The compressed form of the same body decodes the same, for every type.
    const QByteArray compressedFrame = QByteArray::fromHex("007f")
        + plainFrame(row.number, QByteArray()).left(2) + qCompress(body);
    std::unique_ptr<NetworkMessage> fromCompressed(
        NetworkMessage::createFromByteArray(compressedFrame));
    ASSERT_NE(fromCompressed, nullptr);
    EXPECT_EQ(typeid(*fromCompressed), *row.classType);
    EXPECT_EQ(fromCompressed->toArgs().data(), body);

    std::unique_ptr<NetworkMessage> copy(decoded->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(typeid(*copy), *row.classType);
    EXPECT_EQ(copy->type(), decoded->type());
    EXPECT_FALSE(copy->isNull());
    EXPECT_EQ(copy->isRequest(), decoded->isRequest());
    EXPECT_EQ(copy->isResponse(), decoded->isResponse());
    EXPECT_EQ(copy->toArgs().data(), decoded->toArgs().data());
    EXPECT_EQ(copy->toByteArray(false), decoded->toByteArray(false));
    EXPECT_EQ(copy->toByteArray(true), decoded->toByteArray(true));
    EXPECT_EQ(copy->toString(), decoded->toString());
}

INSTANTIATE_TEST_SUITE_P(AllTypes, MessageRegistryTest, ::testing::ValuesIn(registryRows()),
    [](const ::testing::TestParamInfo<RegistryRow>& info) {
        return QStringLiteral("%1_%2")
            .arg(info.param.number)
            .arg(info.param.className)
            .toStdString();
    });

// Every type has its fuzz seed, as the seed writer (target message_decoder_fuzzer_seeds) writes
// it: the frame of the null message.
TEST(MessageRegistry, EveryTypeHasItsFuzzSeed)
{
    const QDir folder(QStringLiteral(CSP_MESSAGE_SEED_DIR));
    ASSERT_TRUE(folder.exists()) << CSP_MESSAGE_SEED_DIR;
    for (const protocol_test::MessageSeed& seed : protocol_test::messageDecoderSeeds()) {
        SCOPED_TRACE(seed.fileName.toStdString());
        QFile file(folder.filePath(seed.fileName));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly))
            << "no seed; build message_decoder_fuzzer_seeds";
        EXPECT_EQ(file.readAll(), seed.frame) << "a stale seed; build message_decoder_fuzzer_seeds";
    }
}
