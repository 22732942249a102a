/*
 * Pins the LDAP wire format byte by byte in both directions. Requests go from message object
 * through LDAPFrame to a full envelope, while responses start from the envelope's contents and
 * become message objects, results or search entries. The frame tests cover the step between, where
 * envelopes are cut out of a growing receive buffer. Failures take different forms, a null
 * pointer, a null object or a CutResult, and the captured log tells which of them are reported and
 * which stay silent.
 */
#include "ldap/src/Asn1ArgList.h"
#include "ldap/src/LdapResult.h"
#include "ldap/src/LdapResultCode.h"
#include "ldap/src/LdapSearchEqualityMatchFilter.h"
#include "ldap/src/LdapSearchPresentFilter.h"
#include "ldap/src/impl/LDAPFrame.h"
#include "ldap/src/impl/LDAPMessage.h"
#include "ldap/src/impl/LDAPMessageRequests.h"
#include "ldap/src/impl/LDAPMessageResponses.h"
#include "ldap/src/impl/LDAPUtils.h"

#include "test_support/src/Hex.h"
#include "test_support/src/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>

using namespace ldap_impl;
using test_support::hex;
using test_support::LogCapture;

namespace {

QByteArray frameOf(const LDAPMessage& message)
{
    return LDAPFrame::fromMessage(&message).toByteArray();
}

// Parses elements that stand side by side with no outer tag. A parse failure marks the test as
// failed but still returns the list, so the caller carries on.
Asn1ArgList listOf(const QByteArray& encoded)
{
    Asn1ArgList list;
    EXPECT_TRUE(Asn1ArgList::fromByteArray(encoded, &list));
    return list;
}

// Takes what is inside the envelope, starting at the message ID, without the leading 30 and
// length. The caller owns the decoded message, and the pointer is empty when the bytes are
// refused.
std::unique_ptr<LDAPMessage> decode(const QByteArray& contents)
{
    return std::unique_ptr<LDAPMessage>(LDAPMessage::createFromByteArray(contents));
}

struct RequestCase
{
    const char* name;
    // A function rather than finished bytes, so the message is built and encoded when the test
    // runs, not when the suite is registered.
    std::function<QByteArray()> frame;
    QByteArray bytes;
};

class LdapRequestFrameTest : public testing::TestWithParam<RequestCase>
{
};

} // namespace

TEST_P(LdapRequestFrameTest, WritesTheExactFrame)
{
    // Compared as spaced hex so that a mismatch prints readable bytes.
    EXPECT_EQ(GetParam().frame().toHex(' '), GetParam().bytes.toHex(' '));
}

// Each expected frame reads as 30 and a length, then 02 with the message ID, then the operation's
// application tag. In AnonymousBind, 60 07 holds version 3 (02 01 03), an empty name (04 00) and
// an empty password (80 00), so null strings are written as empty elements and not left out.
// Unbind has no contents, and Delete puts the DN straight under its own tag 4A.
INSTANTIATE_TEST_SUITE_P(LDAPMessage, LdapRequestFrameTest,
    testing::Values(RequestCase { "AnonymousBind",
                        [] { return frameOf(LDAPMessageBindRequest(1, QString(), QString())); },
                        hex("30 0C 02 01 01 60 07 02 01 03 04 00 80 00") },
        RequestCase { "SimpleBind",
            [] {
                // The bind body is 3 bytes of version, 6 of name and 4 of password, 13 in all,
                // hence 60 0D. Adding its 2 header bytes and 3 for the message ID gives the outer
                // 30 12.
                return frameOf(
                    LDAPMessageBindRequest(1, QStringLiteral("cn=a"), QStringLiteral("pw")));
            },
            hex("30 12 02 01 01 60 0D 02 01 03 04 04 63 6E 3D 61 80 02 70 77") },
        RequestCase { "Unbind3", [] { return frameOf(LDAPMessageUnbindRequest(3)); },
            hex("30 05 02 01 03 42 00") },
        RequestCase { "Unbind5", [] { return frameOf(LDAPMessageUnbindRequest(5)); },
            hex("30 05 02 01 05 42 00") },
        RequestCase { "Delete",
            [] { return frameOf(LDAPMessageDeleteRequest(2, QStringLiteral("x"))); },
            hex("30 06 02 01 02 4A 01 78") },
        RequestCase { "SearchPresent",
            [] {
                // The fields follow the protocol's fixed order: base, scope 2, alias mode 3, size
                // limit 0, time limit 5, typesOnly 00, filter, attributes. The present filter is
                // just the attribute name under tag 87, with no inner element.
                return frameOf(LDAPMessageSearchRequest(2,
                    LdapSearchConfig(QStringLiteral("o=ex"), LdapSearchConfig::WholeSubtree,
                        LdapSearchConfig::DerefAlways, 0, 5, false,
                        QSharedPointer<LdapSearchFilter>(
                            new LdapSearchPresentFilter(QStringLiteral("objectClass"))),
                        { QStringLiteral("*") })));
            },
            hex("30 2C 02 01 02 63 27 04 04 6F 3D 65 78 0A 01 02 0A 01 03 02 01 00 02 01 05 01 01 "
                "00"
                "87 0B 6F 62 6A 65 63 74 43 6C 61 73 73 30 03 04 01 2A") },
        RequestCase { "SearchEquality",
            [] {
                // 1000 needs two bytes (02 02 03 E8), true is written as FF, and the filter value
                // FF 00 goes out raw. An empty attribute list still takes its place as 30 00.
                return frameOf(LDAPMessageSearchRequest(9,
                    LdapSearchConfig(QStringLiteral("o=ex"), LdapSearchConfig::SingleLevel,
                        LdapSearchConfig::NeverDerefAliases, 1000, 0, true,
                        QSharedPointer<LdapSearchFilter>(new LdapSearchEqualityMatchFilter(
                            QStringLiteral("uid"), LdapAttributeValue(hex("FF 00")))),
                        {})));
            },
            hex("30 28 02 01 09 63 23 04 04 6F 3D 65 78 0A 01 01 0A 01 00 02 02 03 E8 02 01 00"
                "01 01 FF A3 09 04 03 75 69 64 04 02 FF 00 30 00") },
        RequestCase { "SearchWithoutFilter",
            [] {
                // With a null filter the whole search body stays empty (63 00), so not even the
                // base DN is written.
                return frameOf(LDAPMessageSearchRequest(4,
                    LdapSearchConfig(QStringLiteral("o=ex"), QSharedPointer<LdapSearchFilter>())));
            },
            hex("30 05 02 01 04 63 00") },
        RequestCase { "Add",
            [] {
                // Values sit in a SET (31) beside the attribute name, and each such pair is a
                // SEQUENCE inside the outer attribute list.
                return frameOf(LDAPMessageAddRequest(6, QStringLiteral("o=x"),
                    { LdapAttribute(QStringLiteral("cn"),
                        LdapAttributeValueList::createFrom(QList<QString> { "a", "b" })) }));
            },
            hex("30 1A 02 01 06 68 15 04 03 6F 3D 78 30 0E 30 0C 04 02 63 6E 31 06 04 01 61 04 01 "
                "62") },
        RequestCase { "Modify",
            [] {
                // Each change puts its operation first, as ENUMERATED 2 for Replace, followed by
                // the attribute in the same name-and-SET form that Add uses.
                return frameOf(LDAPMessageModifyRequest(7, QStringLiteral("o=x"),
                    { LdapModifyOption(LdapModifyOption::Replace,
                        LdapAttribute(QStringLiteral("sn"),
                            LdapAttributeValueList::createFrom(QList<QString> { "z" }))) }));
            },
            hex("30 1C 02 01 07 66 17 04 03 6F 3D 78 30 10 30 0E 0A 01 02 30 09 04 02 73 6E 31 03 "
                "04 01 7A") },
        RequestCase { "ModifyDNWithoutSuperior",
            [] {
                // A null superior is left out entirely, unlike the null strings of a bind, because
                // the element is optional in the protocol.
                return frameOf(LDAPMessageModifyDNRequest(
                    8, QStringLiteral("o=x"), QStringLiteral("o=y"), true, QString()));
            },
            hex("30 12 02 01 08 6C 0D 04 03 6F 3D 78 04 03 6F 3D 79 01 01 FF") },
        RequestCase { "ModifyDNWithSuperior",
            [] {
                // When present, the superior is marked by context tag 80, which tells it apart
                // from the two plain DN strings before it.
                return frameOf(LDAPMessageModifyDNRequest(
                    8, QStringLiteral("o=x"), QStringLiteral("o=y"), false, QStringLiteral("c=z")));
            },
            hex("30 17 02 01 08 6C 12 04 03 6F 3D 78 04 03 6F 3D 79 01 01 00 80 03 63 3D 7A") },
        RequestCase { "CompareBinaryValue",
            [] {
                // C3 28 is not valid UTF-8, so any detour through QString would change the bytes
                // sent.
                return frameOf(LDAPMessageCompareRequest(10, QStringLiteral("o=x"),
                    QStringLiteral("cn"), LdapAttributeValue(hex("C3 28"))));
            },
            hex("30 14 02 01 0A 6E 0F 04 03 6F 3D 78 30 08 04 02 63 6E 04 02 C3 28") }),
    [](const testing::TestParamInfo<RequestCase>& info) { return info.param.name; });

TEST(LDAPMessage, BindRequestReadsBackAndNamesItsMissingComponent)
{
    const LDAPMessageBindRequest request(1, QStringLiteral("cn=a"), QStringLiteral("pw"));
    const LDAPMessageBindRequest back
        = LDAPMessageBindRequest::fromAsn1Args(1, listOf(request.toAsn1Args().toByteArray()));
    EXPECT_FALSE(back.isNull());
    EXPECT_EQ(back.name(), QStringLiteral("cn=a"));
    EXPECT_EQ(back.password(), QStringLiteral("pw"));

    LogCapture log;
    // The list holds a version and a name but no password. The result is a null request whose type
    // falls back to Unknown, with one critical message logged.
    const LDAPMessageBindRequest broken
        = LDAPMessageBindRequest::fromAsn1Args(1, listOf(hex("02 01 03 04 00")));
    EXPECT_TRUE(broken.isNull());
    EXPECT_EQ(broken.type(), LDAPMessage::Unknown);
    EXPECT_EQ(log.criticalCount(QStringLiteral("Wrong args.")), 1);
}

TEST(LDAPMessage, DecodesResponsesIntoTheirClasses)
{
    // 02 01 07 is message ID 7 and 65 is application tag 5, the end of a search. Its 7 bytes are
    // result code 0 followed by an empty DN and an empty diagnostic message.
    const std::unique_ptr<LDAPMessage> done = decode(hex("02 01 07 65 07 0A 01 00 04 00 04 00"));
    ASSERT_TRUE(done);
    EXPECT_EQ(done->type(), LDAPMessage::SearchResultDone);
    EXPECT_EQ(done->messageId(), 7);
    EXPECT_EQ(static_cast<LDAPMessageSearchResultDone*>(done.get())->result().code(),
        LdapResultCode::Success);

    // Controls after the protocolOp are skipped.
    const std::unique_ptr<LDAPMessage> withControls
        = decode(hex("02 01 07 65 07 0A 01 00 04 00 04 00 A0 03 04 01 78"));
    ASSERT_TRUE(withControls);
    EXPECT_EQ(withControls->type(), LDAPMessage::SearchResultDone);
    EXPECT_EQ(withControls->messageId(), 7);

    // The code byte 31 is hexadecimal for 49, InvalidCredentials. A refused bind is still a
    // well-formed response, so it decodes normally.
    const std::unique_ptr<LDAPMessage> bind = decode(hex("02 01 01 61 07 0A 01 31 04 00 04 00"));
    ASSERT_TRUE(bind);
    EXPECT_EQ(bind->type(), LDAPMessage::BindResponse);
    EXPECT_EQ(static_cast<LDAPMessageBindResponse*>(bind.get())->result().code(),
        LdapResultCode::InvalidCredentials);

    // Several of these carry nonzero codes, such as hex 44 (68) for Add and 20 (32) for Delete,
    // since the outcome has no bearing on which class is chosen. The last one has a two-byte
    // message ID.
    const struct
    {
        QByteArray contents;
        LDAPMessage::Type type;
    } others[] = {
        { hex("02 01 03 67 07 0A 01 00 04 00 04 00"), LDAPMessage::ModifyResponse },
        { hex("02 01 03 69 07 0A 01 44 04 00 04 00"), LDAPMessage::AddResponse },
        { hex("02 01 03 6B 07 0A 01 20 04 00 04 00"), LDAPMessage::DeleteResponse },
        { hex("02 01 03 6D 07 0A 01 00 04 00 04 00"), LDAPMessage::ModifyDNResponse },
        { hex("02 02 7F FF 6F 07 0A 01 06 04 00 04 00"), LDAPMessage::CompareResponse },
    };
    for (const auto& c : others) {
        const std::unique_ptr<LDAPMessage> message = decode(c.contents);
        ASSERT_TRUE(message) << c.contents.toHex().constData();
        EXPECT_EQ(message->type(), c.type);
    }
    EXPECT_EQ(decode(others[4].contents)->messageId(), 32767);
}

TEST(LDAPMessage, RefusesWhatItDoesNotHandle)
{
    {
        LogCapture log;
        // Tags 73 and 78 are application types 19 and 24, outside the handled range, and 60 is a
        // bind request, which is not accepted as incoming. Each gives an empty pointer and one log
        // entry.
        EXPECT_FALSE(decode(hex("02 01 02 73 05 04 03 6C 3D 78")));
        EXPECT_FALSE(decode(hex("02 01 00 78 07 0A 01 34 04 00 04 00")));
        EXPECT_FALSE(decode(hex("02 01 01 60 07 02 01 03 04 00 80 00")));
        EXPECT_EQ(log.criticalCount(QStringLiteral("Unhandled LDAPMessage: ")), 3);
        // The entry quotes the operation from its tag onward, 73 being the letter s, with
        // unprintable bytes escaped.
        EXPECT_TRUE(log.contains(QStringLiteral("\"s\\x05\\x04\\x03l=x\"")))
            << log.texts().join(QLatin1Char('|')).toStdString();
    }
    LogCapture log;
    // Broken envelope contents are refused without logging. In order: a message ID of 32768, an ID
    // that is not an INTEGER, no operation, a tag without a length, a body shorter than its
    // length, and nothing at all.
    for (const QByteArray& contents : { hex("02 03 00 80 00 65 07 0A 01 00 04 00 04 00"),
             hex("04 01 07 65 07 0A 01 00 04 00 04 00"), hex("02 01 07"), hex("02 01 07 65"),
             hex("02 01 07 65 03 0A 01"), QByteArray() }) {
        EXPECT_FALSE(decode(contents)) << contents.toHex().constData();
    }
    EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(QLatin1Char('|')).toStdString();

    // A handled type whose contents do not decode is a null message of its class.
    LogCapture unknownCode;
    const std::unique_ptr<LDAPMessage> done = decode(hex("02 01 07 65 07 0A 01 09 04 00 04 00"));
    ASSERT_TRUE(done);
    EXPECT_TRUE(done->isNull());
    EXPECT_EQ(done->type(), LDAPMessage::Unknown);
    // The ID 7 was readable, yet a null message reports -1, so it cannot be matched to its request
    // by ID.
    EXPECT_EQ(done->messageId(), -1);
    // The body ends after the DN, so the diagnostic message is missing.
    const std::unique_ptr<LDAPMessage> bind = decode(hex("02 01 01 61 05 0A 01 31 04 00"));
    ASSERT_TRUE(bind);
    EXPECT_EQ(bind->type(), LDAPMessage::Unknown);
}

TEST(LDAPMessage, TypesComeFromApplicationTagsUpTo15)
{
    EXPECT_EQ(LDAPMessage::fromAsn1Tag(Asn1Tag(Asn1Tag::Application, Asn1Tag::Primitive, 10)),
        LDAPMessage::DeleteRequest);
    EXPECT_EQ(LDAPMessage::fromAsn1Tag(Asn1Tag(Asn1Tag::Application, Asn1Tag::Constructed, 15)),
        LDAPMessage::CompareResponse);
    // 16 is the first number past CompareResponse and has no message type. The class counts too:
    // number 1 would be a bind response under Application but is Unknown under ContextSpecific.
    EXPECT_EQ(LDAPMessage::fromAsn1Tag(Asn1Tag(Asn1Tag::Application, Asn1Tag::Constructed, 16)),
        LDAPMessage::Unknown);
    EXPECT_EQ(LDAPMessage::fromAsn1Tag(Asn1Tag(Asn1Tag::ContextSpecific, Asn1Tag::Constructed, 1)),
        LDAPMessage::Unknown);
    EXPECT_EQ(LDAPMessage::fromAsn1Tag(Asn1Tag()), LDAPMessage::Unknown);
    EXPECT_TRUE(LDAPFrame::fromMessage(nullptr).isNull());
    EXPECT_TRUE(LDAPFrame().toByteArray().isEmpty());
}

TEST(LDAPUtils, DecodesSearchResultEntries)
{
    const LdapSearchResultEntry noAttributes
        = LDAPUtils::createSearchEntry(listOf(hex("04 03 6F 3D 78 30 00")));
    EXPECT_FALSE(noAttributes.isNull());
    EXPECT_EQ(noAttributes.dn(), QStringLiteral("o=x"));
    EXPECT_TRUE(noAttributes.attributes().isEmpty());

    // The list's 22 bytes (hex 16) are a 14-byte attribute cn with the values "a" and FF, then an
    // 8-byte attribute sn with an empty SET. An attribute without values is kept, not dropped.
    const LdapSearchResultEntry entry = LDAPUtils::createSearchEntry(
        listOf(hex("04 03 6F 3D 78 30 16 30 0C 04 02 63 6E 31 06 04 01 61 04 01 FF 30 06 04 02 73 "
                   "6E 31 00")));
    ASSERT_FALSE(entry.isNull());
    ASSERT_EQ(entry.attributes().size(), 2);
    EXPECT_EQ(entry.attributes().at(0).name(), QStringLiteral("cn"));
    EXPECT_EQ(entry.attributes().at(0).values().toByteArrayList(),
        (QList<QByteArray> { "a", hex("FF") }));
    EXPECT_EQ(entry.attributes().at(1).name(), QStringLiteral("sn"));
    EXPECT_TRUE(entry.attributes().at(1).values().isEmpty());

    LogCapture log;
    // One wrong element voids the whole entry. In order: values in a SEQUENCE instead of a SET, a
    // value that is an INTEGER, attributes in a SET, no DN, and an attribute that is a plain
    // string.
    for (const QByteArray& bad : { hex("04 03 6F 3D 78 30 0A 30 08 04 02 63 6E 30 02 04 00"),
             hex("04 03 6F 3D 78 30 0A 30 08 04 02 63 6E 31 02 02 00"), hex("04 03 6F 3D 78 31 00"),
             hex("30 00"), hex("04 03 6F 3D 78 30 02 04 00") }) {
        EXPECT_TRUE(LDAPUtils::createSearchEntry(listOf(bad)).isNull()) << bad.toHex().constData();
    }
    // The same kind of fault seen through the full decoder gives a message object that is null,
    // not an empty pointer, and unlike a bad result it logs nothing.
    const std::unique_ptr<LDAPMessage> message
        = decode(hex("02 01 02 64 0E 04 03 6F 3D 78 30 07 30 05 04 01 61 30 00"));
    ASSERT_TRUE(message);
    EXPECT_TRUE(message->isNull());
    EXPECT_TRUE(log.texts().isEmpty());

    // Yields only the name and the SET; the surrounding SEQUENCE is added by whoever builds the
    // list.
    EXPECT_EQ(LDAPUtils::asn1ArgsFromLDAPAttribute(
                  LdapAttribute(QStringLiteral("cn"),
                      LdapAttributeValueList::createFrom(QList<QByteArray> { "a" })))
                  .toByteArray(),
        hex("04 02 63 6E 31 03 04 01 61"));
}

TEST(LdapResult, ReadsTheThreeComponents)
{
    const LdapResult result = LDAPUtils::asn1ArgsToLDAPResult(listOf(hex("0A 01 31 04 00 04 00")));
    EXPECT_FALSE(result.isNull());
    EXPECT_EQ(result.code(), LdapResultCode::InvalidCredentials);
    EXPECT_EQ(result.toString(),
        QStringLiteral("m_code=InvalidCredentials (49), m_dn=, m_diagnosticMessage="));

    // The fourth element, A3, carries the referral addresses. It is accepted but not kept, so the
    // result equals one built from three parts.
    const LdapResult withReferral = LDAPUtils::asn1ArgsToLDAPResult(
        listOf(hex("0A 01 0A 04 03 6F 3D 78 04 02 68 69 A3 05 04 03 6C 3D 78")));
    EXPECT_EQ(withReferral,
        LdapResult(LdapResultCode::Referral, QStringLiteral("o=x"), QStringLiteral("hi")));

    {
        LogCapture log;
        EXPECT_TRUE(LDAPUtils::asn1ArgsToLDAPResult(listOf(hex("0A 01 09 04 00 04 00"))).isNull());
        // Two entries in this order: the code lookup rejects 9 first, then the result as a whole
        // is refused.
        EXPECT_EQ(log.texts(QtCriticalMsg),
            (QStringList { QStringLiteral("Unexpected value: 9"), QStringLiteral("Wrong args.") }));
    }
    // The code is an INTEGER instead of an ENUMERATED, the third part is missing, or the third
    // part is not a string.
    for (const QByteArray& bad :
        { hex("02 01 31 04 00 04 00"), hex("0A 01 31 04 00"), hex("0A 01 31 04 00 02 01 00") }) {
        LogCapture log;
        const LdapResult refused = LDAPUtils::asn1ArgsToLDAPResult(listOf(bad));
        EXPECT_TRUE(refused.isNull());
        // A refused result reads as Other and never as Success, so code that looks only at the
        // code does not take it for a good outcome.
        EXPECT_EQ(refused.code(), LdapResultCode::Other);
        EXPECT_EQ(log.texts(QtCriticalMsg), QStringList { QStringLiteral("Wrong args.") });
    }
}

TEST(LdapResultCode, HoldsTheAssignedCodes)
{
    const QList<LdapResultCode> all = LdapResultCode::all();
    ASSERT_EQ(all.size(), 39);
    EXPECT_EQ(all.first().value(), 0);
    EXPECT_EQ(all.last().value(), 80);
    // Strictly rising values also rule out duplicates.
    for (qsizetype i = 1; i < all.size(); ++i) {
        EXPECT_LT(all.at(i - 1).value(), all.at(i).value());
    }
    EXPECT_EQ(LdapResultCode(LdapResultCode::InvalidCredentials).displayName(),
        QStringLiteral("InvalidCredentials (49)"));
    EXPECT_EQ(LdapResultCode(LdapResultCode::Success).name(), QStringLiteral("Success"));
    EXPECT_EQ(LdapResultCode(LdapResultCode::AffectsMultipleDSAs).name(),
        QStringLiteral("AffectsMultipleDSAs"));

    {
        LogCapture log;
        // 80 is the real code for Other and passes silently, whereas 81 below falls back to Other
        // and is logged. Only the log separates the two.
        EXPECT_EQ(LdapResultCode::fromInt(80), LdapResultCode::Other);
        EXPECT_EQ(LdapResultCode::fromInt(49), LdapResultCode::InvalidCredentials);
        EXPECT_TRUE(log.texts().isEmpty());
    }
    LogCapture log;
    EXPECT_EQ(LdapResultCode::fromInt(81), LdapResultCode::Other);
    LdapResultCode kept(LdapResultCode::Busy);
    // This overload reports failure through its return value and leaves the target as it was.
    EXPECT_FALSE(LdapResultCode::fromInt(9, &kept));
    EXPECT_EQ(kept, LdapResultCode::Busy);
    EXPECT_EQ(log.texts(QtCriticalMsg),
        (QStringList {
            QStringLiteral("Unexpected value: 81"), QStringLiteral("Unexpected value: 9") }));
    // A cast can force an unassigned value into the class. Its name is then the bare number, and
    // the log text differs from the one for a failed lookup.
    EXPECT_EQ(LdapResultCode(LdapResultCode::Value(9)).name(), QStringLiteral("9"));
    EXPECT_EQ(log.criticalCount(QStringLiteral("Unexpected m_value: 9")), 1);
}

TEST(LDAPFrame, CutsEachEnvelopeOnceItIsComplete)
{
    const QByteArray first = hex("30 0C 02 01 07 65 07 0A 01 00 04 00 04 00");
    const QByteArray second = hex("30 05 02 01 08 42 00");

    // Noise before the first SEQUENCE is dropped, and an incomplete envelope behind a complete
    // one does not hold the complete one back.
    QByteArray buffer = hex("01 02 03") + first + second.left(3);
    LDAPFrame frame = LDAPFrame::fromByteArray(&buffer);
    ASSERT_FALSE(frame.isNull());
    EXPECT_EQ(frame.contents(), first.mid(2));
    EXPECT_EQ(buffer, second.left(3));
    // An incomplete envelope stays in the buffer untouched, so the caller can append the next
    // bytes and try again.
    EXPECT_TRUE(LDAPFrame::fromByteArray(&buffer).isNull());
    EXPECT_EQ(buffer, second.left(3));
    buffer += second.mid(3);
    EXPECT_EQ(LDAPFrame::fromByteArray(&buffer).contents(), second.mid(2));
    EXPECT_TRUE(buffer.isEmpty());
    EXPECT_TRUE(LDAPFrame::fromByteArray(&buffer).isNull());

    QByteArray twoAtOnce = first + second;
    // Each call removes one envelope, so a caller must repeat the call until it gets a null frame.
    EXPECT_EQ(LDAPFrame::fromByteArray(&twoAtOnce).contents(), first.mid(2));
    EXPECT_EQ(LDAPFrame::fromByteArray(&twoAtOnce).contents(), second.mid(2));
    EXPECT_TRUE(twoAtOnce.isEmpty());

    // Without any SEQUENCE tag, 1025 bytes are thrown away but 1024 are kept, which bounds how
    // much noise can pile up.
    QByteArray noise(1025, 'x');
    EXPECT_TRUE(LDAPFrame::fromByteArray(&noise).isNull());
    EXPECT_TRUE(noise.isEmpty());
    QByteArray shortNoise(1024, 'x');
    EXPECT_TRUE(LDAPFrame::fromByteArray(&shortNoise).isNull());
    EXPECT_EQ(shortNoise.size(), 1024);

    const QByteArray contents = hex("02 01 07 65 07 0A 01 00 04 00 04 00");
    // 84 announces four length bytes, here 12, so the header takes 6 bytes instead of 2. With 5 of
    // the 12 content bytes present, the cut has to wait.
    QByteArray longForm = hex("30 84 00 00 00 0C") + contents.left(5);
    LDAPFrame none;
    EXPECT_EQ(LDAPFrame::cut(&longForm, &none), LDAPFrame::CutResult::Incomplete);
    longForm += contents.mid(5);
    EXPECT_EQ(LDAPFrame::cut(&longForm, &frame), LDAPFrame::CutResult::Cut);
    EXPECT_EQ(frame.contents(), contents);
}

TEST(LDAPFrame, ReportsEnvelopesThatCanNeverBeCut)
{
    // The verdict comes from the header alone, before the contents arrive. 80 is the indefinite
    // length, which LDAP forbids, and 83 and 85 are refused although 84 is accepted. FF FF FF FF
    // must count as 4294967295 and not as a negative length.
    const struct
    {
        QByteArray buffer;
        // The limit covers the header as well: 30 0C means 12 + 2 = 14 bytes, too large for 13 but
        // merely incomplete for 14.
        qint64 maxEnvelopeSize;
        LDAPFrame::CutResult result;
    } cases[] = {
        { hex("30 80 02 01 07 00 00"), LDAPFrame::MaxEnvelopeSize,
            LDAPFrame::CutResult::Malformed },
        { hex("30 83 00 00 05"), LDAPFrame::MaxEnvelopeSize, LDAPFrame::CutResult::Malformed },
        { hex("30 85"), LDAPFrame::MaxEnvelopeSize, LDAPFrame::CutResult::Malformed },
        { hex("30 84 FF FF FF FF"), LDAPFrame::MaxEnvelopeSize, LDAPFrame::CutResult::TooLarge },
        { hex("30 84 01 00 00 00"), LDAPFrame::MaxEnvelopeSize, LDAPFrame::CutResult::TooLarge },
        { hex("30 0C 02 01"), 13, LDAPFrame::CutResult::TooLarge },
        { hex("30 0C 02 01"), 14, LDAPFrame::CutResult::Incomplete },
    };
    for (const auto& c : cases) {
        LogCapture log;
        QByteArray buffer = c.buffer;
        LDAPFrame frame;
        EXPECT_EQ(LDAPFrame::cut(&buffer, &frame, c.maxEnvelopeSize), c.result)
            << c.buffer.toHex().constData();
        EXPECT_TRUE(frame.isNull());
        // Nothing is consumed on failure, so a caller that keeps the buffer meets the same header
        // again.
        EXPECT_EQ(buffer, c.buffer);
    }
}
