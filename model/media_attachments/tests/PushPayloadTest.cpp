/*
 * Checks the kinds of push payload in both directions: what their two JSON forms and log texts
 * hold, and which JSON the readers accept. Reading goes through PushPayload::fromJson(), which
 * picks a reader by the "type" key, or straight to the reader of one kind. Readers and clone()
 * return a raw pointer that the caller must delete, so the tests put the objects they expect into
 * unique_ptr at once. Refusals are checked by their message as well as by their result, since a
 * null pointer alone would not tell which rule refused the input.
 */
#include "model/media_attachments/src/push_payload/PushPayload.h"
#include "model/media_attachments/src/push_payload/LegacyPushPayload.h"
#include "model/media_attachments/src/push_payload/NudgePushPayload.h"
#include "model/media_attachments/src/push_payload/TestPushPayload.h"
#include "model/media_attachments/src/push_payload/TextMessagePushPayload.h"
#include "model/media_attachments/src/push_payload/UnknownPushPayload.h"
#include "model/media_attachments/src/push_payload/VoIpPushPayload.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"
#include "test_support/src/TestNames.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The first byte is below 16, so a lost leading zero in the hex form "0aff10" would be noticed.
const QByteArray kServerId = QByteArray::fromHex("0aff10");

// Makes every value a JSON string, numbers included, because that is how the payloads write them;
// a real JSON number would compare as different.
QJsonObject object(std::initializer_list<std::pair<const char*, const char*>> pairs)
{
    QJsonObject json;
    for (const auto& [key, value] : pairs)
        json.insert(QString::fromUtf8(key), QString::fromUtf8(value));
    return json;
}

QString text(const QJsonObject& json)
{
    return QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Compact));
}

// Goes through text so that parsing is tested too, and owns the object that the dispatching reader
// creates. The pointer is empty when the reader refuses.
std::unique_ptr<PushPayload> read(const QJsonObject& json)
{
    return std::unique_ptr<PushPayload>(PushPayload::fromJson(text(json)));
}

} // namespace

TEST(PushPayloadTypeTest, NamesAndFallbacks)
{
    const char* const names[] = { "UnknownPushPayload", "TestPushPayload", "TextMessagePushPayload",
        "NudgePushPayload", "VoIpPushPayload", "LegacyPushPayload" };
    {
        test_support::LogCapture capture;
        for (int number = 0; number <= 5; ++number) {
            EXPECT_EQ(static_cast<int>(PushPayloadType::fromInt(number).value()), number);
            EXPECT_EQ(PushPayloadType::fromInt(number).name(), QString::fromUtf8(names[number]));
        }
        EXPECT_TRUE(capture.texts().isEmpty());
    }
    test_support::LogCapture capture;
    // 6 is the first number after the table; it and -1 become Unknown with a log, while 0, the
    // real number of Unknown, was converted silently above.
    EXPECT_EQ(PushPayloadType::fromInt(6), PushPayloadType::Unknown);
    EXPECT_EQ(PushPayloadType::fromInt(-1), PushPayloadType::Unknown);
    EXPECT_EQ(capture.criticalCount(QStringLiteral("Unexpected intValue: 6")), 1);
    EXPECT_EQ(capture.criticalCount(QStringLiteral("Unexpected intValue: -1")), 1);
    // A cast bypasses fromInt(), so name() meets 9 itself, logs it and answers with the digits.
    EXPECT_EQ(PushPayloadType(static_cast<PushPayloadType::Value>(9)).name(), QStringLiteral("9"));
    EXPECT_EQ(capture.criticalCount(QStringLiteral("Unhandled case: 9")), 1);
}

// One payload and the two JSON objects it must write. Whole objects are compared, so an extra key
// fails just as a missing one does.
struct JsonFormCase
{
    const char* label;
    // A factory rather than an object, so each test builds its own payload and deletes it through
    // unique_ptr.
    std::function<PushPayload*()> make;
    // The expected form without title, body or caller's name; the ids stay in.
    QJsonObject nonsensitive;
    QJsonObject full;
};

class PushPayloadJsonFormTest : public testing::TestWithParam<JsonFormCase>
{
};

TEST_P(PushPayloadJsonFormTest, WritesExactlyTheKeysOfItsKind)
{
    const JsonFormCase& c = GetParam();
    const std::unique_ptr<PushPayload> payload(c.make());
    EXPECT_EQ(payload->nonsensitiveDataToJson(), c.nonsensitive) << c.label;
    EXPECT_EQ(payload->toJson(), c.full) << c.label;
}

TEST_P(PushPayloadJsonFormTest, CloneKeepsClassAndFields)
{
    const JsonFormCase& c = GetParam();
    const std::unique_ptr<PushPayload> payload(c.make());
    const std::unique_ptr<PushPayload> copy(payload->clone());
    // typeid gives the run-time class of the objects, so a clone cut down to the base class fails
    // here even if its JSON happened to match.
    EXPECT_EQ(typeid(*copy), typeid(*payload)) << c.label;
    EXPECT_EQ(copy->toJson(), payload->toJson()) << c.label;
    EXPECT_EQ(copy->nonsensitiveDataToJson(), payload->nonsensitiveDataToJson()) << c.label;
    EXPECT_EQ(copy->toString(), payload->toString()) << c.label;
}

// The base row has equal forms since a bare payload has no texts to leave out. In the voip rows
// the argument order counts: 5 is the called user, 12 the caller and 7 the room, and the full form
// has caller and room only under "callkit." keys. Without a caller name that key is left out, not
// written empty. The legacy row writes its user twice, as "recipientUserId" and as "userId".
INSTANTIATE_TEST_SUITE_P(AllKinds, PushPayloadJsonFormTest,
    testing::Values(
        JsonFormCase { "base",
            [] { return new PushPayload(PushPayloadType::Test, kServerId, -4); },
            object({ { "type", "1" }, { "serverId", "0aff10" }, { "recipientUserId", "-4" } }),
            object({ { "type", "1" }, { "serverId", "0aff10" }, { "recipientUserId", "-4" } }) },
        JsonFormCase { "unknown", [] { return new UnknownPushPayload(QByteArray(), 3); },
            object({ { "type", "0" }, { "serverId", "" }, { "recipientUserId", "3" } }),
            object({ { "type", "0" }, { "serverId", "" }, { "recipientUserId", "3" } }) },
        JsonFormCase { "test",
            [] {
                return new TestPushPayload(
                    kServerId, 5, QStringLiteral("Title"), QStringLiteral("Body"));
            },
            object({ { "type", "1" }, { "serverId", "0aff10" }, { "recipientUserId", "5" } }),
            object({ { "type", "1" }, { "serverId", "0aff10" }, { "recipientUserId", "5" },
                { "title", "Title" }, { "body", "Body" } }) },
        JsonFormCase { "text message",
            [] {
                return new TextMessagePushPayload(
                    kServerId, 5, QStringLiteral("Ann"), QStringLiteral("Hi"), 7, 9000000000);
            },
            object({ { "type", "2" }, { "serverId", "0aff10" }, { "recipientUserId", "5" },
                { "roomId", "7" }, { "textMessageId", "9000000000" } }),
            object({ { "type", "2" }, { "serverId", "0aff10" }, { "recipientUserId", "5" },
                { "title", "Ann" }, { "body", "Hi" }, { "roomId", "7" },
                { "textMessageId", "9000000000" } }) },
        JsonFormCase { "nudge",
            [] {
                return new NudgePushPayload(kServerId, 5, QStringLiteral("Bob"),
                    QStringLiteral("Bob is nudging you"), 7, 11);
            },
            object({ { "type", "3" }, { "serverId", "0aff10" }, { "recipientUserId", "5" },
                { "roomId", "7" }, { "senderUserId", "11" } }),
            object({ { "type", "3" }, { "serverId", "0aff10" }, { "recipientUserId", "5" },
                { "title", "Bob" }, { "body", "Bob is nudging you" }, { "roomId", "7" },
                { "senderUserId", "11" } }) },
        JsonFormCase { "voip",
            [] { return new VoIpPushPayload(kServerId, 5, QStringLiteral("Carol"), 12, 7); },
            object({ { "type", "4" }, { "serverId", "0aff10" }, { "callerUserId", "12" },
                { "calleeUserId", "5" }, { "roomId", "7" } }),
            object({ { "type", "4" }, { "serverId", "0aff10" }, { "recipientUserId", "5" },
                { "callkit.messageType", "incoming-call" }, { "callkit.serverId", "0aff10" },
                { "callkit.callerUserId", "12" }, { "callkit.calleeUserId", "5" },
                { "callkit.roomId", "7" }, { "callkit.callerUserName", "Carol" } }) },
        JsonFormCase { "voip without caller name",
            [] { return new VoIpPushPayload(kServerId, 5, QString(), 12, 7); },
            object({ { "type", "4" }, { "serverId", "0aff10" }, { "callerUserId", "12" },
                { "calleeUserId", "5" }, { "roomId", "7" } }),
            object({ { "type", "4" }, { "serverId", "0aff10" }, { "recipientUserId", "5" },
                { "callkit.messageType", "incoming-call" }, { "callkit.serverId", "0aff10" },
                { "callkit.callerUserId", "12" }, { "callkit.calleeUserId", "5" },
                { "callkit.roomId", "7" } }) },
        JsonFormCase { "legacy",
            [] {
                return new LegacyPushPayload(
                    kServerId, 6, QStringLiteral("T"), QStringLiteral("B"), -7);
            },
            object({ { "type", "5" }, { "serverId", "0aff10" }, { "recipientUserId", "6" },
                { "userId", "6" }, { "roomId", "-7" } }),
            object({ { "type", "5" }, { "serverId", "0aff10" }, { "recipientUserId", "6" },
                { "userId", "6" }, { "title", "T" }, { "body", "B" }, { "roomId", "-7" } }) }),
    test_support::CaseName());

TEST(PushPayloadTest, LogFormsEmbedTheBaseEntries)
{
    // The kind is printed as its number, and the subclass texts below start with the same three
    // entries before adding their own.
    EXPECT_EQ(PushPayload(PushPayloadType::Nudge, kServerId, 5).toString(),
        QStringLiteral("virtual QString PushPayload[m_type=3, m_serverId=0aff10, "
                       "m_recipientUserId=5]"));
    EXPECT_EQ(UnknownPushPayload(QByteArray(), 5).toString(),
        QStringLiteral("virtual QString UnknownPushPayload[m_type=0, m_serverId=, "
                       "m_recipientUserId=5]"));
    EXPECT_EQ(TestPushPayload(kServerId, 5, QStringLiteral("a"), QStringLiteral("b")).toString(),
        QStringLiteral("virtual QString TestPushPayload[m_type=1, m_serverId=0aff10, "
                       "m_recipientUserId=5, m_title=a, m_body=b]"));
    EXPECT_EQ(TextMessagePushPayload(kServerId, 5, QStringLiteral("a"), QStringLiteral("b"), 7, 8)
                  .toString(),
        QStringLiteral("virtual QString TextMessagePushPayload[m_type=2, m_serverId=0aff10, "
                       "m_recipientUserId=5, m_title=a, m_body=b, m_roomId=7, "
                       "m_textMessageId=8]"));
    EXPECT_EQ(
        NudgePushPayload(kServerId, 5, QStringLiteral("a"), QStringLiteral("b"), 7, 8).toString(),
        QStringLiteral("virtual QString NudgePushPayload[m_type=3, m_serverId=0aff10, "
                       "m_recipientUserId=5, m_title=a, m_body=b, m_roomId=7, "
                       "m_senderUserId=8]"));
    // The caller's name is part of this text, as title and body are of the texts above.
    EXPECT_EQ(VoIpPushPayload(kServerId, 5, QStringLiteral("c"), 12, 7).toString(),
        QStringLiteral("virtual QString VoIpPushPayload[m_type=4, m_serverId=0aff10, "
                       "m_recipientUserId=5, m_callerUserName=c, m_callerUserId=12, "
                       "m_roomId=7]"));
    EXPECT_EQ(
        LegacyPushPayload(kServerId, 6, QStringLiteral("a"), QStringLiteral("b"), 7).toString(),
        QStringLiteral("virtual QString LegacyPushPayload[m_type=5, m_serverId=0aff10, "
                       "m_recipientUserId=6, m_title=a, m_body=b, m_roomId=7]"));
}

TEST(PushPayloadTest, DefaultBodiesAreSharedTexts)
{
    EXPECT_EQ(TestPushPayload::defaultBody(), QStringLiteral("Test Push Notification"));
    EXPECT_EQ(TextMessagePushPayload::defaultBody(), QStringLiteral("You have a new message"));
    EXPECT_EQ(NudgePushPayload::defaultBody(), QStringLiteral("Someone is nudging you"));
    // Compares addresses: the function hands out a reference to one lasting string, not to a new
    // one for each call.
    EXPECT_EQ(&TestPushPayload::defaultBody(), &TestPushPayload::defaultBody());
}

TEST(PushPayloadTest, CloneOfAnUnknownNumberGivesUnknownPayload)
{
    // No kind has the number 9, so clone() has no class to build and settles for an unknown
    // payload with the same server and recipient.
    const PushPayload odd(static_cast<PushPayloadType::Value>(9), kServerId, 5);
    test_support::LogCapture capture;
    const std::unique_ptr<PushPayload> copy(odd.clone());
    ASSERT_NE(dynamic_cast<UnknownPushPayload*>(copy.get()), nullptr);
    EXPECT_EQ(copy->serverId(), kServerId);
    EXPECT_EQ(copy->recipientUserId(), 5);
    EXPECT_EQ(capture.criticalCount(QStringLiteral("Unhandled case:")), 2); // name() logs too
    // The quotes come from logging a QString, so this message is from clone(), while name() logs
    // the bare number.
    EXPECT_TRUE(capture.contains(QStringLiteral("Unhandled case: \"9\"")));
}

TEST(PushPayloadTest, CloneOfABaseObjectDoesNotPretendToBeASubclass)
{
    // The type says text message but the object has no message fields. clone() must respect the
    // class of the object, or it would invent a room and a message id.
    const PushPayload base(PushPayloadType::TextMessage, kServerId, 5);
    const std::unique_ptr<PushPayload> copy(base.clone());
    EXPECT_EQ(typeid(*copy), typeid(PushPayload));
    EXPECT_EQ(copy->toJson(), base.toJson());
}

TEST(PushPayloadTest, FullFormsReadBack)
{
    // The spaces around the title are trimmed on reading, so this payload is compared by fields,
    // while the next two must come back with the same log text.
    const TestPushPayload test(kServerId, 5, QStringLiteral(" Title "), QStringLiteral("Body"));
    const std::unique_ptr<PushPayload> readTest = read(test.toJson());
    ASSERT_NE(dynamic_cast<TestPushPayload*>(readTest.get()), nullptr);
    EXPECT_EQ(static_cast<TestPushPayload*>(readTest.get())->title(), QStringLiteral("Title"));
    EXPECT_EQ(readTest->serverId(), kServerId);

    // A negative user id and a message id that needs more than 32 bits both survive, as they
    // travel as text.
    const TextMessagePushPayload message(
        kServerId, -5, QStringLiteral("Ann"), QStringLiteral("Hi"), 7, 9000000000);
    const std::unique_ptr<PushPayload> readMessage = read(message.toJson());
    ASSERT_NE(readMessage, nullptr);
    EXPECT_EQ(readMessage->toString(), message.toString());

    const NudgePushPayload nudge(kServerId, 5, QStringLiteral("Bob"), QStringLiteral("x"), 7, 11);
    const std::unique_ptr<PushPayload> readNudge = read(nudge.toJson());
    ASSERT_NE(readNudge, nullptr);
    EXPECT_EQ(readNudge->toString(), nudge.toString());
}

TEST(PushPayloadTest, VoIpReaderNeedsTopLevelCallerKeys)
{
    // The reader looks for the caller and the room at the top level, where toJson() does not put
    // them.
    const std::unique_ptr<PushPayload> payload
        = read(object({ { "type", "4" }, { "serverId", "0aff10" }, { "recipientUserId", "5" },
            { "callerUserName", "Carol" }, { "callerUserId", "12" }, { "roomId", "7" } }));
    ASSERT_NE(payload, nullptr);
    EXPECT_EQ(payload->toString(),
        VoIpPushPayload(kServerId, 5, QStringLiteral("Carol"), 12, 7).toString());

    test_support::LogCapture capture;
    // So the full form of a call does not read back: the caller's name sits under
    // "callkit.callerUserName", and the reader reports the plain key as missing.
    EXPECT_EQ(
        read(VoIpPushPayload(kServerId, 5, QStringLiteral("Carol"), 12, 7).toJson()), nullptr);
    EXPECT_TRUE(capture.contains(QStringLiteral("The \"callerUserName\" is required")));
}

TEST(PushPayloadTest, LegacyObjects)
{
    const LegacyPushPayload legacy(kServerId, 6, QStringLiteral("T"), QStringLiteral("B"), 7);
    {
        // The writer adds "type" 5, which the dispatching reader refuses...
        test_support::LogCapture capture;
        EXPECT_EQ(read(legacy.toJson()), nullptr);
        EXPECT_EQ(capture.criticalCount(QStringLiteral("Unhandled case: 5")), 1);
    }
    // ...while the legacy reader takes the same object.
    const std::unique_ptr<LegacyPushPayload> direct(LegacyPushPayload::fromJson(legacy.toJson()));
    ASSERT_NE(direct, nullptr);
    EXPECT_EQ(direct->toString(), legacy.toString());

    // An object without "type" goes to the legacy reader. With "recipientUserId" gone too, the
    // recipient 6 can only come from "userId".
    QJsonObject withoutType = legacy.toJson();
    withoutType.remove(QStringLiteral("type"));
    withoutType.remove(QStringLiteral("recipientUserId"));
    const std::unique_ptr<PushPayload> readLegacy = read(withoutType);
    ASSERT_NE(dynamic_cast<LegacyPushPayload*>(readLegacy.get()), nullptr);
    EXPECT_EQ(readLegacy->recipientUserId(), 6);
}

TEST(PushPayloadTest, TypeAsStringOrNumber)
{
    QJsonObject json
        = TextMessagePushPayload(kServerId, 5, QStringLiteral("a"), QStringLiteral("b"), 7, 8)
              .toJson();
    EXPECT_NE(read(json), nullptr);
    json.insert(QStringLiteral("type"), 2);
    EXPECT_NE(read(json), nullptr);
    json.insert(QStringLiteral("roomId"), 999999);
    const std::unique_ptr<PushPayload> small = read(json);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(static_cast<TextMessagePushPayload*>(small.get())->roomId(), 999999);

    // A JSON number reaches the parser as text with six significant digits, so 1234567 becomes
    // 1.23457e+06 and is refused, where 999999 above still fits. An id written as a string has no
    // such limit.
    json.insert(QStringLiteral("roomId"), 1234567);
    test_support::LogCapture capture;
    EXPECT_EQ(read(json), nullptr);
    EXPECT_TRUE(
        capture.contains(QStringLiteral("JsonReaderErrors[Cannot parse qint64: \"1.23457e+06\"]")));
}

struct ReadFailureCase
{
    const char* label;
    QString text;
    // Text that exactly one critical message must contain.
    const char* message;
};

class PushPayloadReadFailureTest : public testing::TestWithParam<ReadFailureCase>
{
};

TEST_P(PushPayloadReadFailureTest, GivesNullAndLogs)
{
    const ReadFailureCase& c = GetParam();
    test_support::LogCapture capture;
    EXPECT_EQ(PushPayload::fromJson(c.text), nullptr) << c.label;
    // On failure the whole captured log is printed, since the count alone would not show what was
    // logged instead.
    EXPECT_EQ(capture.criticalCount(QString::fromUtf8(c.message)), 1)
        << c.label << ": " << capture.texts().join(QStringLiteral(" | ")).toStdString();
}

// Type 0 is a known number that has no reader. An array parses as JSON but holds no keys, so it
// goes the way of an object without a type, to the legacy reader, and its five missing keys arrive
// in one message. Errors are gathered before reporting, as the empty title and blank body show
// too. "abc" fails because three hex digits do not make whole bytes. An object in place of the
// title is reported by its number in QJsonValue::Type, 5.
INSTANTIATE_TEST_SUITE_P(Failures, PushPayloadReadFailureTest,
    testing::Values(
        ReadFailureCase { "not json", QStringLiteral("{oops"), "Wrong json: \"{oops\"" },
        ReadFailureCase { "type 0", QStringLiteral("{\"type\":\"0\"}"), "Unhandled case: 0" },
        ReadFailureCase { "type 5", QStringLiteral("{\"type\":5}"), "Unhandled case: 5" },
        ReadFailureCase { "blank type", QStringLiteral("{\"type\":\" \"}"),
            "JsonReaderErrors[The \"type\" cannot be blank]" },
        ReadFailureCase { "array", QStringLiteral("[1,2]"),
            "JsonReaderErrors[The \"serverId\" is required; The \"userId\" is required; "
            "The \"title\" is required; The \"body\" is required; "
            "The \"roomId\" is required]" },
        ReadFailureCase { "empty server id",
            QStringLiteral("{\"type\":\"1\",\"serverId\":\"\",\"recipientUserId\":\"5\","
                           "\"title\":\"t\",\"body\":\"b\"}"),
            "JsonReaderErrors[The \"serverId\" cannot be blank]" },
        ReadFailureCase { "odd hex",
            QStringLiteral("{\"type\":\"1\",\"serverId\":\"abc\",\"recipientUserId\":\"5\","
                           "\"title\":\"t\",\"body\":\"b\"}"),
            "JsonReaderErrors[ByteArrayUtil::fromHex failed: \"abc\"]" },
        ReadFailureCase { "empty title",
            QStringLiteral("{\"type\":\"1\",\"serverId\":\"ab\",\"recipientUserId\":\"5\","
                           "\"title\":\"\",\"body\":\" \"}"),
            "JsonReaderErrors[The \"title\" cannot be blank; The \"body\" cannot be blank]" },
        ReadFailureCase { "object as title",
            QStringLiteral("{\"type\":\"1\",\"serverId\":\"ab\",\"recipientUserId\":\"5\","
                           "\"title\":{},\"body\":\"b\"}"),
            "JsonReaderErrors[Unexpected QJsonValue::Type: 5]" }),
    test_support::CaseName());

TEST(PushPayloadTest, ExtractFromJsonRefusesUnknownTypes)
{
    // Start values that differ from the input and from the Unknown fallback, so the checks after
    // the loop prove that a refusal leaves all three outputs as they were.
    PushPayloadType type = PushPayloadType::Nudge;
    QByteArray serverId = "keep";
    qint64 recipientUserId = 77;
    for (const char* number : { "9", "0" }) {
        test_support::LogCapture capture;
        EXPECT_FALSE(PushPayload::extractFromJson(
            object({ { "type", number }, { "serverId", "ab" }, { "recipientUserId", "1" } }), &type,
            &serverId, &recipientUserId));
        EXPECT_EQ(capture.criticalCount(
                      QStringLiteral("Unexpected typeValue: ") + QString::fromUtf8(number)),
            1);
        // 9 is logged twice, once when it is turned into a type and once on refusal; 0 is a real
        // type number and gets the refusal alone.
        EXPECT_EQ(capture.criticalCount(QStringLiteral("Unexpected intValue: 9")),
            qstrcmp(number, "9") == 0 ? 1 : 0);
    }
    EXPECT_EQ(type, PushPayloadType::Nudge);
    EXPECT_EQ(serverId, QByteArray("keep"));
    EXPECT_EQ(recipientUserId, 77);

    // Type 5 passes here although PushPayload::fromJson() refuses it.
    EXPECT_TRUE(PushPayload::extractFromJson(
        object({ { "type", "5" }, { "serverId", "ab" }, { "recipientUserId", "1" } }), &type,
        &serverId, &recipientUserId));
    EXPECT_EQ(type, PushPayloadType::Legacy);
    EXPECT_EQ(serverId, QByteArray::fromHex("ab"));
    EXPECT_EQ(recipientUserId, 1);
}

TEST(PushPayloadTest, SubclassReaderRefusesAnotherType)
{
    // The nudge has every key that a test payload needs, title and body included, so only the
    // check of the type can refuse it there.
    const QJsonObject nudge
        = NudgePushPayload(kServerId, 5, QStringLiteral("a"), QStringLiteral("b"), 7, 8).toJson();
    test_support::LogCapture capture;
    EXPECT_EQ(
        std::unique_ptr<TextMessagePushPayload>(TextMessagePushPayload::fromJson(nudge)), nullptr);
    EXPECT_EQ(std::unique_ptr<TestPushPayload>(TestPushPayload::fromJson(nudge)), nullptr);
    EXPECT_EQ(capture.criticalCount(QStringLiteral("Unexpected type: \"NudgePushPayload\"")), 2);
}
