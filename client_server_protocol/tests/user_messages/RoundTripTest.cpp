// Every message class of users, permissions and server settings: its type number, a lossless
// round trip of a filled message, and the null message that an empty list decodes to.
#include "client_server_protocol/tests/core/FamilyMessageTypes.h"
#include "client_server_protocol/tests/user_messages/UserMessageFixtures.h"

#include "client_server_protocol/src/permissions/SetPersonalGlobalPermissionsRequest.h"
#include "client_server_protocol/src/permissions/SetPersonalRoomPermissionsRequest.h"
#include "client_server_protocol/src/permissions/SetSpecificRoomPermissionsRequest.h"
#include "client_server_protocol/src/permissions/basic_global/BasicGlobalPermissionsChangedEvent.h"
#include "client_server_protocol/src/permissions/basic_global/BasicGlobalPermissionsRequest.h"
#include "client_server_protocol/src/permissions/basic_global/BasicGlobalPermissionsResponse.h"
#include "client_server_protocol/src/permissions/basic_global/SetBasicGlobalPermissionsRequest.h"
#include "client_server_protocol/src/permissions/private_room/BasicPrivateRoomPermissionsChangedEvent.h"
#include "client_server_protocol/src/permissions/private_room/BasicPrivateRoomPermissionsRequest.h"
#include "client_server_protocol/src/permissions/private_room/BasicPrivateRoomPermissionsResponse.h"
#include "client_server_protocol/src/permissions/private_room/SetBasicPrivateRoomPermissionsRequest.h"
#include "client_server_protocol/src/permissions/public_room/BasicPublicRoomPermissionsChangedEvent.h"
#include "client_server_protocol/src/permissions/public_room/BasicPublicRoomPermissionsRequest.h"
#include "client_server_protocol/src/permissions/public_room/BasicPublicRoomPermissionsResponse.h"
#include "client_server_protocol/src/permissions/public_room/SetBasicPublicRoomPermissionsRequest.h"
#include "client_server_protocol/src/server_property/directory_server_options/DirectoryServerOptionsChangedEvent.h"
#include "client_server_protocol/src/server_property/directory_server_options/DirectoryServerOptionsRequest.h"
#include "client_server_protocol/src/server_property/directory_server_options/DirectoryServerOptionsResponse.h"
#include "client_server_protocol/src/server_property/directory_server_options/SetDirectoryServerOptionsRequest.h"
#include "client_server_protocol/src/server_property/server_id/ResetServerIdRequest.h"
#include "client_server_protocol/src/server_property/server_push_notification_options/ServerPushNotificationOptionsChangedEvent.h"
#include "client_server_protocol/src/server_property/server_push_notification_options/ServerPushNotificationOptionsRequest.h"
#include "client_server_protocol/src/server_property/server_push_notification_options/ServerPushNotificationOptionsResponse.h"
#include "client_server_protocol/src/server_property/server_push_notification_options/SetServerPushNotificationOptionsRequest.h"
#include "client_server_protocol/src/server_property/server_push_notification_options/TestPushNotificationRequest.h"
#include "client_server_protocol/src/server_property/smtp_server_options/SendTestEmailRequest.h"
#include "client_server_protocol/src/server_property/smtp_server_options/SendTestEmailResponse.h"
#include "client_server_protocol/src/server_property/smtp_server_options/SetSmtpServerOptionsRequest.h"
#include "client_server_protocol/src/server_property/smtp_server_options/SmtpServerOptionsChangedEvent.h"
#include "client_server_protocol/src/server_property/smtp_server_options/SmtpServerOptionsRequest.h"
#include "client_server_protocol/src/server_property/smtp_server_options/SmtpServerOptionsResponse.h"
#include "client_server_protocol/src/server_property/user_self_registration_options/SetUserSelfRegistrationOptionsRequest.h"
#include "client_server_protocol/src/server_property/user_self_registration_options/UserSelfRegistrationOptionsChangedEvent.h"
#include "client_server_protocol/src/server_property/user_self_registration_options/UserSelfRegistrationOptionsRequest.h"
#include "client_server_protocol/src/server_property/user_self_registration_options/UserSelfRegistrationOptionsResponse.h"
#include "client_server_protocol/src/server_property/web_client_options/SetWebClientOptionsRequest.h"
#include "client_server_protocol/src/server_property/web_client_options/WebClientOptionsChangedEvent.h"
#include "client_server_protocol/src/server_property/web_client_options/WebClientOptionsRequest.h"
#include "client_server_protocol/src/server_property/web_client_options/WebClientOptionsResponse.h"
#include "client_server_protocol/src/user/UsersByUserIdsRequest.h"
#include "client_server_protocol/src/user/UsersByUserIdsResponse.h"
#include "client_server_protocol/src/user/create/CreateUserRequest.h"
#include "client_server_protocol/src/user/create/CreateUserResponse.h"
#include "client_server_protocol/src/user/import_users/ImportUsersRequest.h"
#include "client_server_protocol/src/user/import_users/ImportUsersResponse.h"
#include "client_server_protocol/src/user/import_users/UserToImport.h"
#include "client_server_protocol/src/user/search/SearchUserRequest.h"
#include "client_server_protocol/src/user/search/SearchUserResponse.h"
#include "client_server_protocol/src/user/update/ForceUserToChangeItsPasswordRequest.h"
#include "client_server_protocol/src/user/update/ForceUserToChangeItsPasswordResponse.h"
#include "client_server_protocol/src/user/update/SetUserAdminRoleRequest.h"
#include "client_server_protocol/src/user/update/SetUserNameRequest.h"
#include "client_server_protocol/src/user/update/SetUserNameResponse.h"
#include "client_server_protocol/src/user/update/SetUserPasswordRequest.h"
#include "client_server_protocol/src/user/update/SetUserPasswordResponse.h"
#include "client_server_protocol/src/user/update/SetUserProfileFieldsRequest.h"
#include "client_server_protocol/src/user/update/SetUserStatusRequest.h"
#include "client_server_protocol/src/user_intercom/SetUserIntercomSummaryRequest.h"
#include "client_server_protocol/src/user_intercom/UserIntercomSummariesRequest.h"
#include "client_server_protocol/src/user_intercom/UserIntercomSummariesResponse.h"
#include "client_server_protocol/src/user_intercom/UserIntercomSummaryChangedEvent.h"
#include "client_server_protocol/src/user_picture/SetUserPictureRequest.h"
#include "client_server_protocol/src/user_picture/UserPictureChangedEvent.h"
#include "client_server_protocol/src/user_picture/UserPictureRequest.h"
#include "client_server_protocol/src/user_picture/UserPictureResponse.h"
#include "client_server_protocol/src/user_picture/UserPicturesChecksumRequest.h"
#include "client_server_protocol/src/user_picture/UserPicturesChecksumResponse.h"
#include "client_server_protocol/src/user_picture/UserThumbnailsRequest.h"
#include "client_server_protocol/src/user_picture/UserThumbnailsResponse.h"
#include "client_server_protocol/src/user_registration/IsUserNameAvailableRequest.h"
#include "client_server_protocol/src/user_registration/IsUserNameAvailableResponse.h"
#include "client_server_protocol/src/user_registration/UserSelfRegistrationRequirementsRequest.h"
#include "client_server_protocol/src/user_registration/UserSelfRegistrationRequirementsResponse.h"
#include "client_server_protocol/src/user_registration/check_email_address_verification_code/CheckEmailAddressVerificationCodeRequest.h"
#include "client_server_protocol/src/user_registration/check_email_address_verification_code/CheckEmailAddressVerificationCodeResponse.h"
#include "client_server_protocol/src/user_registration/send_email_address_verification_code/SendEmailAddressVerificationCodeError.h"
#include "client_server_protocol/src/user_registration/send_email_address_verification_code/SendEmailAddressVerificationCodeRequest.h"
#include "client_server_protocol/src/user_registration/send_email_address_verification_code/SendEmailAddressVerificationCodeResponse.h"
#include "client_server_protocol/src/user_registration/user_self_registration/UserSelfRegistrationError.h"
#include "client_server_protocol/src/user_registration/user_self_registration/UserSelfRegistrationRequest.h"
#include "client_server_protocol/src/user_registration/user_self_registration/UserSelfRegistrationResponse.h"
#include "client_server_protocol/tests/core/WireTypeTable.h"
#include "model/media_attachments/src/UserIntercomSummary.h"
#include "model/permissions_options/src/UserSelfRegistrationOptions.h"
#include "model/permissions_options/src/WebClientOptions.h"
#include "model/users_rooms/src/UserList.h"
#include "model/users_rooms/src/UserSet.h"
#include "serialization/src/ArgList.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"

#include <gtest/gtest.h>

#include <functional>

using namespace client_server_protocol;
using namespace users_test;

namespace {

// Hides the message class behind plain functions, so that messages with no type in common can sit
// in one vector and run through the same parameterized tests.
struct RoundTripCase
{
    // Serves twice: as the key for the number in the wire table and as the suffix of the generated
    // test names. It must therefore be unique among the rows and hold only characters GoogleTest
    // allows, which are letters, digits and underscores.
    std::string name;
    // The expected number, taken from the wire table and not from the message class, so the
    // comparison with nullType has two separate sources.
    int type;
    // Gives the number that a default-built message of the class reports.
    std::function<int()> nullType;
    // Guards against a row whose sample is null by mistake, which would leave the round trip with
    // nothing to prove.
    std::function<bool()> sampleIsNull;
    // Builds the list anew on each call from the sample stored in the function.
    std::function<ArgList()> encode;
    // Gives the log form of the original sample, the text that the decoded message has to
    // reproduce.
    std::function<QString()> sampleText;
    /// Decodes and reports null flag, re-encoded list and log form.
    std::function<bool(const ArgList&, ArgList*, QString*)> decode;
};

// The case of a class named as its type, whose number the wire table gives.
template <typename M> RoundTripCase roundTrip(const char* name, const M& sample)
{
    // M is deduced from the sample, so nothing ties the name string to the class at compile time.
    // If a row pairs a name with the wrong class, the type number test fails, because the table
    // number of the name differs from the number the class reports.
    RoundTripCase c;
    c.name = name;
    // The lookup runs while the rows are being built, before the body of a round trip test starts.
    c.type = protocol_test::wireNumberOf(name);
    // Uses a default-built message rather than the sample, so each class in the table needs a
    // default constructor and must report its number even when null.
    c.nullType = [] { return int(M().type().value()); };
    // The sample is captured by copy here and in the next two functions. The row passes a
    // temporary that is gone once allCases() returns, so a capture by reference would dangle by
    // the time a test runs.
    c.sampleIsNull = [sample] { return sample.isNull(); };
    c.encode = [sample] { return sample.toArgs(); };
    c.sampleText = [sample] { return sample.toString(); };
    // Captures nothing: the class M alone selects the decoder, so the result depends only on the
    // list passed in and cannot borrow values from the sample.
    c.decode = [](const ArgList& args, ArgList* reencoded, QString* text) {
        // The decoded message has a type that the caller cannot name, so it stays in here and its
        // results leave as a list, a text and a flag. Both pointers are written on each call, also
        // for a null message, and so must not be null.
        const M decoded = M::fromArgs(args);
        *reencoded = decoded.toArgs();
        *text = decoded.toString();
        // True means that the list was refused. The round trip expects false, the empty list test
        // expects true.
        return decoded.isNull();
    };
    return c;
}

// Shared error for the response rows. It has a text because a ResponseError without an error
// encodes to an empty block, which would leave the error's own fields out of the round trip.
const ResponseError Failed(QStringLiteral("failed"));

// One fully filled user for the import row. The two id sets differ, {5, 12} and {3}, so a decoder
// that mixed them up would re-encode to other bytes.
UserToImport sampleUserToImport()
{
    return UserToImport(QStringLiteral("bob"), QStringLiteral("initialPw"),
        UserStatus(UserStatus::Suspended), true, sampleUserProperties(), FlatSet<qint64> { 5, 12 },
        FlatSet<qint64> { 3 });
}

// The four sets all differ, {1, 2}, {3}, {} and {4, 9}, so that exchanging two of them while
// decoding changes the re-encoded list. The empty third one checks that a set without ids keeps
// its place between filled ones. The user id is a parameter, because the summaries response needs
// two users, 7 and 3.
UserIntercomSummary sampleSummary(qint64 userId)
{
    return UserIntercomSummary(userId, FlatSet<qint64> { 1, 2 }, FlatSet<qint64> { 3 },
        FlatSet<qint64> {}, FlatSet<qint64> { 4, 9 });
}

// The table that the whole suite runs on, built anew on each call: once for the parameterized
// tests and once for the coverage test. A new message class of these families needs a row here,
// with a sample whose fields are filled and differ from each other. Tests find rows by name, so
// the order is free.
std::vector<RoundTripCase> allCases()
{
    // The two flags have different values on purpose. With true and true, a decoder that read them
    // in the wrong order would go unnoticed.
    const UserSelfRegistrationOptions selfRegistration(true, false);
    const WebClientOptions webClient(true, false);
    // QMap iterates in ascending key order, so user 3 precedes user 7 whatever the order of
    // insertion, which keeps the encoded bytes repeatable.
    QMap<qint64, QByteArray> thumbnails;
    thumbnails.insert(3, QByteArray::fromHex("0a0b"));
    // A user with an empty thumbnail has to survive as an entry. A decoder that skipped empty
    // images would give a list with user 3 alone, and the byte comparison would fail.
    thumbnails.insert(7, QByteArray());
    // Requests and responses use request id 5, events have none. Other ids are chosen to differ,
    // as in the personal room permissions row with request 5, user 7 and room 12, so that swapped
    // fields change the bytes. Rows with several entries, such as users 9 and 4 or summaries 7 and
    // 3, check that lists keep their content, and the import row adds a default-built user next to
    // the filled one.
    return {
        roundTrip("SetSpecificRoomPermissionsRequest",
            SetSpecificRoomPermissionsRequest(5, 12, mixedRoomPermissions())),
        roundTrip(
            "SetSpecificRoomPermissionsResponse", SetSpecificRoomPermissionsResponse(5, Failed)),
        roundTrip("SetPersonalGlobalPermissionsRequest",
            SetPersonalGlobalPermissionsRequest(5, 7, mixedGlobalPermissions())),
        roundTrip("SetPersonalGlobalPermissionsResponse",
            SetPersonalGlobalPermissionsResponse(5, Failed)),
        roundTrip("SetPersonalRoomPermissionsRequest",
            SetPersonalRoomPermissionsRequest(5, 7, 12, mixedRoomPermissions())),
        roundTrip(
            "SetPersonalRoomPermissionsResponse", SetPersonalRoomPermissionsResponse(5, Failed)),
        roundTrip("BasicGlobalPermissionsRequest", BasicGlobalPermissionsRequest(5)),
        roundTrip("BasicGlobalPermissionsResponse",
            BasicGlobalPermissionsResponse(5, mixedGlobalPermissions())),
        roundTrip("SetBasicGlobalPermissionsRequest",
            SetBasicGlobalPermissionsRequest(5, mixedGlobalPermissions())),
        roundTrip(
            "SetBasicGlobalPermissionsResponse", SetBasicGlobalPermissionsResponse(5, Failed)),
        roundTrip("BasicGlobalPermissionsChangedEvent",
            BasicGlobalPermissionsChangedEvent(mixedGlobalPermissions())),
        roundTrip("BasicPublicRoomPermissionsRequest", BasicPublicRoomPermissionsRequest(5)),
        roundTrip("BasicPublicRoomPermissionsResponse",
            BasicPublicRoomPermissionsResponse(5, mixedRoomPermissions())),
        roundTrip("SetBasicPublicRoomPermissionsRequest",
            SetBasicPublicRoomPermissionsRequest(5, mixedRoomPermissions())),
        roundTrip("SetBasicPublicRoomPermissionsResponse",
            SetBasicPublicRoomPermissionsResponse(5, Failed)),
        roundTrip("BasicPublicRoomPermissionsChangedEvent",
            BasicPublicRoomPermissionsChangedEvent(mixedRoomPermissions())),
        roundTrip("BasicPrivateRoomPermissionsRequest", BasicPrivateRoomPermissionsRequest(5)),
        roundTrip("BasicPrivateRoomPermissionsResponse",
            BasicPrivateRoomPermissionsResponse(5, mixedRoomPermissions())),
        roundTrip("SetBasicPrivateRoomPermissionsRequest",
            SetBasicPrivateRoomPermissionsRequest(5, mixedRoomPermissions())),
        roundTrip("SetBasicPrivateRoomPermissionsResponse",
            SetBasicPrivateRoomPermissionsResponse(5, Failed)),
        roundTrip("BasicPrivateRoomPermissionsChangedEvent",
            BasicPrivateRoomPermissionsChangedEvent(mixedRoomPermissions())),

        roundTrip("UsersByUserIdsRequest", UsersByUserIdsRequest(5, FlatSet<qint64> { 3, 7 })),
        roundTrip("UsersByUserIdsResponse",
            UsersByUserIdsResponse(5, UserSet({ sampleUser(9), sampleUser(4) }))),
        roundTrip("CreateUserRequest",
            CreateUserRequest(
                5, QStringLiteral("ada"), QStringLiteral("password"), sampleUserProperties())),
        roundTrip("CreateUserResponse", CreateUserResponse(5, Failed, sampleUser(4))),
        roundTrip("SearchUserRequest", SearchUserRequest(5, QStringLiteral("ad"))),
        roundTrip("SearchUserResponse",
            SearchUserResponse(5, UserList({ sampleUser(9), sampleUser(4) }))),
        roundTrip(
            "ImportUsersRequest", ImportUsersRequest(5, { sampleUserToImport(), UserToImport() })),
        roundTrip("ImportUsersResponse", ImportUsersResponse(5, Failed)),

        roundTrip("ForceUserToChangeItsPasswordRequest", ForceUserToChangeItsPasswordRequest(5, 7)),
        roundTrip("ForceUserToChangeItsPasswordResponse",
            ForceUserToChangeItsPasswordResponse(5, ResponseError(), 7, QStringLiteral("tmpPw"))),
        roundTrip("SetUserAdminRoleRequest", SetUserAdminRoleRequest(5, 7, true)),
        roundTrip("SetUserAdminRoleResponse", SetUserAdminRoleResponse(5, Failed)),
        roundTrip("SetUserNameRequest", SetUserNameRequest(5, 7, QStringLiteral("bob"))),
        roundTrip("SetUserNameResponse", SetUserNameResponse(5, Failed, 7)),
        roundTrip("SetUserPasswordRequest",
            SetUserPasswordRequest(5, 7, QStringLiteral("old"), QStringLiteral("new"))),
        roundTrip("SetUserPasswordResponse", SetUserPasswordResponse(5, Failed, 7)),
        roundTrip("SetUserProfileFieldsRequest",
            SetUserProfileFieldsRequest(5, 7, sampleUserProperties())),
        roundTrip("SetUserProfileFieldsResponse", SetUserProfileFieldsResponse(5, Failed)),
        roundTrip("SetUserStatusRequest",
            SetUserStatusRequest(5, 7, UserStatus(UserStatus::DeletionInProgress))),
        roundTrip("SetUserStatusResponse", SetUserStatusResponse(5, Failed)),

        roundTrip("UserPicturesChecksumRequest", UserPicturesChecksumRequest(5)),
        roundTrip("UserPicturesChecksumResponse",
            UserPicturesChecksumResponse(
                5, QByteArray::fromHex("0102"), QByteArray::fromHex("ff"))),
        roundTrip("UserPictureRequest", UserPictureRequest(5, 7, 200)),
        roundTrip("UserPictureResponse",
            UserPictureResponse(5, UserPictureResponse::CreatedOrUpdated, 7, sampleUserPicture())),
        roundTrip("UserPictureChangedEvent", UserPictureChangedEvent(sampleUserPicture())),
        roundTrip("SetUserPictureRequest",
            SetUserPictureRequest(5, 7, QByteArray::fromHex("ffd8"), UserPictureProperties())),
        roundTrip("SetUserPictureResponse", SetUserPictureResponse(5, Failed)),
        roundTrip("UserThumbnailsRequest", UserThumbnailsRequest(5, FlatSet<qint64> { 1, 5 })),
        roundTrip("UserThumbnailsResponse", UserThumbnailsResponse(5, thumbnails)),

        roundTrip(
            "UserIntercomSummaryChangedEvent", UserIntercomSummaryChangedEvent(sampleSummary(7))),
        roundTrip("UserIntercomSummariesRequest", UserIntercomSummariesRequest(5)),
        roundTrip("UserIntercomSummariesResponse",
            UserIntercomSummariesResponse(5, { sampleSummary(7), sampleSummary(3) })),
        roundTrip("SetUserIntercomSummaryRequest",
            SetUserIntercomSummaryRequest(5, FlatSet<qint64> { 2, 9 }, FlatSet<qint64> {},
                FlatSet<qint64> { 4 }, FlatSet<qint64> { 1 })),
        roundTrip("SetUserIntercomSummaryResponse", SetUserIntercomSummaryResponse(5, Failed)),

        roundTrip(
            "IsUserNameAvailableRequest", IsUserNameAvailableRequest(5, QStringLiteral("ada"))),
        roundTrip("IsUserNameAvailableResponse", IsUserNameAvailableResponse(5, true)),
        roundTrip(
            "UserSelfRegistrationRequirementsRequest", UserSelfRegistrationRequirementsRequest(5)),
        roundTrip("UserSelfRegistrationRequirementsResponse",
            UserSelfRegistrationRequirementsResponse(5, true, false)),
        roundTrip("UserSelfRegistrationRequest",
            UserSelfRegistrationRequest(5, QStringLiteral("ada"), QStringLiteral("password"),
                QStringLiteral("ada@example.com"), QStringLiteral("123456"))),
        roundTrip("UserSelfRegistrationResponse",
            UserSelfRegistrationResponse(5, UserSelfRegistrationError::InvalidPassword)),
        roundTrip("SendEmailAddressVerificationCodeRequest",
            SendEmailAddressVerificationCodeRequest(
                5, QStringLiteral("ada"), QStringLiteral("ada@example.com"))),
        roundTrip("SendEmailAddressVerificationCodeResponse",
            SendEmailAddressVerificationCodeResponse(
                5, SendEmailAddressVerificationCodeError::TimedOut, QStringLiteral("late"))),
        roundTrip("CheckEmailAddressVerificationCodeRequest",
            CheckEmailAddressVerificationCodeRequest(5, QStringLiteral("ada"),
                QStringLiteral("ada@example.com"), QStringLiteral("123456"))),
        roundTrip("CheckEmailAddressVerificationCodeResponse",
            CheckEmailAddressVerificationCodeResponse(5, true)),

        roundTrip("UserSelfRegistrationOptionsRequest", UserSelfRegistrationOptionsRequest(5)),
        roundTrip("UserSelfRegistrationOptionsResponse",
            UserSelfRegistrationOptionsResponse(5, Failed, selfRegistration)),
        roundTrip("SetUserSelfRegistrationOptionsRequest",
            SetUserSelfRegistrationOptionsRequest(5, selfRegistration)),
        roundTrip("SetUserSelfRegistrationOptionsResponse",
            SetUserSelfRegistrationOptionsResponse(5, Failed)),
        roundTrip("UserSelfRegistrationOptionsChangedEvent",
            UserSelfRegistrationOptionsChangedEvent(selfRegistration)),
        roundTrip("WebClientOptionsRequest", WebClientOptionsRequest(5)),
        roundTrip("WebClientOptionsResponse", WebClientOptionsResponse(5, Failed, webClient)),
        roundTrip("SetWebClientOptionsRequest", SetWebClientOptionsRequest(5, webClient)),
        roundTrip("SetWebClientOptionsResponse", SetWebClientOptionsResponse(5, Failed)),
        roundTrip("WebClientOptionsChangedEvent", WebClientOptionsChangedEvent(webClient)),
        roundTrip("ResetServerIdRequest", ResetServerIdRequest(5)),
        roundTrip("ResetServerIdResponse", ResetServerIdResponse(5, Failed)),

        roundTrip("DirectoryServerOptionsRequest", DirectoryServerOptionsRequest(5)),
        roundTrip("DirectoryServerOptionsResponse",
            DirectoryServerOptionsResponse(5, Failed, sampleDirectoryServerOptions())),
        roundTrip("SetDirectoryServerOptionsRequest",
            SetDirectoryServerOptionsRequest(5, sampleDirectoryServerOptions(), true)),
        roundTrip(
            "SetDirectoryServerOptionsResponse", SetDirectoryServerOptionsResponse(5, Failed)),
        roundTrip("DirectoryServerOptionsChangedEvent",
            DirectoryServerOptionsChangedEvent(sampleDirectoryServerOptions())),

        roundTrip("ServerPushNotificationOptionsRequest", ServerPushNotificationOptionsRequest(5)),
        roundTrip("ServerPushNotificationOptionsResponse",
            ServerPushNotificationOptionsResponse(5, Failed, samplePushOptions())),
        roundTrip("SetServerPushNotificationOptionsRequest",
            SetServerPushNotificationOptionsRequest(5, samplePushOptions())),
        roundTrip("SetServerPushNotificationOptionsResponse",
            SetServerPushNotificationOptionsResponse(5, Failed)),
        roundTrip("ServerPushNotificationOptionsChangedEvent",
            ServerPushNotificationOptionsChangedEvent(samplePushOptions())),
        roundTrip("TestPushNotificationRequest",
            TestPushNotificationRequest(5, TestPushNotificationRequest::AllUsers)),
        roundTrip("TestPushNotificationResponse", TestPushNotificationResponse(5, Failed)),

        roundTrip("SmtpServerOptionsRequest", SmtpServerOptionsRequest(5)),
        roundTrip(
            "SmtpServerOptionsResponse", SmtpServerOptionsResponse(5, Failed, sampleSmtpOptions())),
        roundTrip(
            "SetSmtpServerOptionsRequest", SetSmtpServerOptionsRequest(5, sampleSmtpOptions())),
        roundTrip("SetSmtpServerOptionsResponse", SetSmtpServerOptionsResponse(5, Failed)),
        roundTrip(
            "SmtpServerOptionsChangedEvent", SmtpServerOptionsChangedEvent(sampleSmtpOptions())),
        roundTrip(
            "SendTestEmailRequest", SendTestEmailRequest(5, QStringLiteral("admin@example.com"))),
        roundTrip("SendTestEmailResponse", SendTestEmailResponse(5, QStringLiteral("no route"))),
    };
}

// Empty because it only binds the parameter type. The tests keep no state in the fixture and read
// everything from GetParam().
class UserMessageRoundTrip : public ::testing::TestWithParam<RoundTripCase>
{
};

// Compares two sources for one class: for the row "CreateUserRequest", the number the wire table
// lists under that name and the number that CreateUserRequest() reports. A renumbered type fails
// here even if encoding and decoding still agree with each other.
TEST_P(UserMessageRoundTrip, CarriesItsTypeNumber)
{
    EXPECT_EQ(GetParam().nullType(), GetParam().type);
}

TEST_P(UserMessageRoundTrip, FilledMessageSurvivesEncodeAndDecode)
{
    const RoundTripCase& c = GetParam();
    // Stops the test at once, since a null sample would make the comparisons below meaningless.
    ASSERT_FALSE(c.sampleIsNull());
    // Encoding happens before the capture is opened, so a message logged while writing the sample
    // is not blamed on the decoder.
    const ArgList args = c.encode();
    // From here on, entries from decoding, re-encoding and both log forms are collected, and the
    // last check wants none of them to be critical.
    test_support::LogCapture logs;
    ArgList reencoded;
    QString text;
    // Only an EXPECT, so that after a refused list the test goes on and also shows the differing
    // bytes, the differing text and the logged reason.
    EXPECT_FALSE(c.decode(args, &reencoded, &text));
    // Byte equality finds a field that the decoder drops, alters or reads in the wrong order,
    // including secrets that the log form shows only as a size.
    EXPECT_EQ(reencoded.data(), args.data());
    // Adds what the bytes cannot show. A field that toArgs leaves out is absent from both lists,
    // which then match, but if toString prints it, the decoded text differs from the sample's.
    EXPECT_EQ(text, c.sampleText());
    // Compares with an empty list rather than checking a count, so that a failure can show the
    // logged texts themselves.
    EXPECT_EQ(logs.texts(QtCriticalMsg), QStringList());
}

// An empty list lacks even the first element, so each class has to refuse it, return a null
// message and log this once. Zero entries would hide the refusal, and two would point to a check
// that runs twice.
TEST_P(UserMessageRoundTrip, EmptyListGivesNullMessageWithOneWrongArgsLog)
{
    test_support::LogCapture logs;
    // Neither result is checked, but decode writes through both pointers. The call also makes sure
    // that a null message can be encoded and printed without a crash.
    ArgList reencoded;
    QString text;
    EXPECT_TRUE(GetParam().decode(ArgList(), &reencoded, &text));
    // Counts only entries with this wording, so the test fixes how often a refusal is reported and
    // leaves other critical entries aside.
    EXPECT_EQ(logs.criticalCount(QStringLiteral("Wrong args:")), 1);
}

// The function replaces the default numeric suffix with the row's name, giving tests such as
// AllClasses/UserMessageRoundTrip.CarriesItsTypeNumber/CreateUserRequest. A failure then names its
// class, and a single class can be picked with a test filter. GoogleTest rejects duplicate names,
// so two rows cannot share one.
INSTANTIATE_TEST_SUITE_P(AllClasses, UserMessageRoundTrip, ::testing::ValuesIn(allCases()),
    [](const ::testing::TestParamInfo<RoundTripCase>& info) { return info.param.name; });

// Guards the table itself: the tests above cover only the classes that have a row, so a forgotten
// class would otherwise go unnoticed.
TEST(UserMessageCoverageTest, EveryMessageTypeHasARow)
{
    // A set, because the question is only whether a type occurs. Two rows that report the same
    // type merge into one entry here.
    QSet<QString> types;
    // The type name comes from the number that the class reports, not from the row's name. A row
    // that is labelled with one class but built from another therefore counts for the class it
    // really tests, and the labelled one stays missing.
    for (const RoundTripCase& c : allCases())
        types.insert(NetworkMessageType(NetworkMessageType::Value(c.nullType())).name());
    // The set of type names goes to the shared helper, which holds it against the message types of
    // the family.
    protocol_test::expectARowOfEveryFamilyType(types);
}

} // namespace
