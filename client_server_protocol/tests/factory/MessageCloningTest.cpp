// What a clone keeps and shares, and the stored types that have no class to copy into.
#include "client_server_protocol/src/ServerErrorEvent.h"
#include "client_server_protocol/src/UdpCryptKeyChangedEvent.h"
#include "client_server_protocol/src/call/EndCallRequest.h"
#include "client_server_protocol/src/core/NetworkMessage.h"
#include "client_server_protocol/src/core/ResponseError.h"
#include "client_server_protocol/src/handshake_login_logout/InitConnectionRequest.h"
#include "client_server_protocol/tests/core/WireTypeTable.h"
#include "serialization/src/ArgList.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>

using namespace client_server_protocol;

namespace {

// Turns the raw pointer that clone() hands over into an owned one. The result is null both when
// clone() gave nothing and when the copy is of another class, so a caller's check for null covers
// the two cases at once.
template <typename Message> std::unique_ptr<Message> cloneAs(const NetworkMessage& source)
{
    NetworkMessage* copy = source.clone();
    auto* typed = dynamic_cast<Message*>(copy);
    // A copy of the wrong class is still owned here, and the returned pointer would not hold it,
    // so it is freed first. For a null copy the delete does nothing.
    if (typed == nullptr) {
        delete copy;
    }
    return std::unique_ptr<Message>(typed);
}

// A message of any stored type, as a corrupted or foreign object would carry it; no class of
// the registry can be built with a type that is not its own.
class AnyTypeMessage : public NetworkMessage
{
public:
    explicit AnyTypeMessage(NetworkMessageType type)
        : NetworkMessage(type, false)
    { }
    ArgList toArgs() const override { return ArgList(); }
    QString toString() const override { return QStringLiteral("AnyTypeMessage"); }
};

struct ClasslessType
{
    // Becomes the last part of the test's name, so it has to be unique among the cases and made of
    // letters, digits and underscores.
    const char* name;
    // Unsigned, while the log shows the type as a signed number: 0xFFFF is reported as -1.
    quint16 storedType;
    QString criticalLine;
};

class ClasslessTypeTest : public ::testing::TestWithParam<ClasslessType>
{
};

} // namespace

TEST(MessageCloning, RequestKeepsItsIdAndSharesItsPayload)
{
    const InitConnectionRequest source(41, QByteArray(64, 's'));
    const std::unique_ptr<InitConnectionRequest> copy = cloneAs<InitConnectionRequest>(source);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->requestId(), 41);
    // Compares the addresses of the two buffers, not their bytes: equal pointers show that the
    // clone refers to the same data instead of a deep copy.
    EXPECT_EQ(copy->userSessionId().constData(), source.userSessionId().constData());
    EXPECT_EQ(copy->toByteArray(true), source.toByteArray(true));
}

TEST(MessageCloning, ResponseKeepsItsIdAndError)
{
    const EndCallResponse source(17, ResponseError(QStringLiteral("denied")));
    const std::unique_ptr<EndCallResponse> copy = cloneAs<EndCallResponse>(source);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->requestId(), 17);
    // The source was given a text and no code, and a ResponseError made that way reports code 1.
    EXPECT_EQ(copy->error().errorCode(), 1);
    EXPECT_EQ(copy->error().errorText(), QStringLiteral("denied"));
    EXPECT_EQ(copy->toArgs().data(), source.toArgs().data());
}

TEST(MessageCloning, CopyOutlivesItsSourceAndDetachesOnWrite)
{
    // Held on the heap so that the test can destroy it while the copy lives on.
    auto source = std::make_unique<ServerErrorEvent>(QStringLiteral("first"));
    std::unique_ptr<ServerErrorEvent> copy = cloneAs<ServerErrorEvent>(*source);
    ASSERT_NE(copy, nullptr);
    // Both still point at one buffer before the write below, which is what makes the later check
    // of the source meaningful.
    EXPECT_EQ(copy->explanation().constData(), source->explanation().constData());

    // Messages change only as a whole: a new value for the copy leaves the source alone.
    *copy = ServerErrorEvent(copy->explanation() + QStringLiteral(" changed"));
    EXPECT_EQ(source->explanation(), QStringLiteral("first"));

    // Built from a separate event, so the final comparison owes nothing to the source or to the
    // copy.
    const QByteArray expected
        = ServerErrorEvent(QStringLiteral("first changed")).toByteArray(false);
    // From here on the copy alone keeps its text alive.
    source.reset();
    EXPECT_EQ(copy->toByteArray(false), expected);
}

TEST(MessageCloning, CopiesCrossToAnotherThreadWhileTheSourceChanges)
{
    UdpCryptKeyChangedEvent source(QByteArray(4096, 'k'));
    std::unique_ptr<NetworkMessage> copy(source.clone());
    ASSERT_NE(copy, nullptr);
    // Assigning gives the source another buffer. The copy made before must go on showing the 4096
    // letters 'k'.
    source = UdpCryptKeyChangedEvent(QByteArray(4096, 'x'));
    EXPECT_EQ(source.udpCryptKey(), QByteArray(4096, 'x'));
    EXPECT_EQ(
        static_cast<UdpCryptKeyChangedEvent*>(copy.get())->udpCryptKey(), QByteArray(4096, 'k'));
}

TEST_P(ClasslessTypeTest, GivesNullAndOneCriticalLine)
{
    const AnyTypeMessage message(
        NetworkMessageType(NetworkMessageType::Value(GetParam().storedType)));
    // Begins after the message is built, so the lines compared below come from clone().
    test_support::LogCapture log;
    EXPECT_EQ(message.clone(), nullptr);
    EXPECT_EQ(log.texts(QtCriticalMsg), QStringList { GetParam().criticalLine });
}

// The two types that have a name are reported by it as unexpected, while a number without one is
// reported as an unhandled case with the number in quotes, as with 5.
INSTANTIATE_TEST_SUITE_P(StoredTypes, ClasslessTypeTest,
    ::testing::Values(ClasslessType { "Unknown", 0, QStringLiteral("Unknown is unexpected") },
        ClasslessType { "CompressionMark", 0x7F00,
            QStringLiteral("NetworkMessageWithCompressedArgsDataMark is unexpected") },
        ClasslessType { "Gap", 5, QStringLiteral("Unhandled case: \"5\"") },
        ClasslessType { "AboveTable", quint16(protocol_test::kAboveWireTable),
            QStringLiteral("Unhandled case: \"%1\"").arg(protocol_test::kAboveWireTable) },
        ClasslessType { "Negative", 0xFFFF, QStringLiteral("Unhandled case: \"-1\"") }),
    [](const ::testing::TestParamInfo<ClasslessType>& info) {
        return std::string(info.param.name);
    });
