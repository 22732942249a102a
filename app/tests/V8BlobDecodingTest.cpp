/*
 * Feeds hand-built byte blobs to three V8ToV9DatabaseConvertor decoders: profile fields, message
 * metadata, and the properties nested in that metadata. Small builders put together each blob from
 * tagged ArgList elements or packed 64-bit integers, and three case tables pair a blob with the
 * decoded value and log messages it must give. One parameterized test per table starts a log
 * capture, decodes, then compares both the value and the log. The tables fix a lenient contract: a
 * bad element is skipped and usually reported, while the good ones around it still count.
 */
#include "app/src/V8ToV9DatabaseConvertor.h"

#include "model/media_attachments/src/DateTimeDuration.h"
#include "model/text_messages/src/TextMessageProperties.h"
#include "model/text_messages/src/TextMessageReadTimestamps.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ByteArrayWriter.h"
#include "serialization/src/FlatSet.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"

#include <QDate>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A tag byte that no element form has: the bytes do not parse as a list.
const QByteArray kUnparsable = QByteArray::fromHex("63");

// Packs the values back to back, 8 bytes each, with no tags or count, so two values give 16 bytes.
// Some decoders go by this length, so the number of values matters as much as the values.
QByteArray le64(std::initializer_list<qint64> values)
{
    ByteArrayWriter writer;
    for (const qint64 value : values) {
        writer.writeInt64(value);
    }
    return writer.data();
}

// ---- profile fields ----

QByteArray textField(qint16 kind, const QString& value)
{
    // The order is fixed: the kind as an Int16, then the value. Both the width of the kind and the
    // type of the value are checked when decoding, so a builder that wrote the kind as Int32 would
    // turn every case into an error case.
    ArgList field;
    field.appendInt16(kind);
    field.appendString(value);
    return field.data();
}

// Also used to give a text kind a value of the wrong type, as int64Field(1, 7) does.
QByteArray int64Field(qint16 kind, qint64 value)
{
    ArgList field;
    field.appendInt16(kind);
    field.appendInt64(value);
    return field.data();
}

QByteArray textsField(qint16 kind, const QStringList& values)
{
    ArgList field;
    field.appendInt16(kind);
    field.appendStringList(values);
    return field.data();
}

// Each field is a complete serialized list of its own, wrapped as one byte array element of the
// outer list. The position in the outer list is the number the warnings report, so a bad second
// field is "at 1".
QByteArray profile(const QList<QByteArray>& fields)
{
    ArgList list;
    for (const QByteArray& field : fields) {
        list.appendByteArray(field);
    }
    return list.data();
}

// Works on a copy and returns it, so an expected value can be built inside a single expression.
UserProperties withEmail(UserProperties properties, const QString& emailAddress)
{
    properties.setEmailAddress(emailAddress);
    return properties;
}

// One row of the profile table: a blob, and what decoding it must give.
struct ProfileCase
{
    const char* name;
    QByteArray serialized;
    // A function rather than a value, so that the expected object is built when the test runs and
    // not while the global table is being initialized.
    std::function<UserProperties()> expected;
    // The exact warning texts in the order they are logged; an empty list means that none is
    // allowed.
    QStringList warnings;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ProfileCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const ProfileCase& c, std::ostream* os) { *os << c.name; }

class ProfileFieldsTest : public testing::TestWithParam<ProfileCase>
{
};

TEST_P(ProfileFieldsTest, DecodesLenientlyWithWarnings)
{
    const ProfileCase& c = GetParam();
    // The capture has to exist before the decoder is called, or its warnings would be missed.
    test_support::LogCapture log;
    const UserProperties decoded
        = V8ToV9DatabaseConvertor::userPropsFromSerializedProfileFields(c.serialized);
    // Built while the log is still being captured, so a warning logged by building the expected
    // value would count against the case too.
    const UserProperties expected = c.expected();
    EXPECT_EQ(decoded, expected) << decoded.toString().toStdString();
    // The serialized forms are compared as well, which catches a difference that operator== might
    // not look at.
    EXPECT_EQ(decoded.toByteArray(), expected.toByteArray());
    EXPECT_EQ(log.texts(QtWarningMsg), c.warnings);
    // Bad profile data may cause warnings but no critical message, whatever the case.
    EXPECT_TRUE(log.texts(QtCriticalMsg).isEmpty());
}

// The expected result of the case that carries kinds 1 to 13 once each. The date comes from Julian
// day 2451545, which is 1 January 2000.
UserProperties everyKind()
{
    UserProperties p;
    p.setTitle(QStringLiteral("Dr."));
    p.setFirstName(QStringLiteral("Ada"));
    p.setMiddleName(QStringLiteral("King"));
    p.setLastName(QStringLiteral("Lovelace"));
    p.setNickname(QStringLiteral("ada"));
    p.setDateOfBirth(QDate(2000, 1, 1));
    p.setJobTitle(QStringLiteral("Analyst"));
    p.setJobDepartment(QStringLiteral("Engines"));
    p.setJobDescription(QStringLiteral("Writes the first programs"));
    p.setPhoneNumbers({ QStringLiteral("+1 555"), QStringLiteral("+1 556") });
    p.setEmailAddress(QStringLiteral("ada@example.org"));
    p.setSocialProfileUrls({ QStringLiteral("https://example.org/ada") });
    p.setPostalAddresses({ QStringLiteral("12 St James's Square"), QStringLiteral("Ockham") });
    return p;
}

UserProperties withDate(const QDate& date)
{
    // A blob that parses but carries no address is expected to give one empty email address, so
    // expected values start from that and not from a plain UserProperties(). Only the unparsable
    // blob leaves the address unset.
    UserProperties p = withEmail(UserProperties(), QString());
    p.setDateOfBirth(date);
    return p;
}

UserProperties withTitle(const QString& title)
{
    UserProperties p = withEmail(UserProperties(), QString());
    p.setTitle(title);
    return p;
}

// Runs fill on a fresh list, which lets a malformed list be written inline in a table row. The
// order of the append calls sets the indexes that the warnings name.
ArgList nested(std::function<void(ArgList*)> fill)
{
    ArgList list;
    fill(&list);
    return list;
}

// The date rows test both ends of QDate's range: 784354017364 is a date, one day more is none. Day
// -1 lies inside that range and still means no date, without a warning. For repeated kinds the
// last good value wins: "Dr." then "Prof." gives "Prof.", but "Dr." then the integer 7 keeps "Dr."
// and warns at 1.
const ProfileCase kProfileCases[] = {
    { "EmptyBytesGiveOneEmptyEmailAddress", QByteArray(),
        [] { return withEmail(UserProperties(), QString()); }, {} },
    { "UnparsableBytesGiveNoEmailAddressAtAll", kUnparsable, [] { return UserProperties(); },
        { QStringLiteral("Invalid serialized profile fields data") } },
    { "EveryKindFillsItsField",
        profile({ textField(1, QStringLiteral("Dr.")), textField(2, QStringLiteral("Ada")),
            textField(3, QStringLiteral("King")), textField(4, QStringLiteral("Lovelace")),
            textField(5, QStringLiteral("ada")), int64Field(6, 2451545),
            textField(7, QStringLiteral("Analyst")), textField(8, QStringLiteral("Engines")),
            textField(9, QStringLiteral("Writes the first programs")),
            textsField(10, { QStringLiteral("+1 555"), QStringLiteral("+1 556") }),
            textsField(11, { QStringLiteral("ada@example.org") }),
            textsField(12, { QStringLiteral("https://example.org/ada") }),
            textsField(13, { QStringLiteral("12 St James's Square"), QStringLiteral("Ockham") }) }),
        everyKind, {} },
    { "JulianDayMinusOneIsNoDate", profile({ int64Field(6, -1) }), [] { return withDate({}); },
        {} },
    { "LastRepresentableJulianDayIsADate", profile({ int64Field(6, 784354017364LL) }),
        [] { return withDate(QDate::fromJulianDay(784354017364LL)); }, {} },
    { "JulianDayPastTheLastIsNoDate", profile({ int64Field(6, 784354017365LL) }),
        [] { return withDate({}); }, {} },
    { "FirstRepresentableJulianDayIsADate", profile({ int64Field(6, -784350574879LL) }),
        [] { return withDate(QDate::fromJulianDay(-784350574879LL)); }, {} },
    { "JulianDayBeforeTheFirstIsNoDate", profile({ int64Field(6, -784350574880LL) }),
        [] { return withDate({}); }, {} },
    { "OnlyTheFirstOfThreeEmailAddressesIsKept",
        profile({ textsField(11,
            { QStringLiteral("a@x.org"), QStringLiteral("b@x.org"), QStringLiteral("c@x.org") }) }),
        [] { return withEmail(UserProperties(), QStringLiteral("a@x.org")); }, {} },
    { "EmailKindWithoutAddressesGivesOneEmptyAddress", profile({ textsField(11, {}) }),
        [] { return withEmail(UserProperties(), QString()); }, {} },
    { "ElementThatIsNoByteArrayIsSkipped", nested([](ArgList* l) {
         // Element 0 is not a byte array and is skipped with a warning; element 1 must still set
         // the title.
         l->appendInt32(5);
         l->appendByteArray(textField(1, QStringLiteral("Prof.")));
     }).data(),
        [] { return withTitle(QStringLiteral("Prof.")); },
        { QStringLiteral("Serialized profile field at 0 has incorrect type") } },
    { "FieldBytesThatDoNotParseAreSkipped",
        profile({ textField(2, QStringLiteral("Ada")), kUnparsable }),
        [] {
            // Field 0 is kept although field 1 cannot be parsed.
            UserProperties p = withEmail(UserProperties(), QString());
            p.setFirstName(QStringLiteral("Ada"));
            return p;
        },
        { QStringLiteral("Failed to deserialize profile field at 1") } },
    { "KindThatIsNoInt16IsSkipped", profile({ nested([](ArgList* l) {
         // The number 1 would be a valid kind, but as an Int32 it is refused, and the title stays
         // unset.
         l->appendInt32(1);
         l->appendString(QStringLiteral("Dr."));
     }).data() }),
        [] { return withEmail(UserProperties(), QString()); },
        { QStringLiteral("Invalid type of profile field at 0") } },
    { "KindsOutsideOneToThirteenAreSkipped",
        profile({ textField(0, QStringLiteral("x")), textField(14, QStringLiteral("y")),
            textField(1, QStringLiteral("Dr.")) }),
        [] { return withTitle(QStringLiteral("Dr.")); },
        { QStringLiteral("Invalid type of profile field at 0"),
            QStringLiteral("Invalid type of profile field at 1") } },
    { "ValueOfAnotherTypeKeepsTheEarlierValue",
        profile({ textField(1, QStringLiteral("Dr.")), int64Field(1, 7),
            textField(6, QStringLiteral("2000-01-01")) }),
        [] { return withTitle(QStringLiteral("Dr.")); },
        { QStringLiteral("Invalid value of profile field at 1"),
            QStringLiteral("Invalid value of profile field at 2") } },
    { "MissingValueIsReported", profile({ nested([](ArgList* l) { l->appendInt16(4); }).data() }),
        [] { return withEmail(UserProperties(), QString()); },
        { QStringLiteral("Invalid value of profile field at 0") } },
    { "LaterFieldOfTheSameKindWins",
        profile({ textField(1, QStringLiteral("Dr.")), textField(1, QStringLiteral("Prof.")) }),
        [] { return withTitle(QStringLiteral("Prof.")); }, {} },
};

// The last argument takes the test name from the row, so row names must be unique and made of
// characters GoogleTest accepts in a test name.
INSTANTIATE_TEST_SUITE_P(V8ToV9DatabaseConvertor, ProfileFieldsTest,
    testing::ValuesIn(kProfileCases),
    [](const testing::TestParamInfo<ProfileCase>& info) { return std::string(info.param.name); });

// ---- message metadata ----

TextMessageProperties startProperties()
{
    // What the converter passes in: the defaults with the priority of the old column.
    TextMessageProperties properties;
    properties.setPriority(TextMessagePriority::High);
    TextMessageReadTimestamps readTimestamps;
    // An entry that is there beforehand shows whether decoding replaces, merges or leaves the read
    // timestamps. After a blob with (3, 30), only that entry may remain.
    readTimestamps.insert(1, 10);
    properties.setTextMessageReadTimestamps(readTimestamps);
    return properties;
}

QByteArray metadataProperties(std::function<void(ArgList*)> fill) { return nested(fill).data(); }

// One row of the metadata table. Decoding changes a message type and a properties object that
// already exist, so a row describes the change and not a whole result.
struct MetadataCase
{
    const char* name;
    QByteArray serialized;
    TextMessageType expectedType;
    // Applied to a fresh startProperties(). nullptr means the properties must come out untouched.
    std::function<void(TextMessageProperties*)> expectedChange;
    QStringList warnings;
    // Only the number of critical messages is checked, not their text.
    int criticals;
};

void PrintTo(const MetadataCase& c, std::ostream* os) { *os << c.name; }

class MessageMetadataTest : public testing::TestWithParam<MetadataCase>
{
};

TEST_P(MessageMetadataTest, AppliesPairsLenientlyWithWarnings)
{
    const MetadataCase& c = GetParam();
    // Regular is the starting value, so a row that expects Issue or Meeting proves that the blob
    // set the type.
    TextMessageType type = TextMessageType::Regular;
    TextMessageProperties properties = startProperties();
    test_support::LogCapture log;
    V8ToV9DatabaseConvertor::processSerializedTextMessageMetadata(c.serialized, &type, &properties);
    TextMessageProperties expected = startProperties();
    // Calling an empty std::function throws, so rows with nullptr have to be passed over here.
    if (c.expectedChange) {
        c.expectedChange(&expected);
    }
    EXPECT_EQ(type, c.expectedType) << type.name().toStdString();
    EXPECT_EQ(properties, expected) << properties.toString().toStdString();
    EXPECT_EQ(properties.toByteArray(), expected.toByteArray());
    EXPECT_EQ(log.texts(QtWarningMsg), c.warnings);
    EXPECT_EQ(log.texts(QtCriticalMsg).size(), c.criticals)
        << log.texts().join(u'\n').toStdString();
}

// A metadata list alternates keys and values: an Int8 key at an even index, its value right after
// it. Warnings give the index of the offending element, so a bad first value is "at 1" and a bad
// second key "at 2".
const MetadataCase kMetadataCases[] = {
    { "EmptyBytesChangeNothing", QByteArray(), TextMessageType::Regular, nullptr, {}, 0 },
    { "UnparsableBytesChangeNothing", kUnparsable, TextMessageType::Regular, nullptr,
        { QStringLiteral("Incorrect serialized message metadata data") }, 0 },
    { "Int16TypeMakesAnIssue", nested([](ArgList* l) {
         l->appendInt8(1);
         l->appendInt16(256);
     }).data(),
        TextMessageType::Issue, nullptr, {}, 0 },
    { "Int16TypeMakesAMeeting", nested([](ArgList* l) {
         l->appendInt8(1);
         l->appendInt16(512);
     }).data(),
        TextMessageType::Meeting, nullptr, {}, 0 },
    { "Int32TypeIsTheWrongValueType", nested([](ArgList* l) {
         // 256 as an Int16 makes an issue; the same number as an Int32 is refused, because the
         // width is part of the format.
         l->appendInt8(1);
         l->appendInt32(256);
     }).data(),
        TextMessageType::Regular, nullptr, { QStringLiteral("Incorrect metadata value type at 1") },
        0 },
    { "UnknownTypeNumberIsRegular", nested([](ArgList* l) {
         // The width is right but no type has the number 3, which gives a critical message instead
         // of a warning.
         l->appendInt8(1);
         l->appendInt16(3);
     }).data(),
        TextMessageType::Regular, nullptr, {}, 1 },
    { "OddCountReportsTheMissingValueAtTheCount", nested([](ArgList* l) {
         l->appendInt8(1);
         l->appendInt16(256);
         // Three elements have indexes 0 to 2, so the value missing for this last key is reported
         // at 3. The pair before it has already made the message an issue.
         l->appendInt8(3);
     }).data(),
        TextMessageType::Issue, nullptr, { QStringLiteral("Incorrect metadata value type at 3") },
        0 },
    { "KeyOutsideOneToSixSkipsItsValue", nested([](ArgList* l) {
         // The unknown key 7 takes its value with it. If only the key were skipped, 256 would be
         // read as the next key and the pairs would fall out of step.
         l->appendInt8(7);
         l->appendInt16(256);
         l->appendInt8(1);
         l->appendInt16(512);
     }).data(),
        TextMessageType::Meeting, nullptr, { QStringLiteral("Incorrect metadata type at 0") }, 0 },
    { "KeyThatIsNoInt8SkipsThePair", nested([](ArgList* l) {
         l->appendInt8(4);
         l->appendInt8(3);
         // This key is an Int16, so the pair at 2 is dropped with its 256 and the type stays
         // Regular, while the issue type from the pair at 0 is kept.
         l->appendInt16(1);
         l->appendInt16(256);
     }).data(),
        TextMessageType::Regular, [](TextMessageProperties* p) { p->setIssueType(IssueType::Bug); },
        { QStringLiteral("Incorrect metadata type at 2") }, 0 },
    { "SixteenBytesSetTheMeetingTime", nested([](ArgList* l) {
         l->appendInt8(2);
         // Two packed integers, 16 bytes in all, which become the two DateTimeDuration arguments
         // in the same order.
         l->appendByteArray(le64({ 1700000000000LL, 3600000 }));
     }).data(),
        TextMessageType::Regular,
        [](TextMessageProperties* p) {
            p->setDateTimeDuration(DateTimeDuration(1700000000000LL, 3600000));
        },
        {}, 0 },
    { "EmptyMeetingTimeLeavesItUnset", nested([](ArgList* l) {
         l->appendInt8(2);
         l->appendByteArray(QByteArray());
     }).data(),
        TextMessageType::Regular, nullptr, {}, 0 },
    { "MeetingTimeOfAnotherLengthLeavesItUnset", nested([](ArgList* l) {
         l->appendInt8(2);
         // Five bytes are neither empty nor 16. Unlike the empty value, which is accepted
         // silently, this length causes a critical message.
         l->appendByteArray(QByteArray(5, '\1'));
     }).data(),
        TextMessageType::Regular, nullptr, {}, 1 },
    { "IssueStatusAndIssueType", nested([](ArgList* l) {
         l->appendInt8(3);
         l->appendInt8(5);
         l->appendInt8(4);
         l->appendInt8(3);
     }).data(),
        TextMessageType::Regular,
        [](TextMessageProperties* p) {
            p->setIssueStatus(IssueStatus::Done);
            p->setIssueType(IssueType::Bug);
        },
        {}, 0 },
    { "UnknownIssueStatusIsBacklog", nested([](ArgList* l) {
         l->appendInt8(3);
         // Status 5 is Done, while 6 matches no status: one critical message, and the properties
         // stay equal to the starting ones.
         l->appendInt8(6);
     }).data(),
        TextMessageType::Regular, nullptr, {}, 1 },
    { "LaterAssigneeReplacesTheEarlierOne", nested([](ArgList* l) {
         // The same key twice does not collect assignees: 9 replaces 7.
         l->appendInt8(5);
         l->appendInt64(7);
         l->appendInt8(5);
         l->appendInt64(9);
     }).data(),
        TextMessageType::Regular,
        [](TextMessageProperties* p) { p->setIssueAssignees(FlatSet<qint64>({ 9 })); }, {}, 0 },
    { "NestedPropertiesAreApplied", nested([](ArgList* l) {
         l->appendInt8(6);
         // The value of key 6 is a whole list of its own, whose keys are Int16 and whose values
         // are byte arrays.
         l->appendByteArray(metadataProperties([](ArgList* m) {
             m->appendInt16(1);
             m->appendByteArray(le64({ 123456789 }));
             m->appendInt16(2);
             // Read as the pairs (4, 40) and (2, 20). The expected object inserts them the other
             // way round, so their order in the blob must not matter, and the starting entry (1,
             // 10) must be gone.
             m->appendByteArray(le64({ 4, 40, 2, 20 }));
         }));
     }).data(),
        TextMessageType::Regular,
        [](TextMessageProperties* p) {
            p->setLastEditedUtcMillis(123456789);
            TextMessageReadTimestamps readTimestamps;
            readTimestamps.insert(2, 20);
            readTimestamps.insert(4, 40);
            p->setTextMessageReadTimestamps(readTimestamps);
        },
        {}, 0 },
    { "UnparsableNestedPropertiesChangeNothing", nested([](ArgList* l) {
         l->appendInt8(6);
         l->appendByteArray(kUnparsable);
         // The pair after the broken nested list is still applied, so the message becomes an
         // issue.
         l->appendInt8(1);
         l->appendInt16(256);
     }).data(),
        TextMessageType::Issue, nullptr, { QStringLiteral("Incorrect metadata properties data") },
        0 },
};

INSTANTIATE_TEST_SUITE_P(V8ToV9DatabaseConvertor, MessageMetadataTest,
    testing::ValuesIn(kMetadataCases),
    [](const testing::TestParamInfo<MetadataCase>& info) { return std::string(info.param.name); });

// ---- metadata properties ----

struct PropertiesCase
{
    const char* name;
    QByteArray serialized;
    // nullptr again stands for no change from startProperties().
    std::function<void(TextMessageProperties*)> expectedChange;
    QStringList warnings;
};

void PrintTo(const PropertiesCase& c, std::ostream* os) { *os << c.name; }

class MetadataPropertiesTest : public testing::TestWithParam<PropertiesCase>
{
};

// Calls the nested decoder directly, without the metadata list around it. No row may cause a
// critical message here.
TEST_P(MetadataPropertiesTest, AppliesPairsLenientlyWithWarnings)
{
    const PropertiesCase& c = GetParam();
    TextMessageProperties properties = startProperties();
    test_support::LogCapture log;
    V8ToV9DatabaseConvertor::processSerializedTextMessageMetadataProperties(
        c.serialized, &properties);
    TextMessageProperties expected = startProperties();
    if (c.expectedChange) {
        c.expectedChange(&expected);
    }
    EXPECT_EQ(properties, expected) << properties.toString().toStdString();
    EXPECT_EQ(log.texts(QtWarningMsg), c.warnings);
    EXPECT_TRUE(log.texts(QtCriticalMsg).isEmpty());
}

// Gives the bytes of a list with one pair. Two such results can be joined with + and are read as
// one longer list, which is how the row for key 4 gets a second pair at index 2.
QByteArray propertyPair(qint16 key, const QByteArray& value)
{
    return metadataProperties([&](ArgList* m) {
        m->appendInt16(key);
        m->appendByteArray(value);
    });
}

// Length rules differ by key. Key 1 uses the first 8 of its 16 bytes, giving 5000 and ignoring 77,
// while 4 bytes are too few and cause a warning. Key 2 reads 16-byte pairs and ignores the 4 bytes
// of "abcd" left over. Key 3 is passed over silently; key 4 is reported, and the pair after it
// still applies.
const PropertiesCase kPropertiesCases[] = {
    { "EmptyBytesChangeNothing", QByteArray(), nullptr, {} },
    { "UnparsableBytesChangeNothing", kUnparsable, nullptr,
        { QStringLiteral("Incorrect metadata properties data") } },
    { "LastEditedTimeFromTheFirstEightBytes", propertyPair(1, le64({ 5000, 77 })),
        [](TextMessageProperties* p) { p->setLastEditedUtcMillis(5000); }, {} },
    { "LastEditedTimeOfFourBytesIsReported", propertyPair(1, QByteArray(4, '\1')), nullptr,
        { QStringLiteral("Failed to read last edited timestamp") } },
    { "ReadTimestampsReplaceTheEarlierOnes", propertyPair(2, le64({ 3, 30 }) + "abcd"),
        [](TextMessageProperties* p) {
            TextMessageReadTimestamps readTimestamps;
            readTimestamps.insert(3, 30);
            p->setTextMessageReadTimestamps(readTimestamps);
        },
        {} },
    { "EmptyReadTimestampsLeaveTheEarlierOnes", propertyPair(2, QByteArray()), nullptr, {} },
    { "KeyThreeIsIgnored", propertyPair(3, le64({ 1, 2, 3 })), nullptr, {} },
    { "KeyFourIsReported", propertyPair(4, le64({ 1 })) + propertyPair(1, le64({ 8 })),
        [](TextMessageProperties* p) { p->setLastEditedUtcMillis(8); },
        { QStringLiteral("Incorrect property key type at 0") } },
    { "KeyThatIsNoInt16IsReported", metadataProperties([](ArgList* m) {
         // An Int8 key is right for the outer metadata list but wrong here, where keys are Int16.
         m->appendInt8(1);
         m->appendByteArray(le64({ 8 }));
     }),
        nullptr, { QStringLiteral("Incorrect property key type at 0") } },
    { "ValueThatIsNoByteArrayIsReported", metadataProperties([](ArgList* m) {
         // The value has to be a byte array even though it holds an integer; the warning names
         // index 1, the value, and not the key.
         m->appendInt16(1);
         m->appendInt64(8);
     }),
        nullptr, { QStringLiteral("Incorrect property data type at 1") } },
    { "MissingLastValueIsReportedAtTheCount", metadataProperties([](ArgList* m) {
         m->appendInt16(3);
         m->appendByteArray(QByteArray());
         // A key with no value after it: the list has three elements, so the missing one is
         // reported at 3. The pair with key 3 before it gives no warning, even with an empty
         // value.
         m->appendInt16(1);
     }),
        nullptr, { QStringLiteral("Incorrect property data type at 3") } },
};

INSTANTIATE_TEST_SUITE_P(V8ToV9DatabaseConvertor, MetadataPropertiesTest,
    testing::ValuesIn(kPropertiesCases), [](const testing::TestParamInfo<PropertiesCase>& info) {
        return std::string(info.param.name);
    });

} // namespace
