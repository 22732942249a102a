/*
 * Checks the decoding and the text output of three events: one without content, one with an
 * explanation and one with a key. The latter two are encoded with toArgs and read back with
 * fromArgs; a body they can't decode gives a null event and a critical log line. The event without
 * content accepts the bodies tried here and logs nothing. The error event's failure log prints the
 * arguments, while that of the key event must keep their value out.
 */
#include "client_server_protocol/src/DataSyncRequiredEvent.h"
#include "client_server_protocol/src/ServerErrorEvent.h"
#include "client_server_protocol/src/UdpCryptKeyChangedEvent.h"
#include "client_server_protocol/src/core/NetworkMessageFrame.h"
#include "serialization/src/ArgList.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"

#include <gtest/gtest.h>

using namespace client_server_protocol;

TEST(DataSyncRequiredEventTest, DecodesWhateverTheBodyHolds)
{
    const DataSyncRequiredEvent event(false);
    EXPECT_EQ(event.type(), NetworkMessageType::DataSyncRequiredEvent);
    EXPECT_EQ(event.toArgs().size(), 0);
    EXPECT_EQ(event.toString(), QStringLiteral("DataSyncRequiredEvent[]"));
    EXPECT_EQ(
        DataSyncRequiredEvent(true).toString(), QStringLiteral("DataSyncRequiredEvent[Null]"));

    // Two elements the event has no use for, and further down no elements at all: neither may make
    // it null.
    ArgList extra;
    extra.appendInt32(5);
    extra.appendString(QStringLiteral("x"));
    test_support::LogCapture log;
    EXPECT_FALSE(DataSyncRequiredEvent::fromArgs(extra).isNull());
    EXPECT_FALSE(DataSyncRequiredEvent::fromArgs(ArgList()).isNull());

    NetworkMessageType type;
    ArgList args;
    // The frame reader takes the type from the two bytes in front of the body and turns the rest
    // into the argument list, so this decodes the surplus elements from a whole message.
    ASSERT_TRUE(
        NetworkMessageFrame::read(QByteArray::fromHex("4500") + extra.data(), &type, &args));
    EXPECT_EQ(type, NetworkMessageType::DataSyncRequiredEvent);
    EXPECT_FALSE(DataSyncRequiredEvent::fromArgs(args).isNull());
    EXPECT_TRUE(log.texts().isEmpty());
}

TEST(ServerErrorEventTest, RoundTripsItsExplanation)
{
    const ServerErrorEvent event(QStringLiteral("Session not found."));
    EXPECT_FALSE(event.isNull());
    const ServerErrorEvent read = ServerErrorEvent::fromArgs(event.toArgs());
    EXPECT_FALSE(read.isNull());
    EXPECT_EQ(read.explanation(), QStringLiteral("Session not found."));
    EXPECT_EQ(
        event.toString(), QStringLiteral("ServerErrorEvent[m_explanation=Session not found.]"));
    EXPECT_EQ(ServerErrorEvent().toString(), QStringLiteral("ServerErrorEvent[Null]"));
}

TEST(ServerErrorEventTest, EmptyExplanationIsStillAnEvent)
{
    // Braces are needed: with parentheses around QString() the line would declare a function
    // instead of an event.
    const ServerErrorEvent event { QString() };
    EXPECT_FALSE(event.isNull());
    // 1a marks a string and four zero bytes give its length, so a null QString still fills one
    // element and the event decodes as non-null.
    EXPECT_EQ(event.toArgs().data(), QByteArray::fromHex("1a00000000"));
    EXPECT_FALSE(ServerErrorEvent::fromArgs(event.toArgs()).isNull());
}

TEST(ServerErrorEventTest, PermissionDeniedConstant)
{
    EXPECT_FALSE(ServerErrorEvent::PermissionDenied.isNull());
    EXPECT_EQ(
        ServerErrorEvent::PermissionDenied.explanation(), QStringLiteral("Permission denied."));
}

TEST(ServerErrorEventTest, WrongElementLogsAndGivesNull)
{
    ArgList args;
    args.appendInt32(5);
    test_support::LogCapture log;
    EXPECT_TRUE(ServerErrorEvent::fromArgs(args).isNull());
    // A missing element is treated like one of the wrong type; each gives its own log line, in the
    // order of the calls.
    EXPECT_TRUE(ServerErrorEvent::fromArgs(ArgList()).isNull());
    const QStringList criticals = log.texts(QtCriticalMsg);
    ASSERT_EQ(criticals.size(), 2);
    EXPECT_EQ(
        criticals.at(0), QStringLiteral("Wrong args: \"") + args.toString() + QStringLiteral("\""));
    EXPECT_EQ(criticals.at(1),
        QStringLiteral("Wrong args: \"") + ArgList().toString() + QStringLiteral("\""));
}

TEST(UdpCryptKeyChangedEventTest, RoundTripsAndNeverLogsTheKey)
{
    const QByteArray key(32, '\x7e');
    const UdpCryptKeyChangedEvent event(key);
    EXPECT_EQ(event.type(), NetworkMessageType::UdpCryptKeyChangedEvent);
    // The text shows the key's size, 32, in place of its bytes.
    EXPECT_EQ(event.toString(), QStringLiteral("UdpCryptKeyChangedEvent[m_udpCryptKey.size()=32]"));
    EXPECT_EQ(
        UdpCryptKeyChangedEvent().toString(), QStringLiteral("UdpCryptKeyChangedEvent[Null]"));
    const UdpCryptKeyChangedEvent read = UdpCryptKeyChangedEvent::fromArgs(event.toArgs());
    EXPECT_FALSE(read.isNull());
    EXPECT_EQ(read.udpCryptKey(), key);
}

TEST(UdpCryptKeyChangedEventTest, WrongElementLogsWithoutTheValue)
{
    ArgList args;
    // A key sent as a string has the wrong type, but its text is still in the arguments, so a log
    // line that printed them in full would reveal it. The check on the line's beginning shows that
    // the failure is still logged.
    args.appendString(QStringLiteral("secret-key-text"));
    test_support::LogCapture log;
    EXPECT_TRUE(UdpCryptKeyChangedEvent::fromArgs(args).isNull());
    const QStringList criticals = log.texts(QtCriticalMsg);
    ASSERT_EQ(criticals.size(), 1);
    EXPECT_TRUE(criticals.first().startsWith(QStringLiteral("Wrong args: \"ArgList[")));
    EXPECT_FALSE(criticals.first().contains(QStringLiteral("secret-key-text")));
}
