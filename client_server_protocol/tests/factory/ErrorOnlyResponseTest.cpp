// The responses that carry nothing but the request id and the error (ErrorOnlyResponse): each
// against the text forms, frames and "Wrong args:" log line that it gave as a class of its own,
// recorded from that code.
#include "client_server_protocol/src/core/ErrorOnlyResponse.h"
#include "client_server_protocol/src/core/NetworkMessage.h"
#include "client_server_protocol/src/core/ResponseError.h"
#include "client_server_protocol/src/impl/NetworkMessageTypeList.h"
#include "serialization/src/ArgList.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <type_traits>
#include <typeinfo>

using namespace client_server_protocol;

namespace {

// Checks message classes one by one against a table of recorded strings, then checks the table
// itself against the protocol's class registry. A row ties a class name to its expected texts and
// frames and to a function pointer, an instance of the template checkClass, which brings the C++
// type back when the parameterized test hands it the row. That function takes the class through
// building, printing, serializing, rebuilding from arguments, decoding from a frame, cloning and
// refusing bad arguments. The cases share only read-only data, so they can run in any order. The
// registry test compares names alone, so the two kinds of test complete each other.
struct ErrorOnlyCase
{
    // Serves three readers: PrintTo, the suffix of the generated test name, and the registry test.
    // The last compares it with the class name turned into a string by the preprocessor, so it has
    // to be the bare identifier as the registry spells it, with no namespace. GoogleTest also
    // demands that it be unique in the suite and made of letters, digits and underscores.
    const char* name;
    /// Tests the class against the recorded values of its row.
    void (*check)(const ErrorOnlyCase& c);
    // The text of a default-constructed response, which shows no fields at all: for
    // AcceptCallResponse it is "AcceptCallResponse[Null]", with neither a request id nor an error.
    const char* nullText;
    /// Of the response (7, no error).
    const char* text;
    /// Of the response (7, ResponseError("denied")).
    const char* deniedText;
    /// toByteArray(false) of the two, in hexadecimal.
    const char* frameHex;
    // Works in both directions: it is the expected output when the denied response is serialized,
    // and the input from which the factory has to rebuild the object. The digits must be lower
    // case, since QByteArray::toHex() produces lower case and the comparison is byte for byte.
    const char* deniedFrameHex;
    /// The function that the "Wrong args:" line is logged under.
    const char* wrongArgsFunction;
};

// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the same
// namespace as ErrorOnlyCase. Without it a failing parameter would be printed as the raw bytes of
// the struct, which are mostly pointer values and tell the reader nothing about which class
// failed.
void PrintTo(const ErrorOnlyCase& c, std::ostream* os) { *os << c.name; }

// The same for every class: the body does not depend on it.
const QString kWrongArgsText = QStringLiteral(R"(Wrong args: "ArgList[Int32:7, String[x]]")");

// Builds the argument list that each class has to refuse. Its printed form is spelled out in
// kWrongArgsText, so the two must change together: the integer 7 appears there as Int32:7 and the
// string x as String[x], in that order. Another value, type or order here would make the log
// comparison fail for every row, although the classes themselves had not changed.
ArgList wrongArgs()
{
    ArgList args;
    // The integer goes in first and is the same 7 that the valid responses use as their request
    // id. A result that kept this id but lost the error would not count as a refusal, because
    // checkClass asks for a null response.
    args.appendInt32(7);
    // This argument stands second, where the expected line prints String[x]. It is a bare string,
    // and the check relies on fromArgs not taking it for an error, even though an error does carry
    // a text.
    args.appendString(QStringLiteral("x"));
    return args;
}

// Runs the whole set of checks for one class R. Each instance has the same plain signature,
// void(const ErrorOnlyCase&), and that is what lets one table hold pointers for many unrelated
// types. The EXPECT checks record a failure and go on, while the ASSERT checks return from this
// function, which is why it has to return void. A row whose template argument does not fit its
// strings fails at the first comparison, because the expected texts begin with the class name.
template <typename R> void checkClass(const ErrorOnlyCase& c)
{
    // Building the error from a text alone gives it error code 1, as the recorded texts show:
    // m_errorCode=1, m_errorText=denied. A default-constructed ResponseError shows code 0 and an
    // empty text instead. The object is kept in a variable because it is needed again after the
    // round trip, to compare with the error that comes back.
    const ResponseError denied(QStringLiteral("denied"));
    // The null form is tested on a fresh temporary, so nothing that later steps set can influence
    // it. The expected strings are turned into QString explicitly, which keeps the comparison
    // between two values of the same type.
    EXPECT_EQ(R().toString(), QString::fromUtf8(c.nullText));
    // The default-constructed response is the null one. The end of this function depends on the
    // same notion, since there a null response is how fromArgs reports that it could not use its
    // arguments.
    EXPECT_TRUE(R().isNull());
    // A response without an error is still a real response: the id 7 and the code 0 are both
    // printed, and the text is not the [Null] form. This separates "the request succeeded" from
    // "there is no response", two states that would be easy to merge in a class that holds nothing
    // but an id and an error.
    EXPECT_EQ(R(7, ResponseError()).toString(), QString::fromUtf8(c.text));
    // Comparing the hexadecimal form instead of the raw bytes makes a mismatch readable in the
    // test output. The frames in the table belong to toByteArray called with false, so the
    // argument has to stay the same here and in the denied case below; frames made with another
    // argument are not covered by the table.
    EXPECT_EQ(R(7, ResponseError()).toByteArray(false).toHex(), QByteArray(c.frameHex));
    // The denied response is the one carried through the rest of the function, as both of its
    // fields have values that differ from the defaults. Had the error been empty, a step that
    // dropped it could return a default one and go unnoticed. Being const, it also requires that
    // printing, serializing and toArgs() can be called without changing the object.
    const R response(7, denied);
    EXPECT_FALSE(response.isNull());
    EXPECT_EQ(response.toString(), QString::fromUtf8(c.deniedText));
    // This frame is longer than the one for the empty error because the error now has content. It
    // has to match exactly, since the same string is decoded further down: if only the writer
    // changed, this line would fail while the decoding step could still pass.
    EXPECT_EQ(response.toByteArray(false).toHex(), QByteArray(c.deniedFrameHex));

    // First round trip, through the argument list only: toArgs() takes the response apart and the
    // static fromArgs() of the same class puts it together again. No frame and no choice of class
    // is involved, so a failure here points to the class's own conversion and not to the factory
    // tested below.
    const R back = R::fromArgs(response.toArgs());
    EXPECT_FALSE(back.isNull());
    // The id and the error are read through their accessors, each on its own, so that a failure
    // names the field that was lost. The value 7 differs from 0, so an id that was never filled in
    // and stayed zero would be noticed.
    EXPECT_EQ(back.requestId(), 7);
    EXPECT_EQ(back.error(), denied);
    // Taking the rebuilt object apart again must give the same data as the original. This compares
    // the full serialized content and so also covers differences that the two accessors above do
    // not show, for instance a change in how the arguments are laid out on the second pass.
    EXPECT_EQ(back.toArgs().data(), response.toArgs().data());

    // Second round trip, through the general entry point, which gets only bytes and has to find
    // the class from them. The input is the recorded frame and not the one that response just
    // produced, so reader and writer are each held to the table; a change made to both alike would
    // not slip through. The unique_ptr takes over the returned object and frees it also when one
    // of the ASSERT lines below leaves the function early.
    const std::unique_ptr<NetworkMessage> decoded(
        NetworkMessage::createFromByteArray(QByteArray::fromHex(c.deniedFrameHex)));
    // This has to stop the function and not merely record a failure, as the next lines dereference
    // the pointer. Applying typeid to a dereferenced null pointer of a polymorphic type throws
    // std::bad_typeid, and calling a method through it would be undefined behaviour.
    ASSERT_NE(decoded, nullptr);
    // Through the dereferenced pointer typeid yields the dynamic class of the object, not
    // NetworkMessage. The test asks for exactly R: a dynamic_cast would also accept a class
    // derived from R. These response classes have the same fields, so a frame mapped to the wrong
    // one could still carry the right id and error, and the class itself has to be compared.
    EXPECT_EQ(typeid(*decoded), typeid(R));
    // The text is requested through a NetworkMessage pointer and must equal what the concrete
    // class printed earlier. It covers the class name, the id and the error at once, so the
    // decoded fields need no separate comparison.
    EXPECT_EQ(decoded->toString(), QString::fromUtf8(c.deniedText));
    // Cloning is done through the base class as well, so the caller does not know which class it
    // is copying. The copy gets an owner of its own, apart from that of the decoded object, and
    // both are released when the function ends.
    const std::unique_ptr<NetworkMessage> copy(decoded->clone());
    ASSERT_NE(copy, nullptr);
    // The copy must have the same exact class as its source. If the cloning code were moved to a
    // common base and built an object of that base or of a sibling class, the fields could be
    // right and this line would still fail.
    EXPECT_EQ(typeid(*copy), typeid(R));
    EXPECT_EQ(copy->toString(), QString::fromUtf8(c.deniedText));

    // The capture is declared only now, right before the one call whose logging is of interest.
    // The check below demands exactly one entry, so anything else that logs must not be placed
    // between this line and the reading of the entries. It is a local object and lives until the
    // end of the function.
    test_support::LogCapture log;
    // Unusable arguments must give a null response. An exception or a half-filled object with the
    // id 7 would both fail here, although the first argument taken by itself looks like a valid
    // id. A caller of fromArgs therefore has to test isNull() before using the id or the error.
    EXPECT_TRUE(R::fromArgs(wrongArgs()).isNull());
    // The entries are fetched once, so the count and the three properties below are taken from the
    // same list. The list is const, which makes first() the read-only overload that does not
    // detach the data.
    const QList<test_support::LogCapture::Entry> entries = log.entries();
    // Zero entries would mean that the refusal went unreported, and two that it was reported
    // twice, for example by a shared helper and again by the class. It has to be an ASSERT because
    // first() must not be called on an empty list.
    ASSERT_EQ(entries.size(), 1);
    // The line has to be logged at critical level, the one that qCritical() uses. A change to a
    // warning would leave the text the same and would be noticed only here.
    EXPECT_EQ(entries.first().type, QtCriticalMsg);
    // The expected text holds the printed argument list, with the quotation marks around it as
    // part of the text. It does not mention the response class, so it cannot tell which class did
    // the refusing; the next check is there for that.
    EXPECT_EQ(entries.first().text, kWrongArgsText);
    // Compares the function name attached to the log entry. The recorded form is a full signature
    // with return type, namespace and parameter list, and it names the concrete class both as the
    // return type and as the owner of fromArgs. A line logged from a common function under that
    // function's own name would not match. Renaming the class, its namespace or the parameter type
    // changes this string, and its exact spelling also depends on how the compiler writes
    // signatures.
    EXPECT_EQ(entries.first().function, QString::fromUtf8(c.wrongArgsFunction));
}

// The fields are filled by position, and neighbouring literals without a comma between them join
// into one string. Many texts are split over two lines in this way, so a comma lost between two
// fields still compiles: it merges them, shifts the later ones and leaves the last pointer null. A
// new row needs the class name in the first field, in the checkClass argument, in the three texts
// and twice in the signature. The order of the rows does not matter to either test. The pointers
// refer to string literals, so copies of a row stay valid.
const ErrorOnlyCase kCases[] = {
    { "AcceptCallResponse", &checkClass<AcceptCallResponse>, "AcceptCallResponse[Null]",
        "AcceptCallResponse[m_requestId=7, m_error=ResponseError[m_errorCode=0, m_errorText=]]",
        "AcceptCallResponse[m_requestId=7, m_error=ResponseError[m_errorCode=1, "
        "m_errorText=denied]]",
        "a60106070000001800000000", "a6010607000000180d00000002011a0600000064656e696564",
        "static client_server_protocol::AcceptCallResponse "
        "client_server_protocol::AcceptCallResponse::fromArgs(const ArgList&)" },
    { "AcceptInviteResponse", &checkClass<AcceptInviteResponse>, "AcceptInviteResponse[Null]",
        "AcceptInviteResponse[m_requestId=7, m_error=ResponseError[m_errorCode=0, m_errorText=]]",
        "AcceptInviteResponse[m_requestId=7, m_error=ResponseError[m_errorCode=1, "
        "m_errorText=denied]]",
        "fc0006070000001800000000", "fc000607000000180d00000002011a0600000064656e696564",
        "static client_server_protocol::AcceptInviteResponse "
        "client_server_protocol::AcceptInviteResponse::fromArgs(const ArgList&)" },
    { "AddUserToPublicRoomResponse", &checkClass<AddUserToPublicRoomResponse>,
        "AddUserToPublicRoomResponse[Null]",
        "AddUserToPublicRoomResponse[m_requestId=7, m_error=ResponseError[m_errorCode=0, "
        "m_errorText=]]",
        "AddUserToPublicRoomResponse[m_requestId=7, m_error=ResponseError[m_errorCode=1, "
        "m_errorText=denied]]",
        "e20006070000001800000000", "e2000607000000180d00000002011a0600000064656e696564",
        "static client_server_protocol::AddUserToPublicRoomResponse "
        "client_server_protocol::AddUserToPublicRoomResponse::fromArgs(const ArgList&)" },
    { "ClearChatHistoryResponse", &checkClass<ClearChatHistoryResponse>,
        "ClearChatHistoryResponse[Null]",
        "ClearChatHistoryResponse[m_requestId=7, m_error=ResponseError[m_errorCode=0, "
        "m_errorText=]]",
        "ClearChatHistoryResponse[m_requestId=7, m_error=ResponseError[m_errorCode=1, "
        "m_errorText=denied]]",
        "690106070000001800000000", "69010607000000180d00000002011a0600000064656e696564",
        "static client_server_protocol::ClearChatHistoryResponse "
        "client_server_protocol::ClearChatHistoryResponse::fromArgs(const ArgList&)" },
    { "DeclineInviteResponse", &checkClass<DeclineInviteResponse>, "DeclineInviteResponse[Null]",
        "DeclineInviteResponse[m_requestId=7, m_error=ResponseError[m_errorCode=0, m_errorText=]]",
        "DeclineInviteResponse[m_requestId=7, m_error=ResponseError[m_errorCode=1, "
        "m_errorText=denied]]",
        "ff0006070000001800000000", "ff000607000000180d00000002011a0600000064656e696564",
        "static client_server_protocol::DeclineInviteResponse "
        "client_server_protocol::DeclineInviteResponse::fromArgs(const ArgList&)" },
    { "DeleteAttachmentResponse", &checkClass<DeleteAttachmentResponse>,
        "DeleteAttachmentResponse[Null]",
        "DeleteAttachmentResponse[m_requestId=7, m_error=ResponseError[m_errorCode=0, "
        "m_errorText=]]",
        "DeleteAttachmentResponse[m_requestId=7, m_error=ResponseError[m_errorCode=1, "
        "m_errorText=denied]]",
        "c10006070000001800000000", "c1000607000000180d00000002011a0600000064656e696564",
        "static client_server_protocol::DeleteAttachmentResponse "
        "client_server_protocol::DeleteAttachmentResponse::fromArgs(const ArgList&)" },
    { "DeleteRoomResponse", &checkClass<DeleteRoomResponse>, "DeleteRoomResponse[Null]",
        "DeleteRoomResponse[m_requestId=7, m_error=ResponseError[m_errorCode=0, m_errorText=]]",
        "DeleteRoomResponse[m_requestId=7, m_error=ResponseError[m_errorCode=1, "
        "m_errorText=denied]]",
        "b70006070000001800000000", "b7000607000000180d00000002011a0600000064656e696564",
        "static client_server_protocol::DeleteRoomResponse "
        "client_server_protocol::DeleteRoomResponse::fromArgs(const ArgList&)" },
    { "DeleteServerCrashReportsResponse", &checkClass<DeleteServerCrashReportsResponse>,
        "DeleteServerCrashReportsResponse[Null]",
        "DeleteServerCrashReportsResponse[m_requestId=7, m_error=ResponseError[m_errorCode=0, "
        "m_errorText=]]",
        "DeleteServerCrashReportsResponse[m_requestId=7, m_error=ResponseError[m_errorCode=1, "
        "m_errorText=denied]]",
        "040106070000001800000000", "04010607000000180d00000002011a0600000064656e696564",
        "static client_server_protocol::DeleteServerCrashReportsResponse "
        "client_server_protocol::DeleteServerCrashReportsResponse::fromArgs(const ArgList&)" },
    { "DeleteTextMessageResponse", &checkClass<DeleteTextMessageResponse>,
        "DeleteTextMessageResponse[Null]",
        "DeleteTextMessageResponse[m_requestId=7, m_error=ResponseError[m_errorCode=0, "
        "m_errorText=]]",
        "DeleteTextMessageResponse[m_requestId=7, m_error=ResponseError[m_errorCode=1, "
        "m_errorText=denied]]",
        "cb0006070000001800000000", "cb000607000000180d00000002011a0600000064656e696564",
        "static client_server_protocol::DeleteTextMessageResponse "
        "client_server_protocol::DeleteTextMessageResponse::fromArgs(const ArgList&)" },
    { "DeleteUserSessionResponse", &checkClass<DeleteUserSessionResponse>,
        "DeleteUserSessionResponse[Null]",
        "DeleteUserSessionResponse[m_requestId=7, m_error=ResponseError[m_errorCode=0, "
        "m_errorText=]]",
        "DeleteUserSessionResponse[m_requestId=7, m_error=ResponseError[m_errorCode=1, "
        "m_errorText=denied]]",
        "210106070000001800000000", "21010607000000180d00000002011a0600000064656e696564",
        "static client_server_protocol::DeleteUserSessionResponse "
        "client_server_protocol::DeleteUserSessionResponse::fromArgs(const ArgList&)" },
    { "EndCallResponse", &checkClass<EndCallResponse>, "EndCallResponse[Null]",
        "EndCallResponse[m_requestId=7, m_error=ResponseError[m_errorCode=0, m_errorText=]]",
        "EndCallResponse[m_requestId=7, m_error=ResponseError[m_errorCode=1, m_errorText=denied]]",
        "a40106070000001800000000", "a4010607000000180d00000002011a0600000064656e696564",
        "static client_server_protocol::EndCallResponse "
        "client_server_protocol::EndCallResponse::fromArgs(const ArgList&)" },
    { "ImportUsersResponse", &checkClass<ImportUsersResponse>, "ImportUsersResponse[Null]",
        "ImportUsersResponse[m_requestId=7, m_error=ResponseError[m_errorCode=0, m_errorText=]]",
        "ImportUsersResponse[m_requestId=7, m_error=ResponseError[m_errorCode=1, "
        "m_errorText=denied]]",
        "6b0106070000001800000000", "6b010607000000180d00000002011a0600000064656e696564",
        "static client_server_protocol::ImportUsersResponse "
        "client_server_protocol::ImportUsersResponse::fromArgs(const ArgList&)" },
    { "KeyFrameForScreenSharingRequiredResponse",
        &checkClass<KeyFrameForScreenSharingRequiredResponse>,
        "KeyFrameForScreenSharingRequiredResponse[Null]",
        "KeyFrameForScreenSharingRequiredResponse[m_requestId=7, "
        "m_error=ResponseError[m_errorCode=0, m_errorText=]]",
        "KeyFrameForScreenSharingRequiredResponse[m_requestId=7, "
        "m_error=ResponseError[m_errorCode=1, m_errorText=denied]]",
        "380106070000001800000000", "38010607000000180d00000002011a0600000064656e696564",
        "static client_server_protocol::KeyFrameForScreenSharingRequiredResponse "
        "client_server_protocol::KeyFrameForScreenSharingRequiredResponse::fromArgs(const "
        "ArgList&)" },
    { "LogoutResponse", &checkClass<LogoutResponse>, "LogoutResponse[Null]",
        "LogoutResponse[m_requestId=7, m_error=ResponseError[m_errorCode=0, m_errorText=]]",
        "LogoutResponse[m_requestId=7, m_error=ResponseError[m_errorCode=1, m_errorText=denied]]",
        "a00006070000001800000000", "a0000607000000180d00000002011a0600000064656e696564",
        "static client_server_protocol::LogoutResponse "
        "client_server_protocol::LogoutResponse::fromArgs(const ArgList&)" },
    { "MoveAttachmentToAnotherTextMessageResponse",
        &checkClass<MoveAttachmentToAnotherTextMessageResponse>,
        "MoveAttachmentToAnotherTextMessageResponse[Null]",
        "MoveAttachmentToAnotherTextMessageResponse[m_requestId=7, "
        "m_error=ResponseError[m_errorCode=0, m_errorText=]]",
        "MoveAttachmentToAnotherTextMessageResponse[m_requestId=7, "
        "m_error=ResponseError[m_errorCode=1, m_errorText=denied]]",
        "770106070000001800000000", "77010607000000180d00000002011a0600000064656e696564",
        "static client_server_protocol::MoveAttachmentToAnotherTextMessageResponse "
        "client_server_protocol::MoveAttachmentToAnotherTextMessageResponse::fromArgs(const "
        "ArgList&)" },
    { "RemoveUserFromPublicRoomResponse", &checkClass<RemoveUserFromPublicRoomResponse>,
        "RemoveUserFromPublicRoomResponse[Null]",
        "RemoveUserFromPublicRoomResponse[m_requestId=7, m_error=ResponseError[m_errorCode=0, "
        "m_errorText=]]",
        "RemoveUserFromPublicRoomResponse[m_requestId=7, m_error=ResponseError[m_errorCode=1, "
        "m_errorText=denied]]",
        "e40006070000001800000000", "e4000607000000180d00000002011a0600000064656e696564",
        "static client_server_protocol::RemoveUserFromPublicRoomResponse "
        "client_server_protocol::RemoveUserFromPublicRoomResponse::fromArgs(const ArgList&)" },
    { "RenameAttachmentResponse", &checkClass<RenameAttachmentResponse>,
        "RenameAttachmentResponse[Null]",
        "RenameAttachmentResponse[m_requestId=7, m_error=ResponseError[m_errorCode=0, "
        "m_errorText=]]",
        "RenameAttachmentResponse[m_requestId=7, m_error=ResponseError[m_errorCode=1, "
        "m_errorText=denied]]",
        "bf0006070000001800000000", "bf000607000000180d00000002011a0600000064656e696564",
        "static client_server_protocol::RenameAttachmentResponse "
        "client_server_protocol::RenameAttachmentResponse::fromArgs(const ArgList&)" },
    { "RenamePublicRoomResponse", &checkClass<RenamePublicRoomResponse>,
        "RenamePublicRoomResponse[Null]",
        "RenamePublicRoomResponse[m_requestId=7, m_error=ResponseError[m_errorCode=0, "
        "m_errorText=]]",
        "RenamePublicRoomResponse[m_requestId=7, m_error=ResponseError[m_errorCode=1, "
        "m_errorText=denied]]",
        "b90006070000001800000000", "b9000607000000180d00000002011a0600000064656e696564",
        "static client_server_protocol::RenamePublicRoomResponse "
        "client_server_protocol::RenamePublicRoomResponse::fromArgs(const ArgList&)" },
    { "ResetServerIdResponse", &checkClass<ResetServerIdResponse>, "ResetServerIdResponse[Null]",
        "ResetServerIdResponse[m_requestId=7, m_error=ResponseError[m_errorCode=0, m_errorText=]]",
        "ResetServerIdResponse[m_requestId=7, m_error=ResponseError[m_errorCode=1, "
        "m_errorText=denied]]",
        "ab0106070000001800000000", "ab010607000000180d00000002011a0600000064656e696564",
        "static client_server_protocol::ResetServerIdResponse "
        "client_server_protocol::ResetServerIdResponse::fromArgs(const ArgList&)" },
    { "SendInviteResponse", &checkClass<SendInviteResponse>, "SendInviteResponse[Null]",
        "SendInviteResponse[m_requestId=7, m_error=ResponseError[m_errorCode=0, m_errorText=]]",
        "SendInviteResponse[m_requestId=7, m_error=ResponseError[m_errorCode=1, "
        "m_errorText=denied]]",
        "f90006070000001800000000", "f9000607000000180d00000002011a0600000064656e696564",
        "static client_server_protocol::SendInviteResponse "
        "client_server_protocol::SendInviteResponse::fromArgs(const ArgList&)" },
    { "SendNudgeResponse", &checkClass<SendNudgeResponse>, "SendNudgeResponse[Null]",
        "SendNudgeResponse[m_requestId=7, m_error=ResponseError[m_errorCode=0, m_errorText=]]",
        "SendNudgeResponse[m_requestId=7, m_error=ResponseError[m_errorCode=1, "
        "m_errorText=denied]]",
        "e60006070000001800000000", "e6000607000000180d00000002011a0600000064656e696564",
        "static client_server_protocol::SendNudgeResponse "
        "client_server_protocol::SendNudgeResponse::fromArgs(const ArgList&)" },
    { "SendScreenVideoFrameResponse", &checkClass<SendScreenVideoFrameResponse>,
        "SendScreenVideoFrameResponse[Null]",
        "SendScreenVideoFrameResponse[m_requestId=7, m_error=ResponseError[m_errorCode=0, "
        "m_errorText=]]",
        "SendScreenVideoFrameResponse[m_requestId=7, m_error=ResponseError[m_errorCode=1, "
        "m_errorText=denied]]",
        "f60006070000001800000000", "f6000607000000180d00000002011a0600000064656e696564",
        "static client_server_protocol::SendScreenVideoFrameResponse "
        "client_server_protocol::SendScreenVideoFrameResponse::fromArgs(const ArgList&)" },
    { "SetAttachmentFileChecksumResponse", &checkClass<SetAttachmentFileChecksumResponse>,
        "SetAttachmentFileChecksumResponse[Null]",
        "SetAttachmentFileChecksumResponse[m_requestId=7, m_error=ResponseError[m_errorCode=0, "
        "m_errorText=]]",
        "SetAttachmentFileChecksumResponse[m_requestId=7, m_error=ResponseError[m_errorCode=1, "
        "m_errorText=denied]]",
        "0b0106070000001800000000", "0b010607000000180d00000002011a0600000064656e696564",
        "static client_server_protocol::SetAttachmentFileChecksumResponse "
        "client_server_protocol::SetAttachmentFileChecksumResponse::fromArgs(const ArgList&)" },
    { "SetAttachmentThumbnailResponse", &checkClass<SetAttachmentThumbnailResponse>,
        "SetAttachmentThumbnailResponse[Null]",
        "SetAttachmentThumbnailResponse[m_requestId=7, m_error=ResponseError[m_errorCode=0, "
        "m_errorText=]]",
        "SetAttachmentThumbnailResponse[m_requestId=7, m_error=ResponseError[m_errorCode=1, "
        "m_errorText=denied]]",
        "8a0006070000001800000000", "8a000607000000180d00000002011a0600000064656e696564",
        "static client_server_protocol::SetAttachmentThumbnailResponse "
        "client_server_protocol::SetAttachmentThumbnailResponse::fromArgs(const ArgList&)" },
    { "SetAutoAddNewUsersToRoomResponse", &checkClass<SetAutoAddNewUsersToRoomResponse>,
        "SetAutoAddNewUsersToRoomResponse[Null]",
        "SetAutoAddNewUsersToRoomResponse[m_requestId=7, m_error=ResponseError[m_errorCode=0, "
        "m_errorText=]]",
        "SetAutoAddNewUsersToRoomResponse[m_requestId=7, m_error=ResponseError[m_errorCode=1, "
        "m_errorText=denied]]",
        "6d0106070000001800000000", "6d010607000000180d00000002011a0600000064656e696564",
        "static client_server_protocol::SetAutoAddNewUsersToRoomResponse "
        "client_server_protocol::SetAutoAddNewUsersToRoomResponse::fromArgs(const ArgList&)" },
    { "SetBasicGlobalPermissionsResponse", &checkClass<SetBasicGlobalPermissionsResponse>,
        "SetBasicGlobalPermissionsResponse[Null]",
        "SetBasicGlobalPermissionsResponse[m_requestId=7, m_error=ResponseError[m_errorCode=0, "
        "m_errorText=]]",
        "SetBasicGlobalPermissionsResponse[m_requestId=7, m_error=ResponseError[m_errorCode=1, "
        "m_errorText=denied]]",
        "ef0006070000001800000000", "ef000607000000180d00000002011a0600000064656e696564",
        "static client_server_protocol::SetBasicGlobalPermissionsResponse "
        "client_server_protocol::SetBasicGlobalPermissionsResponse::fromArgs(const ArgList&)" },
    { "SetBasicPrivateRoomPermissionsResponse", &checkClass<SetBasicPrivateRoomPermissionsResponse>,
        "SetBasicPrivateRoomPermissionsResponse[Null]",
        "SetBasicPrivateRoomPermissionsResponse[m_requestId=7, "
        "m_error=ResponseError[m_errorCode=0, m_errorText=]]",
        "SetBasicPrivateRoomPermissionsResponse[m_requestId=7, "
        "m_error=ResponseError[m_errorCode=1, m_errorText=denied]]",
        "350106070000001800000000", "35010607000000180d00000002011a0600000064656e696564",
        "static client_server_protocol::SetBasicPrivateRoomPermissionsResponse "
        "client_server_protocol::SetBasicPrivateRoomPermissionsResponse::fromArgs(const "
        "ArgList&)" },
    { "SetBasicPublicRoomPermissionsResponse", &checkClass<SetBasicPublicRoomPermissionsResponse>,
        "SetBasicPublicRoomPermissionsResponse[Null]",
        "SetBasicPublicRoomPermissionsResponse[m_requestId=7, m_error=ResponseError[m_errorCode=0, "
        "m_errorText=]]",
        "SetBasicPublicRoomPermissionsResponse[m_requestId=7, m_error=ResponseError[m_errorCode=1, "
        "m_errorText=denied]]",
        "280106070000001800000000", "28010607000000180d00000002011a0600000064656e696564",
        "static client_server_protocol::SetBasicPublicRoomPermissionsResponse "
        "client_server_protocol::SetBasicPublicRoomPermissionsResponse::fromArgs(const ArgList&)" },
    { "SetCanUsersSelfAddToRoomResponse", &checkClass<SetCanUsersSelfAddToRoomResponse>,
        "SetCanUsersSelfAddToRoomResponse[Null]",
        "SetCanUsersSelfAddToRoomResponse[m_requestId=7, m_error=ResponseError[m_errorCode=0, "
        "m_errorText=]]",
        "SetCanUsersSelfAddToRoomResponse[m_requestId=7, m_error=ResponseError[m_errorCode=1, "
        "m_errorText=denied]]",
        "6f0106070000001800000000", "6f010607000000180d00000002011a0600000064656e696564",
        "static client_server_protocol::SetCanUsersSelfAddToRoomResponse "
        "client_server_protocol::SetCanUsersSelfAddToRoomResponse::fromArgs(const ArgList&)" },
    { "SetCanUsersSelfRemoveFromRoomResponse", &checkClass<SetCanUsersSelfRemoveFromRoomResponse>,
        "SetCanUsersSelfRemoveFromRoomResponse[Null]",
        "SetCanUsersSelfRemoveFromRoomResponse[m_requestId=7, m_error=ResponseError[m_errorCode=0, "
        "m_errorText=]]",
        "SetCanUsersSelfRemoveFromRoomResponse[m_requestId=7, m_error=ResponseError[m_errorCode=1, "
        "m_errorText=denied]]",
        "710106070000001800000000", "71010607000000180d00000002011a0600000064656e696564",
        "static client_server_protocol::SetCanUsersSelfRemoveFromRoomResponse "
        "client_server_protocol::SetCanUsersSelfRemoveFromRoomResponse::fromArgs(const ArgList&)" },
    { "SetClientDeviceTokenResponse", &checkClass<SetClientDeviceTokenResponse>,
        "SetClientDeviceTokenResponse[Null]",
        "SetClientDeviceTokenResponse[m_requestId=7, m_error=ResponseError[m_errorCode=0, "
        "m_errorText=]]",
        "SetClientDeviceTokenResponse[m_requestId=7, m_error=ResponseError[m_errorCode=1, "
        "m_errorText=denied]]",
        "8d0106070000001800000000", "8d010607000000180d00000002011a0600000064656e696564",
        "static client_server_protocol::SetClientDeviceTokenResponse "
        "client_server_protocol::SetClientDeviceTokenResponse::fromArgs(const ArgList&)" },
    { "SetDirectoryServerOptionsResponse", &checkClass<SetDirectoryServerOptionsResponse>,
        "SetDirectoryServerOptionsResponse[Null]",
        "SetDirectoryServerOptionsResponse[m_requestId=7, m_error=ResponseError[m_errorCode=0, "
        "m_errorText=]]",
        "SetDirectoryServerOptionsResponse[m_requestId=7, m_error=ResponseError[m_errorCode=1, "
        "m_errorText=denied]]",
        "420106070000001800000000", "42010607000000180d00000002011a0600000064656e696564",
        "static client_server_protocol::SetDirectoryServerOptionsResponse "
        "client_server_protocol::SetDirectoryServerOptionsResponse::fromArgs(const ArgList&)" },
    { "SetIdleStateResponse", &checkClass<SetIdleStateResponse>, "SetIdleStateResponse[Null]",
        "SetIdleStateResponse[m_requestId=7, m_error=ResponseError[m_errorCode=0, m_errorText=]]",
        "SetIdleStateResponse[m_requestId=7, m_error=ResponseError[m_errorCode=1, "
        "m_errorText=denied]]",
        "0d0106070000001800000000", "0d010607000000180d00000002011a0600000064656e696564",
        "static client_server_protocol::SetIdleStateResponse "
        "client_server_protocol::SetIdleStateResponse::fromArgs(const ArgList&)" },
    { "SetIssueAssigneesResponse", &checkClass<SetIssueAssigneesResponse>,
        "SetIssueAssigneesResponse[Null]",
        "SetIssueAssigneesResponse[m_requestId=7, m_error=ResponseError[m_errorCode=0, "
        "m_errorText=]]",
        "SetIssueAssigneesResponse[m_requestId=7, m_error=ResponseError[m_errorCode=1, "
        "m_errorText=denied]]",
        "090106070000001800000000", "09010607000000180d00000002011a0600000064656e696564",
        "static client_server_protocol::SetIssueAssigneesResponse "
        "client_server_protocol::SetIssueAssigneesResponse::fromArgs(const ArgList&)" },
    { "SetIssueStatusResponse", &checkClass<SetIssueStatusResponse>, "SetIssueStatusResponse[Null]",
        "SetIssueStatusResponse[m_requestId=7, m_error=ResponseError[m_errorCode=0, m_errorText=]]",
        "SetIssueStatusResponse[m_requestId=7, m_error=ResponseError[m_errorCode=1, "
        "m_errorText=denied]]",
        "1b0106070000001800000000", "1b010607000000180d00000002011a0600000064656e696564",
        "static client_server_protocol::SetIssueStatusResponse "
        "client_server_protocol::SetIssueStatusResponse::fromArgs(const ArgList&)" },
    { "SetIssueTypeResponse", &checkClass<SetIssueTypeResponse>, "SetIssueTypeResponse[Null]",
        "SetIssueTypeResponse[m_requestId=7, m_error=ResponseError[m_errorCode=0, m_errorText=]]",
        "SetIssueTypeResponse[m_requestId=7, m_error=ResponseError[m_errorCode=1, "
        "m_errorText=denied]]",
        "190106070000001800000000", "19010607000000180d00000002011a0600000064656e696564",
        "static client_server_protocol::SetIssueTypeResponse "
        "client_server_protocol::SetIssueTypeResponse::fromArgs(const ArgList&)" },
    { "SetMeetingDateTimeDurationResponse", &checkClass<SetMeetingDateTimeDurationResponse>,
        "SetMeetingDateTimeDurationResponse[Null]",
        "SetMeetingDateTimeDurationResponse[m_requestId=7, m_error=ResponseError[m_errorCode=0, "
        "m_errorText=]]",
        "SetMeetingDateTimeDurationResponse[m_requestId=7, m_error=ResponseError[m_errorCode=1, "
        "m_errorText=denied]]",
        "1d0106070000001800000000", "1d010607000000180d00000002011a0600000064656e696564",
        "static client_server_protocol::SetMeetingDateTimeDurationResponse "
        "client_server_protocol::SetMeetingDateTimeDurationResponse::fromArgs(const ArgList&)" },
    { "SetPersonalGlobalPermissionsResponse", &checkClass<SetPersonalGlobalPermissionsResponse>,
        "SetPersonalGlobalPermissionsResponse[Null]",
        "SetPersonalGlobalPermissionsResponse[m_requestId=7, m_error=ResponseError[m_errorCode=0, "
        "m_errorText=]]",
        "SetPersonalGlobalPermissionsResponse[m_requestId=7, m_error=ResponseError[m_errorCode=1, "
        "m_errorText=denied]]",
        "2d0106070000001800000000", "2d010607000000180d00000002011a0600000064656e696564",
        "static client_server_protocol::SetPersonalGlobalPermissionsResponse "
        "client_server_protocol::SetPersonalGlobalPermissionsResponse::fromArgs(const ArgList&)" },
    { "SetPersonalRoomPermissionsResponse", &checkClass<SetPersonalRoomPermissionsResponse>,
        "SetPersonalRoomPermissionsResponse[Null]",
        "SetPersonalRoomPermissionsResponse[m_requestId=7, m_error=ResponseError[m_errorCode=0, "
        "m_errorText=]]",
        "SetPersonalRoomPermissionsResponse[m_requestId=7, m_error=ResponseError[m_errorCode=1, "
        "m_errorText=denied]]",
        "2f0106070000001800000000", "2f010607000000180d00000002011a0600000064656e696564",
        "static client_server_protocol::SetPersonalRoomPermissionsResponse "
        "client_server_protocol::SetPersonalRoomPermissionsResponse::fromArgs(const ArgList&)" },
    { "SetPresenceStatusResponse", &checkClass<SetPresenceStatusResponse>,
        "SetPresenceStatusResponse[Null]",
        "SetPresenceStatusResponse[m_requestId=7, m_error=ResponseError[m_errorCode=0, "
        "m_errorText=]]",
        "SetPresenceStatusResponse[m_requestId=7, m_error=ResponseError[m_errorCode=1, "
        "m_errorText=denied]]",
        "0f0106070000001800000000", "0f010607000000180d00000002011a0600000064656e696564",
        "static client_server_protocol::SetPresenceStatusResponse "
        "client_server_protocol::SetPresenceStatusResponse::fromArgs(const ArgList&)" },
    { "SetPublicRoomModeratorResponse", &checkClass<SetPublicRoomModeratorResponse>,
        "SetPublicRoomModeratorResponse[Null]",
        "SetPublicRoomModeratorResponse[m_requestId=7, m_error=ResponseError[m_errorCode=0, "
        "m_errorText=]]",
        "SetPublicRoomModeratorResponse[m_requestId=7, m_error=ResponseError[m_errorCode=1, "
        "m_errorText=denied]]",
        "c30006070000001800000000", "c3000607000000180d00000002011a0600000064656e696564",
        "static client_server_protocol::SetPublicRoomModeratorResponse "
        "client_server_protocol::SetPublicRoomModeratorResponse::fromArgs(const ArgList&)" },
    { "SetPushNotificationEncryptionKeyResponse",
        &checkClass<SetPushNotificationEncryptionKeyResponse>,
        "SetPushNotificationEncryptionKeyResponse[Null]",
        "SetPushNotificationEncryptionKeyResponse[m_requestId=7, "
        "m_error=ResponseError[m_errorCode=0, m_errorText=]]",
        "SetPushNotificationEncryptionKeyResponse[m_requestId=7, "
        "m_error=ResponseError[m_errorCode=1, m_errorText=denied]]",
        "eb0006070000001800000000", "eb000607000000180d00000002011a0600000064656e696564",
        "static client_server_protocol::SetPushNotificationEncryptionKeyResponse "
        "client_server_protocol::SetPushNotificationEncryptionKeyResponse::fromArgs(const "
        "ArgList&)" },
    { "SetRemoteControlEnabledResponse", &checkClass<SetRemoteControlEnabledResponse>,
        "SetRemoteControlEnabledResponse[Null]",
        "SetRemoteControlEnabledResponse[m_requestId=7, m_error=ResponseError[m_errorCode=0, "
        "m_errorText=]]",
        "SetRemoteControlEnabledResponse[m_requestId=7, m_error=ResponseError[m_errorCode=1, "
        "m_errorText=denied]]",
        "060106070000001800000000", "06010607000000180d00000002011a0600000064656e696564",
        "static client_server_protocol::SetRemoteControlEnabledResponse "
        "client_server_protocol::SetRemoteControlEnabledResponse::fromArgs(const ArgList&)" },
    { "SetRoomArchivedResponse", &checkClass<SetRoomArchivedResponse>,
        "SetRoomArchivedResponse[Null]",
        "SetRoomArchivedResponse[m_requestId=7, m_error=ResponseError[m_errorCode=0, "
        "m_errorText=]]",
        "SetRoomArchivedResponse[m_requestId=7, m_error=ResponseError[m_errorCode=1, "
        "m_errorText=denied]]",
        "bd0006070000001800000000", "bd000607000000180d00000002011a0600000064656e696564",
        "static client_server_protocol::SetRoomArchivedResponse "
        "client_server_protocol::SetRoomArchivedResponse::fromArgs(const ArgList&)" },
    { "SetRoomNotificationsMutedResponse", &checkClass<SetRoomNotificationsMutedResponse>,
        "SetRoomNotificationsMutedResponse[Null]",
        "SetRoomNotificationsMutedResponse[m_requestId=7, m_error=ResponseError[m_errorCode=0, "
        "m_errorText=]]",
        "SetRoomNotificationsMutedResponse[m_requestId=7, m_error=ResponseError[m_errorCode=1, "
        "m_errorText=denied]]",
        "f20006070000001800000000", "f2000607000000180d00000002011a0600000064656e696564",
        "static client_server_protocol::SetRoomNotificationsMutedResponse "
        "client_server_protocol::SetRoomNotificationsMutedResponse::fromArgs(const ArgList&)" },
    { "SetRoomPictureResponse", &checkClass<SetRoomPictureResponse>, "SetRoomPictureResponse[Null]",
        "SetRoomPictureResponse[m_requestId=7, m_error=ResponseError[m_errorCode=0, m_errorText=]]",
        "SetRoomPictureResponse[m_requestId=7, m_error=ResponseError[m_errorCode=1, "
        "m_errorText=denied]]",
        "9b0106070000001800000000", "9b010607000000180d00000002011a0600000064656e696564",
        "static client_server_protocol::SetRoomPictureResponse "
        "client_server_protocol::SetRoomPictureResponse::fromArgs(const ArgList&)" },
    { "SetRoomPinnedResponse", &checkClass<SetRoomPinnedResponse>, "SetRoomPinnedResponse[Null]",
        "SetRoomPinnedResponse[m_requestId=7, m_error=ResponseError[m_errorCode=0, m_errorText=]]",
        "SetRoomPinnedResponse[m_requestId=7, m_error=ResponseError[m_errorCode=1, "
        "m_errorText=denied]]",
        "d30006070000001800000000", "d3000607000000180d00000002011a0600000064656e696564",
        "static client_server_protocol::SetRoomPinnedResponse "
        "client_server_protocol::SetRoomPinnedResponse::fromArgs(const ArgList&)" },
    { "SetServerPushNotificationOptionsResponse",
        &checkClass<SetServerPushNotificationOptionsResponse>,
        "SetServerPushNotificationOptionsResponse[Null]",
        "SetServerPushNotificationOptionsResponse[m_requestId=7, "
        "m_error=ResponseError[m_errorCode=0, m_errorText=]]",
        "SetServerPushNotificationOptionsResponse[m_requestId=7, "
        "m_error=ResponseError[m_errorCode=1, m_errorText=denied]]",
        "4c0106070000001800000000", "4c010607000000180d00000002011a0600000064656e696564",
        "static client_server_protocol::SetServerPushNotificationOptionsResponse "
        "client_server_protocol::SetServerPushNotificationOptionsResponse::fromArgs(const "
        "ArgList&)" },
    { "SetSmtpServerOptionsResponse", &checkClass<SetSmtpServerOptionsResponse>,
        "SetSmtpServerOptionsResponse[Null]",
        "SetSmtpServerOptionsResponse[m_requestId=7, m_error=ResponseError[m_errorCode=0, "
        "m_errorText=]]",
        "SetSmtpServerOptionsResponse[m_requestId=7, m_error=ResponseError[m_errorCode=1, "
        "m_errorText=denied]]",
        "530106070000001800000000", "53010607000000180d00000002011a0600000064656e696564",
        "static client_server_protocol::SetSmtpServerOptionsResponse "
        "client_server_protocol::SetSmtpServerOptionsResponse::fromArgs(const ArgList&)" },
    { "SetSpecificRoomPermissionsResponse", &checkClass<SetSpecificRoomPermissionsResponse>,
        "SetSpecificRoomPermissionsResponse[Null]",
        "SetSpecificRoomPermissionsResponse[m_requestId=7, m_error=ResponseError[m_errorCode=0, "
        "m_errorText=]]",
        "SetSpecificRoomPermissionsResponse[m_requestId=7, m_error=ResponseError[m_errorCode=1, "
        "m_errorText=denied]]",
        "2b0106070000001800000000", "2b010607000000180d00000002011a0600000064656e696564",
        "static client_server_protocol::SetSpecificRoomPermissionsResponse "
        "client_server_protocol::SetSpecificRoomPermissionsResponse::fromArgs(const ArgList&)" },
    { "SetTelemetryEventsEnabledResponse", &checkClass<SetTelemetryEventsEnabledResponse>,
        "SetTelemetryEventsEnabledResponse[Null]",
        "SetTelemetryEventsEnabledResponse[m_requestId=7, m_error=ResponseError[m_errorCode=0, "
        "m_errorText=]]",
        "SetTelemetryEventsEnabledResponse[m_requestId=7, m_error=ResponseError[m_errorCode=1, "
        "m_errorText=denied]]",
        "890106070000001800000000", "89010607000000180d00000002011a0600000064656e696564",
        "static client_server_protocol::SetTelemetryEventsEnabledResponse "
        "client_server_protocol::SetTelemetryEventsEnabledResponse::fromArgs(const ArgList&)" },
    { "SetTextMessagePriorityResponse", &checkClass<SetTextMessagePriorityResponse>,
        "SetTextMessagePriorityResponse[Null]",
        "SetTextMessagePriorityResponse[m_requestId=7, m_error=ResponseError[m_errorCode=0, "
        "m_errorText=]]",
        "SetTextMessagePriorityResponse[m_requestId=7, m_error=ResponseError[m_errorCode=1, "
        "m_errorText=denied]]",
        "170106070000001800000000", "17010607000000180d00000002011a0600000064656e696564",
        "static client_server_protocol::SetTextMessagePriorityResponse "
        "client_server_protocol::SetTextMessagePriorityResponse::fromArgs(const ArgList&)" },
    { "SetTextMessageTypeResponse", &checkClass<SetTextMessageTypeResponse>,
        "SetTextMessageTypeResponse[Null]",
        "SetTextMessageTypeResponse[m_requestId=7, m_error=ResponseError[m_errorCode=0, "
        "m_errorText=]]",
        "SetTextMessageTypeResponse[m_requestId=7, m_error=ResponseError[m_errorCode=1, "
        "m_errorText=denied]]",
        "150106070000001800000000", "15010607000000180d00000002011a0600000064656e696564",
        "static client_server_protocol::SetTextMessageTypeResponse "
        "client_server_protocol::SetTextMessageTypeResponse::fromArgs(const ArgList&)" },
    { "SetTextMessageUserReactionResponse", &checkClass<SetTextMessageUserReactionResponse>,
        "SetTextMessageUserReactionResponse[Null]",
        "SetTextMessageUserReactionResponse[m_requestId=7, m_error=ResponseError[m_errorCode=0, "
        "m_errorText=]]",
        "SetTextMessageUserReactionResponse[m_requestId=7, m_error=ResponseError[m_errorCode=1, "
        "m_errorText=denied]]",
        "130106070000001800000000", "13010607000000180d00000002011a0600000064656e696564",
        "static client_server_protocol::SetTextMessageUserReactionResponse "
        "client_server_protocol::SetTextMessageUserReactionResponse::fromArgs(const ArgList&)" },
    { "SetTextMessagesReadTimestampsResponse", &checkClass<SetTextMessagesReadTimestampsResponse>,
        "SetTextMessagesReadTimestampsResponse[Null]",
        "SetTextMessagesReadTimestampsResponse[m_requestId=7, m_error=ResponseError[m_errorCode=0, "
        "m_errorText=]]",
        "SetTextMessagesReadTimestampsResponse[m_requestId=7, m_error=ResponseError[m_errorCode=1, "
        "m_errorText=denied]]",
        "e90006070000001800000000", "e9000607000000180d00000002011a0600000064656e696564",
        "static client_server_protocol::SetTextMessagesReadTimestampsResponse "
        "client_server_protocol::SetTextMessagesReadTimestampsResponse::fromArgs(const ArgList&)" },
    { "SetUserAdminRoleResponse", &checkClass<SetUserAdminRoleResponse>,
        "SetUserAdminRoleResponse[Null]",
        "SetUserAdminRoleResponse[m_requestId=7, m_error=ResponseError[m_errorCode=0, "
        "m_errorText=]]",
        "SetUserAdminRoleResponse[m_requestId=7, m_error=ResponseError[m_errorCode=1, "
        "m_errorText=denied]]",
        "af0006070000001800000000", "af000607000000180d00000002011a0600000064656e696564",
        "static client_server_protocol::SetUserAdminRoleResponse "
        "client_server_protocol::SetUserAdminRoleResponse::fromArgs(const ArgList&)" },
    { "SetUserIntercomSummaryResponse", &checkClass<SetUserIntercomSummaryResponse>,
        "SetUserIntercomSummaryResponse[Null]",
        "SetUserIntercomSummaryResponse[m_requestId=7, m_error=ResponseError[m_errorCode=0, "
        "m_errorText=]]",
        "SetUserIntercomSummaryResponse[m_requestId=7, m_error=ResponseError[m_errorCode=1, "
        "m_errorText=denied]]",
        "110106070000001800000000", "11010607000000180d00000002011a0600000064656e696564",
        "static client_server_protocol::SetUserIntercomSummaryResponse "
        "client_server_protocol::SetUserIntercomSummaryResponse::fromArgs(const ArgList&)" },
    { "SetUserPictureResponse", &checkClass<SetUserPictureResponse>, "SetUserPictureResponse[Null]",
        "SetUserPictureResponse[m_requestId=7, m_error=ResponseError[m_errorCode=0, m_errorText=]]",
        "SetUserPictureResponse[m_requestId=7, m_error=ResponseError[m_errorCode=1, "
        "m_errorText=denied]]",
        "b10006070000001800000000", "b1000607000000180d00000002011a0600000064656e696564",
        "static client_server_protocol::SetUserPictureResponse "
        "client_server_protocol::SetUserPictureResponse::fromArgs(const ArgList&)" },
    { "SetUserProfileFieldsResponse", &checkClass<SetUserProfileFieldsResponse>,
        "SetUserProfileFieldsResponse[Null]",
        "SetUserProfileFieldsResponse[m_requestId=7, m_error=ResponseError[m_errorCode=0, "
        "m_errorText=]]",
        "SetUserProfileFieldsResponse[m_requestId=7, m_error=ResponseError[m_errorCode=1, "
        "m_errorText=denied]]",
        "ad0006070000001800000000", "ad000607000000180d00000002011a0600000064656e696564",
        "static client_server_protocol::SetUserProfileFieldsResponse "
        "client_server_protocol::SetUserProfileFieldsResponse::fromArgs(const ArgList&)" },
    { "SetUserPushNotificationOptionsResponse", &checkClass<SetUserPushNotificationOptionsResponse>,
        "SetUserPushNotificationOptionsResponse[Null]",
        "SetUserPushNotificationOptionsResponse[m_requestId=7, "
        "m_error=ResponseError[m_errorCode=0, m_errorText=]]",
        "SetUserPushNotificationOptionsResponse[m_requestId=7, "
        "m_error=ResponseError[m_errorCode=1, m_errorText=denied]]",
        "840106070000001800000000", "84010607000000180d00000002011a0600000064656e696564",
        "static client_server_protocol::SetUserPushNotificationOptionsResponse "
        "client_server_protocol::SetUserPushNotificationOptionsResponse::fromArgs(const "
        "ArgList&)" },
    { "SetUserSelfRegistrationOptionsResponse", &checkClass<SetUserSelfRegistrationOptionsResponse>,
        "SetUserSelfRegistrationOptionsResponse[Null]",
        "SetUserSelfRegistrationOptionsResponse[m_requestId=7, "
        "m_error=ResponseError[m_errorCode=0, m_errorText=]]",
        "SetUserSelfRegistrationOptionsResponse[m_requestId=7, "
        "m_error=ResponseError[m_errorCode=1, m_errorText=denied]]",
        "5a0106070000001800000000", "5a010607000000180d00000002011a0600000064656e696564",
        "static client_server_protocol::SetUserSelfRegistrationOptionsResponse "
        "client_server_protocol::SetUserSelfRegistrationOptionsResponse::fromArgs(const "
        "ArgList&)" },
    { "SetUserSessionDiagnosticSettingsResponse",
        &checkClass<SetUserSessionDiagnosticSettingsResponse>,
        "SetUserSessionDiagnosticSettingsResponse[Null]",
        "SetUserSessionDiagnosticSettingsResponse[m_requestId=7, "
        "m_error=ResponseError[m_errorCode=0, m_errorText=]]",
        "SetUserSessionDiagnosticSettingsResponse[m_requestId=7, "
        "m_error=ResponseError[m_errorCode=1, m_errorText=denied]]",
        "0a0006070000001800000000", "0a000607000000180d00000002011a0600000064656e696564",
        "static client_server_protocol::SetUserSessionDiagnosticSettingsResponse "
        "client_server_protocol::SetUserSessionDiagnosticSettingsResponse::fromArgs(const "
        "ArgList&)" },
    { "SetUserStatusResponse", &checkClass<SetUserStatusResponse>, "SetUserStatusResponse[Null]",
        "SetUserStatusResponse[m_requestId=7, m_error=ResponseError[m_errorCode=0, m_errorText=]]",
        "SetUserStatusResponse[m_requestId=7, m_error=ResponseError[m_errorCode=1, "
        "m_errorText=denied]]",
        "b30006070000001800000000", "b3000607000000180d00000002011a0600000064656e696564",
        "static client_server_protocol::SetUserStatusResponse "
        "client_server_protocol::SetUserStatusResponse::fromArgs(const ArgList&)" },
    { "SetVoIPDeviceTokenResponse", &checkClass<SetVoIPDeviceTokenResponse>,
        "SetVoIPDeviceTokenResponse[Null]",
        "SetVoIPDeviceTokenResponse[m_requestId=7, m_error=ResponseError[m_errorCode=0, "
        "m_errorText=]]",
        "SetVoIPDeviceTokenResponse[m_requestId=7, m_error=ResponseError[m_errorCode=1, "
        "m_errorText=denied]]",
        "e00006070000001800000000", "e0000607000000180d00000002011a0600000064656e696564",
        "static client_server_protocol::SetVoIPDeviceTokenResponse "
        "client_server_protocol::SetVoIPDeviceTokenResponse::fromArgs(const ArgList&)" },
    { "SetWebClientOptionsResponse", &checkClass<SetWebClientOptionsResponse>,
        "SetWebClientOptionsResponse[Null]",
        "SetWebClientOptionsResponse[m_requestId=7, m_error=ResponseError[m_errorCode=0, "
        "m_errorText=]]",
        "SetWebClientOptionsResponse[m_requestId=7, m_error=ResponseError[m_errorCode=1, "
        "m_errorText=denied]]",
        "9f0106070000001800000000", "9f010607000000180d00000002011a0600000064656e696564",
        "static client_server_protocol::SetWebClientOptionsResponse "
        "client_server_protocol::SetWebClientOptionsResponse::fromArgs(const ArgList&)" },
    { "SimulateServerCrashResponse", &checkClass<SimulateServerCrashResponse>,
        "SimulateServerCrashResponse[Null]",
        "SimulateServerCrashResponse[m_requestId=7, m_error=ResponseError[m_errorCode=0, "
        "m_errorText=]]",
        "SimulateServerCrashResponse[m_requestId=7, m_error=ResponseError[m_errorCode=1, "
        "m_errorText=denied]]",
        "9e0006070000001800000000", "9e000607000000180d00000002011a0600000064656e696564",
        "static client_server_protocol::SimulateServerCrashResponse "
        "client_server_protocol::SimulateServerCrashResponse::fromArgs(const ArgList&)" },
    { "StartCallResponse", &checkClass<StartCallResponse>, "StartCallResponse[Null]",
        "StartCallResponse[m_requestId=7, m_error=ResponseError[m_errorCode=0, m_errorText=]]",
        "StartCallResponse[m_requestId=7, m_error=ResponseError[m_errorCode=1, "
        "m_errorText=denied]]",
        "a20106070000001800000000", "a2010607000000180d00000002011a0600000064656e696564",
        "static client_server_protocol::StartCallResponse "
        "client_server_protocol::StartCallResponse::fromArgs(const ArgList&)" },
    { "TestPushNotificationResponse", &checkClass<TestPushNotificationResponse>,
        "TestPushNotificationResponse[Null]",
        "TestPushNotificationResponse[m_requestId=7, m_error=ResponseError[m_errorCode=0, "
        "m_errorText=]]",
        "TestPushNotificationResponse[m_requestId=7, m_error=ResponseError[m_errorCode=1, "
        "m_errorText=denied]]",
        "4f0106070000001800000000", "4f010607000000180d00000002011a0600000064656e696564",
        "static client_server_protocol::TestPushNotificationResponse "
        "client_server_protocol::TestPushNotificationResponse::fromArgs(const ArgList&)" },
    { "UdpPingResponse", &checkClass<UdpPingResponse>, "UdpPingResponse[Null]",
        "UdpPingResponse[m_requestId=7, m_error=ResponseError[m_errorCode=0, m_errorText=]]",
        "UdpPingResponse[m_requestId=7, m_error=ResponseError[m_errorCode=1, m_errorText=denied]]",
        "7e0106070000001800000000", "7e010607000000180d00000002011a0600000064656e696564",
        "static client_server_protocol::UdpPingResponse "
        "client_server_protocol::UdpPingResponse::fromArgs(const ArgList&)" },
    { "UpdateAttachmentStateResponse", &checkClass<UpdateAttachmentStateResponse>,
        "UpdateAttachmentStateResponse[Null]",
        "UpdateAttachmentStateResponse[m_requestId=7, m_error=ResponseError[m_errorCode=0, "
        "m_errorText=]]",
        "UpdateAttachmentStateResponse[m_requestId=7, m_error=ResponseError[m_errorCode=1, "
        "m_errorText=denied]]",
        "4b0006070000001800000000", "4b000607000000180d00000002011a0600000064656e696564",
        "static client_server_protocol::UpdateAttachmentStateResponse "
        "client_server_protocol::UpdateAttachmentStateResponse::fromArgs(const ArgList&)" },
};

// Needs no set-up of its own, because a row carries all that its check uses. Its purpose is to
// give the tests GetParam() with the row type, and its name ties the test body below to the
// instantiation that supplies the rows.
class ErrorOnlyResponseTest : public testing::TestWithParam<ErrorOnlyCase>
{
};

// GoogleTest runs this body once per row, as a separate test, so a fatal failure in one class does
// not keep the others from being checked and a single class can be selected with a filter.
TEST_P(ErrorOnlyResponseTest, KeepsItsTextFormsFramesAndWrongArgsLine)
{
    // The row is used twice, to find the function and as its argument, because a plain function
    // pointer has no access to the row it is stored in. An ASSERT that fails inside the called
    // function returns only to this point; nothing follows here, so no later step can run on an
    // unusable state.
    GetParam().check(GetParam());
}

// The last argument names each test after its class, giving for example
// AllClasses/ErrorOnlyResponseTest.KeepsItsTextFormsFramesAndWrongArgsLine/AcceptCallResponse.
// Without it the tests would be numbered by row, and adding a row in the middle of the table would
// shift the numbers of those after it. Two rows with the same name would give two tests the same
// name, which GoogleTest does not accept.
INSTANTIATE_TEST_SUITE_P(AllClasses, ErrorOnlyResponseTest, testing::ValuesIn(kCases),
    [](const testing::TestParamInfo<ErrorOnlyCase>& info) { return std::string(info.param.name); });

// The table holds every class of the registry that is an error-only response, and no other.
TEST(ErrorOnlyResponseRegistryTest, TheTableListsEveryErrorOnlyResponse)
{
    // Gets its content from the class registry, not from the table, and is thus the independent
    // side of the comparison. Classes not derived from ErrorOnlyResponseBase add nothing to it.
    QStringList registered;
// Applied to a registry entry, this turns into one complete statement that appends the class name
// if the class derives from the common base; the number is not used. The condition is a
// compile-time constant, but a plain if is enough, since the body uses only the name as a string
// and compiles for any class. std::is_base_of_v needs the complete definition of the class it
// examines, a forward declaration would not do. The # operator yields the name as written in the
// registry, so SendNudgeResponse becomes "SendNudgeResponse".
#define CSP_ERROR_ONLY_NAME(number, ClassName)                                                     \
    if (std::is_base_of_v<ErrorOnlyResponseBase, ClassName>)                                       \
        registered.append(QStringLiteral(#ClassName));
    // Hands the macro above to the registry list, which applies it to its entries. A new class
    // derived from ErrorOnlyResponseBase shows up here as soon as it is registered, without any
    // change to this test, and the comparison then fails until the table has a row for it. The
    // helper macro is removed right afterwards so that its name does not leak into the code below.
    CLIENT_SERVER_PROTOCOL_MESSAGE_CLASSES(CSP_ERROR_ONLY_NAME)
#undef CSP_ERROR_ONLY_NAME
    QStringList listed;
    // Only the name field is collected, not the class that the row's function was instantiated
    // for. A row with the right name but the wrong template argument therefore passes this test;
    // it is the parameterized test that fails for it, since the texts and the dynamic type then do
    // not fit.
    for (const ErrorOnlyCase& c : kCases)
        listed.append(QString::fromUtf8(c.name));
    // Both lists are sorted with the same default ordering, because the registry and the table may
    // each have an order of their own and only the content is to be compared. Sorting keeps
    // duplicates, which matters for the comparison below.
    registered.sort();
    listed.sort();
    // The lists must agree in length and in each element, so the check works both ways. If
    // StartCallResponse were registered but had no row, listed would be one name shorter; if a row
    // stayed behind after its class had left the registry or no longer derived from the common
    // base, listed would be one name longer. A class entered twice in the table fails too, since
    // the extra name survives the sorting.
    EXPECT_EQ(listed, registered);
}

} // namespace
