/*
 * Feeds hand-built argument lists to the registration and server-options messages and checks how
 * they react at the edges of their wire format. ArgsBuilder assembles a list, fromArgs decodes it,
 * and the tests then read the message's null flag, its nested options, its toString text and its
 * re-encoded list. Two null states are kept apart throughout: a message can be null because its
 * list was refused, or be valid and hold null options. LogCapture is opened ahead of the decode
 * whose critical entries are counted, and cleared where earlier entries would spoil a count.
 */
#include "client_server_protocol/src/server_property/directory_server_options/DirectoryServerOptionsChangedEvent.h"
#include "client_server_protocol/src/server_property/directory_server_options/DirectoryServerOptionsRequest.h"
#include "client_server_protocol/src/server_property/directory_server_options/SetDirectoryServerOptionsRequest.h"
#include "client_server_protocol/src/server_property/server_id/ResetServerIdRequest.h"
#include "client_server_protocol/src/server_property/server_push_notification_options/ServerPushNotificationOptionsChangedEvent.h"
#include "client_server_protocol/src/server_property/server_push_notification_options/SetServerPushNotificationOptionsRequest.h"
#include "client_server_protocol/src/server_property/server_push_notification_options/TestPushNotificationRequest.h"
#include "client_server_protocol/src/server_property/smtp_server_options/SendTestEmailRequest.h"
#include "client_server_protocol/src/server_property/smtp_server_options/SendTestEmailResponse.h"
#include "client_server_protocol/src/server_property/smtp_server_options/SetSmtpServerOptionsRequest.h"
#include "client_server_protocol/src/server_property/smtp_server_options/SmtpServerOptionsChangedEvent.h"
#include "client_server_protocol/src/server_property/user_self_registration_options/SetUserSelfRegistrationOptionsRequest.h"
#include "client_server_protocol/src/server_property/user_self_registration_options/UserSelfRegistrationOptionsResponse.h"
#include "client_server_protocol/src/server_property/web_client_options/SetWebClientOptionsRequest.h"
#include "client_server_protocol/src/server_property/web_client_options/WebClientOptionsChangedEvent.h"
#include "client_server_protocol/src/server_property/web_client_options/WebClientOptionsRequest.h"
#include "client_server_protocol/src/user_registration/IsUserNameAvailableRequest.h"
#include "client_server_protocol/src/user_registration/IsUserNameAvailableResponse.h"
#include "client_server_protocol/src/user_registration/check_email_address_verification_code/CheckEmailAddressVerificationCodeRequest.h"
#include "client_server_protocol/src/user_registration/send_email_address_verification_code/SendEmailAddressVerificationCodeResponse.h"
#include "client_server_protocol/src/user_registration/user_self_registration/UserSelfRegistrationRequest.h"
#include "client_server_protocol/src/user_registration/user_self_registration/UserSelfRegistrationResponse.h"
#include "client_server_protocol/tests/user_messages/UserMessageFixtures.h"
#include "model/permissions_options/src/UserSelfRegistrationOptions.h"
#include "model/permissions_options/src/WebClientOptions.h"
#include "test_support/src/ArgsBuilder.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"

#include <gtest/gtest.h>

using namespace client_server_protocol;
using namespace users_test;
using test_support::ArgsBuilder;

namespace {

// An error number outside the table becomes UnspecifiedError and leaves one critical entry. The
// edge differs by class: 9 is already outside for the verification code error, 7 for the self
// registration error.
TEST(SelfRegistrationErrors, OutOfTableNumbersFallBack)
{
    test_support::LogCapture logs;
    const auto response = SendEmailAddressVerificationCodeResponse::fromArgs(
        ArgsBuilder().int32(4).int8(12).string(QStringLiteral("why")));
    // An unknown error number does not refuse the whole list. Only the error element is replaced,
    // so request id 4 and the text "why" still arrive.
    ASSERT_FALSE(response.isNull());
    EXPECT_EQ(response.requestId(), 4);
    EXPECT_EQ(response.sendEmailAddressVerificationCodeError().value(),
        SendEmailAddressVerificationCodeError::UnspecifiedError);
    EXPECT_EQ(response.errorString(), QStringLiteral("why"));
    // The decoded value has lost the 12, so the log entry is where the raw number can still be
    // found.
    EXPECT_EQ(logs.criticalCount(QStringLiteral("Unhandled case: 12")), 1);

    // The element is a signed byte, so -1 has to reach the table as -1. Read as unsigned it would
    // be logged as 255 and the count below would be 0.
    const auto minusOne = UserSelfRegistrationResponse::fromArgs(ArgsBuilder().int32(4).int8(-1));
    EXPECT_EQ(
        minusOne.userSelfRegistrationError().value(), UserSelfRegistrationError::UnspecifiedError);
    EXPECT_EQ(logs.criticalCount(QStringLiteral("Unhandled case: -1")), 1);
    // Without the error element the list is refused, yet the null response reports NoError. Code
    // that reads the error must therefore look at isNull() first, or a refused list passes for
    // success.
    const auto missing = UserSelfRegistrationResponse::fromArgs(ArgsBuilder().int32(4));
    EXPECT_TRUE(missing.isNull());
    EXPECT_EQ(missing.userSelfRegistrationError().value(), UserSelfRegistrationError::NoError);

    // The entries for 12 and -1 also match the bare prefix counted below, so without this clear
    // the count would be 4 instead of 2.
    logs.clear();
    EXPECT_EQ(SendEmailAddressVerificationCodeError::fromInt(9).value(),
        SendEmailAddressVerificationCodeError::UnspecifiedError);
    EXPECT_EQ(
        UserSelfRegistrationError::fromInt(7).value(), UserSelfRegistrationError::UnspecifiedError);
    EXPECT_EQ(logs.criticalCount(QStringLiteral("Unhandled case:")), 2);
    logs.clear();
    // 8 and 6 are the regular numbers of UnspecifiedError in their tables. They give the same
    // value as 9 and 7 above but log nothing, which the isEmpty() check further down relies on.
    EXPECT_EQ(SendEmailAddressVerificationCodeError::fromInt(8).value(),
        SendEmailAddressVerificationCodeError::UnspecifiedError);
    EXPECT_EQ(
        UserSelfRegistrationError::fromInt(6).value(), UserSelfRegistrationError::UnspecifiedError);
    // The names are compared as text, so their exact spelling counts, including "Username" here
    // against "UserName" in the other class.
    EXPECT_EQ(SendEmailAddressVerificationCodeError::fromInt(3).name(),
        QStringLiteral("UsernameIsAlreadyInUse"));
    EXPECT_EQ(UserSelfRegistrationError::fromInt(2).name(), QStringLiteral("InvalidUserName"));
    EXPECT_TRUE(logs.texts(QtCriticalMsg).isEmpty());
    // The cast goes around fromInt, so 40 stays in the object instead of turning into
    // UnspecifiedError. name() then falls back to the digits and logs its own message. This has to
    // come after the isEmpty() check, which it would break.
    EXPECT_EQ(UserSelfRegistrationError(static_cast<UserSelfRegistrationError::Value>(40)).name(),
        QStringLiteral("40"));
    EXPECT_EQ(logs.criticalCount(QStringLiteral("Unexpected m_value: 40")), 1);
}

// Default-built responses still encode to a list with all their elements, filled with zeros and a
// null string, rather than to an empty list.
TEST(SelfRegistrationMessages, NullResponsesAndNoErrorElement)
{
    EXPECT_EQ(UserSelfRegistrationResponse().toArgs(), ArgsBuilder().int32(0).int8(0).args());
    EXPECT_EQ(SendEmailAddressVerificationCodeResponse().toArgs(),
        ArgsBuilder().int32(0).int8(0).string(QString()).args());
    const IsUserNameAvailableResponse available(7, true);
    EXPECT_EQ(available.toArgs(), ArgsBuilder().int32(7).boolean(true).args());
    // The list holds just the request id and the boolean, so there is no element an error could
    // travel in and the decoded response reports none.
    EXPECT_FALSE(IsUserNameAvailableResponse::fromArgs(available.toArgs()).error().hasError());
    EXPECT_EQ(IsUserNameAvailableRequest(5, QStringLiteral("ada")).toString(),
        QStringLiteral("IsUserNameAvailableRequest[m_userName=ada]"));
}

TEST(SelfRegistrationMessages, SecretsPrintAsSizes)
{
    test_support::LogCapture logs;
    // A full request has five elements: id, user name, password, email address and verification
    // code. The code is left out here, which is enough to refuse the list.
    const auto four = UserSelfRegistrationRequest::fromArgs(ArgsBuilder()
                                                                .int32(5)
                                                                .string(QStringLiteral("ada"))
                                                                .string(QStringLiteral("password"))
                                                                .string(QStringLiteral("a@b")));
    EXPECT_TRUE(four.isNull());
    EXPECT_EQ(four.toString(), QStringLiteral("UserSelfRegistrationRequest[Null]"));
    // The password and the code appear as character counts, "pw345678" as 8 and "123456" as 6,
    // while the user name and email address stay readable. A new secret field needs the same
    // treatment in toString.
    EXPECT_EQ(UserSelfRegistrationRequest(5, QStringLiteral("ada"), QStringLiteral("pw345678"),
                  QStringLiteral("a@b"), QStringLiteral("123456"))
                  .toString(),
        QStringLiteral(
            "UserSelfRegistrationRequest[requestId()=5, m_userName=ada, m_password.size()=8, "
            "m_emailAddress=a@b, m_verificationCode.size()=6]"));
    EXPECT_EQ(CheckEmailAddressVerificationCodeRequest(
                  5, QStringLiteral("ada"), QStringLiteral("a@b"), QStringLiteral("123456"))
                  .toString(),
        QStringLiteral("CheckEmailAddressVerificationCodeRequest[requestId()=5, m_userName=ada, "
                       "m_emailAddress=a@b, "
                       "m_verificationCode.size()=6]"));
}

// Both set requests accept an empty options block and then hold null options. They part ways when
// encoding: null web client options write an empty block, null self registration options write two
// false flags.
TEST(SelfRegistrationAndWebClientOptions, NullRecordsDifferOnTheWire)
{
    const auto web
        = SetWebClientOptionsRequest::fromArgs(ArgsBuilder().int32(5).bytes(QByteArray()));
    ASSERT_FALSE(web.isNull());
    EXPECT_TRUE(web.webClientOptions().isNull());

    {
        // The inner scope limits the capture to this one decode, because size() below counts
        // critical entries of whatever wording.
        test_support::LogCapture logs;
        const auto self = SetUserSelfRegistrationOptionsRequest::fromArgs(
            ArgsBuilder().int32(5).bytes(QByteArray()));
        ASSERT_FALSE(self.isNull());
        EXPECT_TRUE(self.userSelfRegistrationOptions().isNull());
        EXPECT_EQ(logs.texts(QtCriticalMsg).size(), 1);
    }

    // Builds the expected nested record. An options record is itself an argument list whose bytes
    // travel as one element of the outer list.
    ArgList twoFalse;
    twoFalse.appendBool(false);
    twoFalse.appendBool(false);
    EXPECT_EQ(SetUserSelfRegistrationOptionsRequest().toArgs(),
        ArgsBuilder().int32(0).bytes(twoFalse.data()).args());
    // Null self registration options do not survive a round trip. The two false flags decode to a
    // real record, so the receiver sees options with both flags off instead of null ones.
    const auto decoded = SetUserSelfRegistrationOptionsRequest::fromArgs(
        SetUserSelfRegistrationOptionsRequest().toArgs());
    EXPECT_FALSE(decoded.isNull());
    EXPECT_EQ(decoded.requestId(), 0);
    EXPECT_FALSE(decoded.userSelfRegistrationOptions().isNull());

    EXPECT_EQ(WebClientOptionsChangedEvent().toArgs(), ArgsBuilder().bytes(QByteArray()).args());
    const auto event
        = WebClientOptionsChangedEvent::fromArgs(WebClientOptionsChangedEvent().toArgs());
    // The event is valid because its single element is present, even though that element is empty.
    // Only the options inside it are null.
    EXPECT_FALSE(event.isNull());
    EXPECT_TRUE(event.webClientOptions().isNull());
}

TEST(SelfRegistrationAndWebClientOptions, LogFormsAndElementRules)
{
    test_support::LogCapture logs;
    // The response is built from an id, an error and options. With two elements the options are
    // missing, so the list is refused.
    const auto response
        = UserSelfRegistrationOptionsResponse::fromArgs(ArgsBuilder().int32(5).bytes(QByteArray()));
    EXPECT_TRUE(response.isNull());
    EXPECT_TRUE(response.userSelfRegistrationOptions().isNull());
    EXPECT_EQ(logs.criticalCount(QStringLiteral("Wrong args:")), 1);

    // Default-built requests print in two ways: this class shows request id 0, the next one prints
    // [Null]. Code that searches logs cannot count on a single form.
    EXPECT_EQ(
        ResetServerIdRequest().toString(), QStringLiteral("ResetServerIdRequest[requestId()=0]"));
    EXPECT_EQ(
        WebClientOptionsRequest().toString(), QStringLiteral("WebClientOptionsRequest[Null]"));
    // An element after the ones a request needs is ignored, so a longer list still decodes.
    const auto web
        = WebClientOptionsRequest::fromArgs(ArgsBuilder().int32(9).string(QStringLiteral("x")));
    EXPECT_EQ(web.requestId(), 9);
    EXPECT_EQ(web.toString(), QStringLiteral("WebClientOptionsRequest[requestId()=9]"));

    // An error travels as a nested list of a byte 1 and its text. The absence of an error is an
    // empty block, not a nested list that starts with 0.
    ArgList error;
    error.appendInt8(1);
    error.appendString(QStringLiteral("denied"));
    EXPECT_EQ(
        SetUserSelfRegistrationOptionsResponse(5, ResponseError(QStringLiteral("denied"))).toArgs(),
        ArgsBuilder().int32(5).bytes(error.data()).args());
    EXPECT_EQ(SetUserSelfRegistrationOptionsResponse(5, ResponseError()).toArgs(),
        ArgsBuilder().int32(5).bytes(QByteArray()).args());
}

TEST(DirectoryServerOptionsMessages, ElementRulesAndNullRecords)
{
    test_support::LogCapture logs;
    // An empty options block is fine, but the boolean after it is required. The first list lacks
    // it and is refused, the second has it and decodes with null options.
    EXPECT_TRUE(
        SetDirectoryServerOptionsRequest::fromArgs(ArgsBuilder().int32(5).bytes(QByteArray()))
            .isNull());
    EXPECT_EQ(logs.criticalCount(QStringLiteral("Wrong args:")), 1);
    const auto empty = SetDirectoryServerOptionsRequest::fromArgs(
        ArgsBuilder().int32(5).bytes(QByteArray()).boolean(false));
    ASSERT_FALSE(empty.isNull());
    EXPECT_TRUE(empty.directoryServerOptions().isNull());

    // Bytes that do not form an options record leave the event valid with null options, so a
    // receiver has to check the options as well as the event.
    const auto garbled = DirectoryServerOptionsChangedEvent::fromArgs(
        ArgsBuilder().bytes(QByteArray::fromHex("ffffffff")));
    ASSERT_FALSE(garbled.isNull());
    EXPECT_TRUE(garbled.directoryServerOptions().isNull());
    EXPECT_EQ(
        DirectoryServerOptionsChangedEvent().toArgs(), ArgsBuilder().bytes(QByteArray()).args());
    EXPECT_FALSE(
        DirectoryServerOptionsChangedEvent::fromArgs(DirectoryServerOptionsChangedEvent().toArgs())
            .isNull());
    EXPECT_EQ(
        DirectoryServerOptionsRequest::fromArgs(ArgsBuilder().int32(9).string(QStringLiteral("x")))
            .requestId(),
        9);
    // The whole printed text is searched, so a secret that slips in through the nested options'
    // own log form fails here too.
    EXPECT_FALSE(SetDirectoryServerOptionsRequest(5, sampleDirectoryServerOptions(), true)
                     .toString()
                     .contains(adminSecret()));
}

TEST(PushNotificationMessages, TargetAndRecordRules)
{
    // A target number outside the known ones does not refuse the request. It is kept as a valid
    // request and printed as Unknown.
    const auto seven = TestPushNotificationRequest::fromArgs(ArgsBuilder().int32(5).int32(7));
    ASSERT_FALSE(seven.isNull());
    EXPECT_EQ(seven.toString(),
        QStringLiteral("TestPushNotificationRequest[isNull=false, requestId=5, target=Unknown]"));
    test_support::LogCapture logs;
    const auto refused = TestPushNotificationRequest::fromArgs(ArgsBuilder().int32(5));
    EXPECT_TRUE(refused.isNull());
    // The null request prints all its fields instead of [Null], and its target reads SenderOnly.
    // Only isNull=true tells it apart from a real request to the sender.
    EXPECT_EQ(refused.toString(),
        QStringLiteral("TestPushNotificationRequest[isNull=true, requestId=0, target=SenderOnly]"));
    EXPECT_EQ(logs.criticalCount(QStringLiteral("Wrong args:")), 1);

    const auto empty = SetServerPushNotificationOptionsRequest::fromArgs(
        ArgsBuilder().int32(5).bytes(QByteArray()));
    ASSERT_FALSE(empty.isNull());
    EXPECT_TRUE(empty.serverPushNotificationOptions().isNull());

    const auto event = ServerPushNotificationOptionsChangedEvent::fromArgs(
        ServerPushNotificationOptionsChangedEvent().toArgs());
    ASSERT_FALSE(event.isNull());
    // Unlike the web client and directory server events, a default-built push event decodes to a
    // real options record, with Android notifications off.
    EXPECT_FALSE(event.serverPushNotificationOptions().isNull());
    EXPECT_FALSE(event.serverPushNotificationOptions().isPushNotificationsEnabledForAndroid());
    EXPECT_FALSE(SetServerPushNotificationOptionsRequest(5, samplePushOptions())
                     .toString()
                     .contains(adminSecret()));
}

TEST(SmtpMessages, TestEmailAndRecordRules)
{
    const auto response = SendTestEmailResponse::fromArgs(
        ArgsBuilder().int32(5).string(QStringLiteral("no route")));
    ASSERT_FALSE(response.isNull());
    // The failure text is a plain string of its own and does not set error(). Whether the test
    // email failed has to be read from errorText().
    EXPECT_FALSE(response.error().hasError());
    EXPECT_EQ(response.errorText(), QStringLiteral("no route"));
    EXPECT_EQ(SendTestEmailResponse(5, QString()).toArgs(),
        ArgsBuilder().int32(5).string(QString()).args());
    // Encoded lists are compared, so it does not matter whether the decoder yields a null or an
    // empty string, as long as it writes the same bytes.
    const SendTestEmailRequest emptyRecipient(5, QString());
    EXPECT_EQ(
        SendTestEmailRequest::fromArgs(emptyRecipient.toArgs()).toArgs(), emptyRecipient.toArgs());

    test_support::LogCapture logs;
    // The number of elements is right but the second is a byte block where a string is expected,
    // so element types are checked as well as the count.
    EXPECT_TRUE(
        SendTestEmailResponse::fromArgs(ArgsBuilder().int32(5).bytes(QByteArray())).isNull());
    EXPECT_EQ(logs.criticalCount(QStringLiteral("Wrong args:")), 1);
    // Drops the entry of the refused list, since the check below counts critical entries of any
    // wording and must find only the one from the empty options block.
    logs.clear();
    const auto empty
        = SetSmtpServerOptionsRequest::fromArgs(ArgsBuilder().int32(5).bytes(QByteArray()));
    ASSERT_FALSE(empty.isNull());
    EXPECT_TRUE(empty.smtpServerOptions().isNull());
    EXPECT_EQ(logs.texts(QtCriticalMsg).size(), 1);

    // Default-built SMTP options come back as a real record with port 0, so a receiver cannot take
    // a non-null record as a sign that a server is configured.
    const auto event
        = SmtpServerOptionsChangedEvent::fromArgs(SmtpServerOptionsChangedEvent().toArgs());
    ASSERT_FALSE(event.isNull());
    EXPECT_FALSE(event.smtpServerOptions().isNull());
    EXPECT_EQ(event.smtpServerOptions().smtpServerPort(), 0);
    EXPECT_FALSE(
        SetSmtpServerOptionsRequest(5, sampleSmtpOptions()).toString().contains(adminSecret()));
}

} // namespace
