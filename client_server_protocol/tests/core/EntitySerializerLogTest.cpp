/*
 * Feeds broken bytes to the entity serializers and checks which function name the resulting log
 * line carries. Each table row couples a type-erased reader with the name parts expected in the
 * log; the test runs the 12 rows against two inputs, 24 reads in all, with a fresh LogCapture for
 * each. A serializer whose failure is logged under the name of shared code fails here even though
 * its return value is right.
 */
#include "client_server_protocol/src/impl/AttachmentSerializer.h"
#include "client_server_protocol/src/impl/RoomPictureSerializer.h"
#include "client_server_protocol/src/impl/RoomSerializer.h"
#include "client_server_protocol/src/impl/TextMessageSerializer.h"
#include "client_server_protocol/src/impl/UserPictureSerializer.h"
#include "client_server_protocol/src/impl/UserSerializer.h"
#include "client_server_protocol/src/impl/UserSessionInfoSerializer.h"
#include "model/media_attachments/src/Attachment.h"
#include "model/media_attachments/src/AttachmentSet.h"
#include "model/sessions_health/src/UserSessionInfo.h"
#include "model/sessions_health/src/UserSessionInfoList.h"
#include "model/text_messages/src/TextMessage.h"
#include "model/text_messages/src/TextMessageSet.h"
#include "model/users_rooms/src/Room.h"
#include "model/users_rooms/src/RoomPicture.h"
#include "model/users_rooms/src/RoomSet.h"
#include "model/users_rooms/src/User.h"
#include "model/users_rooms/src/UserPicture.h"
#include "serialization/src/ArgList.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"

#include <gtest/gtest.h>

#include <functional>

using namespace client_server_protocol_impl;

namespace {

// One table row; the name is only a label that tells failing rows apart in the test output.
struct LogFunctionCase
{
    const char* name;
    std::function<bool(const QByteArray&)> read;
    /// What the logging function's name holds: the serializer's function and its overload.
    QStringList fragments;
};

// Output is given explicitly at the call, because fromByteArray is overloaded and the parameter
// type Output* picks the overload whose address is taken. The returned std::function hides Output,
// which lets readers of different entities share one array. Each call decodes into a new Output
// and drops it, since only success and the log matter here.
template <typename Output>
std::function<bool(const QByteArray&)> reader(bool (*fromByteArray)(const QByteArray&, Output*))
{
    return [fromByteArray](const QByteArray& bytes) {
        Output output;
        return fromByteArray(bytes, &output);
    };
}

ArgList oneInt8() // no entity starts with an Int8, and no list holds one
{
    ArgList args;
    args.appendInt8(1);
    return args;
}

} // namespace

// The serializers share one reading frame, but log lines and log filters name the function that
// logged: each failure must still be logged under the serializer's own function and overload.
TEST(EntitySerializerLogTest, FailuresAreLoggedUnderTheSerializersOwnFunction)
{
    // The second fragment tells an entity's overload from that of its list: "Room*" does not occur
    // in a signature that takes a RoomSet*, nor "RoomSet" in one that takes a Room*. The picture
    // rows match the function name alone.
    const LogFunctionCase cases[] = {
        { "user", reader<User>(&UserSerializer::fromByteArray),
            { "UserSerializer::fromByteArray", "User*" } },
        { "users", reader<QList<User>>(&UserSerializer::fromByteArray),
            { "UserSerializer::fromByteArray", "QList<User>" } },
        { "room", reader<Room>(&RoomSerializer::fromByteArray),
            { "RoomSerializer::fromByteArray", "Room*" } },
        { "rooms", reader<RoomSet>(&RoomSerializer::fromByteArray),
            { "RoomSerializer::fromByteArray", "RoomSet" } },
        { "attachment", reader<Attachment>(&AttachmentSerializer::fromByteArray),
            { "AttachmentSerializer::fromByteArray", "Attachment*" } },
        { "attachments", reader<AttachmentSet>(&AttachmentSerializer::fromByteArray),
            { "AttachmentSerializer::fromByteArray", "AttachmentSet" } },
        { "text message", reader<TextMessage>(&TextMessageSerializer::fromByteArray),
            { "TextMessageSerializer::fromByteArray", "TextMessage*" } },
        { "text messages", reader<TextMessageSet>(&TextMessageSerializer::fromByteArray),
            { "TextMessageSerializer::fromByteArray", "TextMessageSet" } },
        { "user session info", reader<UserSessionInfo>(&UserSessionInfoSerializer::fromByteArray),
            { "UserSessionInfoSerializer::fromByteArray", "UserSessionInfo*" } },
        { "user session infos",
            reader<UserSessionInfoList>(&UserSessionInfoSerializer::fromByteArray),
            { "UserSessionInfoSerializer::fromByteArray", "UserSessionInfoList" } },
        { "user picture", reader<UserPicture>(&UserPictureSerializer::fromByteArray),
            { "UserPictureSerializer::fromByteArray" } },
        { "room picture", reader<RoomPicture>(&RoomPictureSerializer::fromByteArray),
            { "RoomPictureSerializer::fromByteArray" } },
    };
    // These bytes fail before an argument list exists, while oneInt8() parses as a list and fails
    // at its first element, so two different failure paths are covered.
    const QByteArray unparsable = QByteArray::fromHex("ff0102");
    for (const LogFunctionCase& c : cases) {
        for (const QByteArray& bytes : { unparsable, oneInt8().data() }) {
            test_support::LogCapture log;
            EXPECT_FALSE(c.read(bytes)) << c.name;
            const QList<test_support::LogCapture::Entry> entries = log.entries();
            // A second line would mean that one failure is reported twice. ASSERT also ends the
            // test if there is no line, before first() is called on an empty list.
            ASSERT_EQ(entries.size(), 1) << c.name;
            for (const QString& fragment : c.fragments) {
                EXPECT_TRUE(entries.first().function.contains(fragment))
                    << c.name << ": " << entries.first().function.toStdString();
            }
            // None of the table's serializers has this text in its name, so finding it means that
            // other code logged the line.
            EXPECT_FALSE(entries.first().function.contains(QStringLiteral("EntitySerializer")))
                << c.name;
        }
    }
}
