// Every message class of users, permissions and server settings: its type number, a lossless
// round trip of a filled message, and the null message that an empty list decodes to.
#include "client_server_protocol/tests/users/UserMessageFixtures.h"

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

// Holds everything the three tests need to know about one message class, with the class itself
// hidden behind std::function members. This lets classes with no common handling here share one
// vector, and the test bodies below never name a message type.
struct RoundTripCase
{
    // Used as the last part of the test name, so it must be unique among the cases and a valid
    // gtest name of letters, digits and underscores.
    std::string name;
    // The expected number, written out by hand in allCases and not read from the class, since a
    // value taken from the class would agree with itself whatever it was.
    int type;
    // Reads the number from a default-constructed message, so it has to belong to the class and
    // cannot depend on the content of a sample.
    std::function<int()> nullType;
    std::function<bool()> sampleIsNull;
    // Encodes the stored sample afresh on each call; the result is the reference that the
    // re-encoded list is compared with.
    std::function<ArgList()> encode;
    // The log form of the stored sample, compared with the log form of the decoded message.
    std::function<QString()> sampleText;
    /// Decodes and reports null flag, re-encoded list and log form.
    std::function<bool(const ArgList&, ArgList*, QString*)> decode;
};

// Builds a case from a sample and binds M into each lambda. M needs a default constructor, a copy
// constructor, type, isNull, toArgs, toString and a static fromArgs, so a class without one of
// them fails to compile here and not in a test. The type is deduced from the sample, so a call in
// allCases does not have to spell it out.
template <typename M> RoundTripCase roundTrip(const char* name, int type, const M& sample)
{
    RoundTripCase c;
    c.name = name;
    c.type = type;
    c.nullType = [] { return int(M().type().value()); };
    // The sample is captured by value, here and in the next two lambdas. The argument is usually a
    // temporary made inside allCases, and the lambdas run much later, when a reference to it would
    // dangle.
    c.sampleIsNull = [sample] { return sample.isNull(); };
    c.encode = [sample] { return sample.toArgs(); };
    c.sampleText = [sample] { return sample.toString(); };
    // Captures nothing, because it must work from the given list alone; using the sample here
    // could hide a value lost in decoding. Both pointers are written without a check, so callers
    // have to pass valid ones.
    c.decode = [](const ArgList& args, ArgList* reencoded, QString* text) {
        // Decodes once and takes all three results from the same object. A second fromArgs call
        // would log a second time and break the test that expects exactly one "Wrong args:" line.
        // Both outputs are filled even when the message is null, so toArgs and toString must also
        // work on a null message.
        const M decoded = M::fromArgs(args);
        *reencoded = decoded.toArgs();
        *text = decoded.toString();
        // Returned last, after both outputs are filled, so a caller may look at them whatever the
        // flag says.
        return decoded.isNull();
    };
    return c;
}

// An error with a text, so the responses that use it carry real content in their error element.
// With a default ResponseError, a decoder that dropped the error could return the same default and
// go unnoticed. It is defined above the suite instantiation, so it is constructed before the
// samples need it.
const ResponseError Failed(QStringLiteral("failed"));

// Fills each field with something a default is unlikely to match: a suspended status, the admin
// flag set and filled properties. The two room sets differ, {5,12} and {3}, so a decoder that
// exchanged regular and moderated rooms would change the re-encoded bytes.
UserToImport sampleUserToImport()
{
    return UserToImport(QStringLiteral("bob"), QStringLiteral("initialPw"),
        UserStatus(UserStatus::Suspended), true, sampleUserProperties(), FlatSet<qint64> { 5, 12 },
        FlatSet<qint64> { 3 });
}

// The four sets have different content, {1,2}, {3}, {} and {4,9}, so reading them in the wrong
// order cannot go unnoticed. The empty one sits between filled ones, which checks that it keeps
// its place instead of letting the next set move up.
UserIntercomSummary sampleSummary(qint64 userId)
{
    return UserIntercomSummary(userId, FlatSet<qint64> { 1, 2 }, FlatSet<qint64> { 3 },
        FlatSet<qint64> {}, FlatSet<qint64> { 4, 9 });
}

// Lists the samples with their expected type numbers. A new message class is covered once it has
// an entry here, and the three tests then run for it without further code. The numbers identify
// messages between client and server, so a mismatch points to a changed protocol and should not be
// settled by simply editing the number in this list.
std::vector<RoundTripCase> allCases()
{
    // The two flags are opposite, here and in webClient, so a decoder that exchanges them produces
    // a different message.
    const UserSelfRegistrationOptions selfRegistration(true, false);
    const WebClientOptions webClient(true, false);
    // A QMap iterates in key order, so the thumbnails are visited as 3, then 7, on both encodings
    // and the byte comparison does not depend on insertion order.
    QMap<qint64, QByteArray> thumbnails;
    thumbnails.insert(3, QByteArray::fromHex("0a0b"));
    // An entry with empty bytes, to send a user without thumbnail data through the round trip next
    // to one that has some.
    thumbnails.insert(7, QByteArray());
    // Samples must already be in the form that decoding yields, or the second encoding would
    // differ from the first. UserSet({9, 4}) fits, as a set settles its order before the first
    // encoding, and UserList keeps 9, 4 both ways. A status outside the known values would not
    // fit, because decoding replaces it. ImportUsersRequest also carries a null UserToImport next
    // to a filled one, which covers an empty entry inside a list that is not empty.
    return {
        roundTrip("SetSpecificRoomPermissionsRequest", 298,
            SetSpecificRoomPermissionsRequest(5, 12, mixedRoomPermissions())),
        roundTrip("SetSpecificRoomPermissionsResponse", 299,
            SetSpecificRoomPermissionsResponse(5, Failed)),
        roundTrip("SetPersonalGlobalPermissionsRequest", 300,
            SetPersonalGlobalPermissionsRequest(5, 7, mixedGlobalPermissions())),
        roundTrip("SetPersonalGlobalPermissionsResponse", 301,
            SetPersonalGlobalPermissionsResponse(5, Failed)),
        roundTrip("SetPersonalRoomPermissionsRequest", 302,
            SetPersonalRoomPermissionsRequest(5, 7, 12, mixedRoomPermissions())),
        roundTrip("SetPersonalRoomPermissionsResponse", 303,
            SetPersonalRoomPermissionsResponse(5, Failed)),
        roundTrip("BasicGlobalPermissionsRequest", 236, BasicGlobalPermissionsRequest(5)),
        roundTrip("BasicGlobalPermissionsResponse", 237,
            BasicGlobalPermissionsResponse(5, mixedGlobalPermissions())),
        roundTrip("SetBasicGlobalPermissionsRequest", 238,
            SetBasicGlobalPermissionsRequest(5, mixedGlobalPermissions())),
        roundTrip(
            "SetBasicGlobalPermissionsResponse", 239, SetBasicGlobalPermissionsResponse(5, Failed)),
        roundTrip("BasicGlobalPermissionsChangedEvent", 240,
            BasicGlobalPermissionsChangedEvent(mixedGlobalPermissions())),
        roundTrip("BasicPublicRoomPermissionsRequest", 293, BasicPublicRoomPermissionsRequest(5)),
        roundTrip("BasicPublicRoomPermissionsResponse", 294,
            BasicPublicRoomPermissionsResponse(5, mixedRoomPermissions())),
        roundTrip("SetBasicPublicRoomPermissionsRequest", 295,
            SetBasicPublicRoomPermissionsRequest(5, mixedRoomPermissions())),
        roundTrip("SetBasicPublicRoomPermissionsResponse", 296,
            SetBasicPublicRoomPermissionsResponse(5, Failed)),
        roundTrip("BasicPublicRoomPermissionsChangedEvent", 297,
            BasicPublicRoomPermissionsChangedEvent(mixedRoomPermissions())),
        roundTrip("BasicPrivateRoomPermissionsRequest", 306, BasicPrivateRoomPermissionsRequest(5)),
        roundTrip("BasicPrivateRoomPermissionsResponse", 307,
            BasicPrivateRoomPermissionsResponse(5, mixedRoomPermissions())),
        roundTrip("SetBasicPrivateRoomPermissionsRequest", 308,
            SetBasicPrivateRoomPermissionsRequest(5, mixedRoomPermissions())),
        roundTrip("SetBasicPrivateRoomPermissionsResponse", 309,
            SetBasicPrivateRoomPermissionsResponse(5, Failed)),
        roundTrip("BasicPrivateRoomPermissionsChangedEvent", 310,
            BasicPrivateRoomPermissionsChangedEvent(mixedRoomPermissions())),

        roundTrip("UsersByUserIdsRequest", 99, UsersByUserIdsRequest(5, FlatSet<qint64> { 3, 7 })),
        roundTrip("UsersByUserIdsResponse", 100,
            UsersByUserIdsResponse(5, UserSet({ sampleUser(9), sampleUser(4) }))),
        roundTrip("CreateUserRequest", 90,
            CreateUserRequest(
                5, QStringLiteral("ada"), QStringLiteral("password"), sampleUserProperties())),
        roundTrip("CreateUserResponse", 91, CreateUserResponse(5, Failed, sampleUser(4))),
        roundTrip("SearchUserRequest", 206, SearchUserRequest(5, QStringLiteral("ad"))),
        roundTrip("SearchUserResponse", 207,
            SearchUserResponse(5, UserList({ sampleUser(9), sampleUser(4) }))),
        roundTrip("ImportUsersRequest", 362,
            ImportUsersRequest(5, { sampleUserToImport(), UserToImport() })),
        roundTrip("ImportUsersResponse", 363, ImportUsersResponse(5, Failed)),

        roundTrip(
            "ForceUserToChangeItsPasswordRequest", 304, ForceUserToChangeItsPasswordRequest(5, 7)),
        roundTrip("ForceUserToChangeItsPasswordResponse", 305,
            ForceUserToChangeItsPasswordResponse(5, ResponseError(), 7, QStringLiteral("tmpPw"))),
        roundTrip("SetUserAdminRoleRequest", 174, SetUserAdminRoleRequest(5, 7, true)),
        roundTrip("SetUserAdminRoleResponse", 175, SetUserAdminRoleResponse(5, Failed)),
        roundTrip("SetUserNameRequest", 105, SetUserNameRequest(5, 7, QStringLiteral("bob"))),
        roundTrip("SetUserNameResponse", 106, SetUserNameResponse(5, Failed, 7)),
        roundTrip("SetUserPasswordRequest", 107,
            SetUserPasswordRequest(5, 7, QStringLiteral("old"), QStringLiteral("new"))),
        roundTrip("SetUserPasswordResponse", 108, SetUserPasswordResponse(5, Failed, 7)),
        roundTrip("SetUserProfileFieldsRequest", 172,
            SetUserProfileFieldsRequest(5, 7, sampleUserProperties())),
        roundTrip("SetUserProfileFieldsResponse", 173, SetUserProfileFieldsResponse(5, Failed)),
        roundTrip("SetUserStatusRequest", 178,
            SetUserStatusRequest(5, 7, UserStatus(UserStatus::DeletionInProgress))),
        roundTrip("SetUserStatusResponse", 179, SetUserStatusResponse(5, Failed)),

        roundTrip("UserPicturesChecksumRequest", 17, UserPicturesChecksumRequest(5)),
        roundTrip("UserPicturesChecksumResponse", 18,
            UserPicturesChecksumResponse(
                5, QByteArray::fromHex("0102"), QByteArray::fromHex("ff"))),
        roundTrip("UserPictureRequest", 19, UserPictureRequest(5, 7, 200)),
        roundTrip("UserPictureResponse", 20,
            UserPictureResponse(5, UserPictureResponse::CreatedOrUpdated, 7, sampleUserPicture())),
        roundTrip("UserPictureChangedEvent", 132, UserPictureChangedEvent(sampleUserPicture())),
        roundTrip("SetUserPictureRequest", 176,
            SetUserPictureRequest(5, 7, QByteArray::fromHex("ffd8"), UserPictureProperties())),
        roundTrip("SetUserPictureResponse", 177, SetUserPictureResponse(5, Failed)),
        roundTrip("UserThumbnailsRequest", 208, UserThumbnailsRequest(5, FlatSet<qint64> { 1, 5 })),
        roundTrip("UserThumbnailsResponse", 209, UserThumbnailsResponse(5, thumbnails)),

        roundTrip("UserIntercomSummaryChangedEvent", 146,
            UserIntercomSummaryChangedEvent(sampleSummary(7))),
        roundTrip("UserIntercomSummariesRequest", 147, UserIntercomSummariesRequest(5)),
        roundTrip("UserIntercomSummariesResponse", 148,
            UserIntercomSummariesResponse(5, { sampleSummary(7), sampleSummary(3) })),
        roundTrip("SetUserIntercomSummaryRequest", 272,
            SetUserIntercomSummaryRequest(5, FlatSet<qint64> { 2, 9 }, FlatSet<qint64> {},
                FlatSet<qint64> { 4 }, FlatSet<qint64> { 1 })),
        roundTrip("SetUserIntercomSummaryResponse", 273, SetUserIntercomSummaryResponse(5, Failed)),

        roundTrip("IsUserNameAvailableRequest", 212,
            IsUserNameAvailableRequest(5, QStringLiteral("ada"))),
        roundTrip("IsUserNameAvailableResponse", 213, IsUserNameAvailableResponse(5, true)),
        roundTrip("UserSelfRegistrationRequirementsRequest", 348,
            UserSelfRegistrationRequirementsRequest(5)),
        roundTrip("UserSelfRegistrationRequirementsResponse", 349,
            UserSelfRegistrationRequirementsResponse(5, true, false)),
        roundTrip("UserSelfRegistrationRequest", 350,
            UserSelfRegistrationRequest(5, QStringLiteral("ada"), QStringLiteral("password"),
                QStringLiteral("ada@example.com"), QStringLiteral("123456"))),
        roundTrip("UserSelfRegistrationResponse", 351,
            UserSelfRegistrationResponse(5, UserSelfRegistrationError::InvalidPassword)),
        roundTrip("SendEmailAddressVerificationCodeRequest", 352,
            SendEmailAddressVerificationCodeRequest(
                5, QStringLiteral("ada"), QStringLiteral("ada@example.com"))),
        roundTrip("SendEmailAddressVerificationCodeResponse", 353,
            SendEmailAddressVerificationCodeResponse(
                5, SendEmailAddressVerificationCodeError::TimedOut, QStringLiteral("late"))),
        roundTrip("CheckEmailAddressVerificationCodeRequest", 354,
            CheckEmailAddressVerificationCodeRequest(5, QStringLiteral("ada"),
                QStringLiteral("ada@example.com"), QStringLiteral("123456"))),
        roundTrip("CheckEmailAddressVerificationCodeResponse", 355,
            CheckEmailAddressVerificationCodeResponse(5, true)),

        roundTrip("UserSelfRegistrationOptionsRequest", 343, UserSelfRegistrationOptionsRequest(5)),
        roundTrip("UserSelfRegistrationOptionsResponse", 344,
            UserSelfRegistrationOptionsResponse(5, Failed, selfRegistration)),
        roundTrip("SetUserSelfRegistrationOptionsRequest", 345,
            SetUserSelfRegistrationOptionsRequest(5, selfRegistration)),
        roundTrip("SetUserSelfRegistrationOptionsResponse", 346,
            SetUserSelfRegistrationOptionsResponse(5, Failed)),
        roundTrip("UserSelfRegistrationOptionsChangedEvent", 347,
            UserSelfRegistrationOptionsChangedEvent(selfRegistration)),
        roundTrip("WebClientOptionsRequest", 412, WebClientOptionsRequest(5)),
        roundTrip("WebClientOptionsResponse", 413, WebClientOptionsResponse(5, Failed, webClient)),
        roundTrip("SetWebClientOptionsRequest", 414, SetWebClientOptionsRequest(5, webClient)),
        roundTrip("SetWebClientOptionsResponse", 415, SetWebClientOptionsResponse(5, Failed)),
        roundTrip("WebClientOptionsChangedEvent", 416, WebClientOptionsChangedEvent(webClient)),
        roundTrip("ResetServerIdRequest", 426, ResetServerIdRequest(5)),
        roundTrip("ResetServerIdResponse", 427, ResetServerIdResponse(5, Failed)),

        roundTrip("DirectoryServerOptionsRequest", 319, DirectoryServerOptionsRequest(5)),
        roundTrip("DirectoryServerOptionsResponse", 320,
            DirectoryServerOptionsResponse(5, Failed, sampleDirectoryServerOptions())),
        roundTrip("SetDirectoryServerOptionsRequest", 321,
            SetDirectoryServerOptionsRequest(5, sampleDirectoryServerOptions(), true)),
        roundTrip(
            "SetDirectoryServerOptionsResponse", 322, SetDirectoryServerOptionsResponse(5, Failed)),
        roundTrip("DirectoryServerOptionsChangedEvent", 323,
            DirectoryServerOptionsChangedEvent(sampleDirectoryServerOptions())),

        roundTrip(
            "ServerPushNotificationOptionsRequest", 329, ServerPushNotificationOptionsRequest(5)),
        roundTrip("ServerPushNotificationOptionsResponse", 330,
            ServerPushNotificationOptionsResponse(5, Failed, samplePushOptions())),
        roundTrip("SetServerPushNotificationOptionsRequest", 331,
            SetServerPushNotificationOptionsRequest(5, samplePushOptions())),
        roundTrip("SetServerPushNotificationOptionsResponse", 332,
            SetServerPushNotificationOptionsResponse(5, Failed)),
        roundTrip("ServerPushNotificationOptionsChangedEvent", 333,
            ServerPushNotificationOptionsChangedEvent(samplePushOptions())),
        roundTrip("TestPushNotificationRequest", 334,
            TestPushNotificationRequest(5, TestPushNotificationRequest::AllUsers)),
        roundTrip("TestPushNotificationResponse", 335, TestPushNotificationResponse(5, Failed)),

        roundTrip("SmtpServerOptionsRequest", 336, SmtpServerOptionsRequest(5)),
        roundTrip("SmtpServerOptionsResponse", 337,
            SmtpServerOptionsResponse(5, Failed, sampleSmtpOptions())),
        roundTrip("SetSmtpServerOptionsRequest", 338,
            SetSmtpServerOptionsRequest(5, sampleSmtpOptions())),
        roundTrip("SetSmtpServerOptionsResponse", 339, SetSmtpServerOptionsResponse(5, Failed)),
        roundTrip("SmtpServerOptionsChangedEvent", 340,
            SmtpServerOptionsChangedEvent(sampleSmtpOptions())),
        roundTrip("SendTestEmailRequest", 341,
            SendTestEmailRequest(5, QStringLiteral("admin@example.com"))),
        roundTrip(
            "SendTestEmailResponse", 342, SendTestEmailResponse(5, QStringLiteral("no route"))),
    };
}

// Has no state of its own and exists to tie TEST_P to the parameter type. What a test needs comes
// from GetParam, and each test runs once for each case.
class UserMessageRoundTrip : public ::testing::TestWithParam<RoundTripCase>
{
};

// Needs neither the sample nor a decode, so a wrong number is reported on its own even when
// encoding is broken as well.
TEST_P(UserMessageRoundTrip, CarriesItsTypeNumber)
{
    EXPECT_EQ(GetParam().nullType(), GetParam().type);
}

// Encodes the sample, decodes the result, encodes again and compares both the bytes and the log
// texts. The two comparisons complement each other. If the decoder loses or misplaces a field, the
// bytes differ. If the encoder leaves a field out, both byte strings can be equal, and then the
// text reveals the loss, provided that toString prints the field.
TEST_P(UserMessageRoundTrip, FilledMessageSurvivesEncodeAndDecode)
{
    const RoundTripCase& c = GetParam();
    // A null sample would make the comparisons below meaningless, so the test stops here. It
    // guards against an entry in allCases whose constructor arguments do not give a valid message.
    ASSERT_FALSE(c.sampleIsNull());
    // Encoded before the log capture starts, so the check for critical lines at the end is about
    // the decode call, which also re-encodes and prints the message.
    const ArgList args = c.encode();
    test_support::LogCapture logs;
    ArgList reencoded;
    QString text;
    // Not fatal: the comparisons below still run when the message comes back null, and their
    // output shows what was decoded instead.
    EXPECT_FALSE(c.decode(args, &reencoded, &text));
    // Compares the serialized bytes, which is stricter than comparing getters: it does not need to
    // know which fields a class has, so one line serves all the cases.
    EXPECT_EQ(reencoded.data(), args.data());
    // For fields that print as a length or a size, this proves only that the length or size
    // survived; their content is covered by the byte comparison above.
    EXPECT_EQ(text, c.sampleText());
    // Decoding can succeed and still have replaced a value, as an unknown user status does while
    // logging "Unexpected intValue:". Requiring no critical lines catches such a repair. Comparing
    // the texts with an empty list, not a count with 0, makes gtest print the offending lines.
    EXPECT_EQ(logs.texts(QtCriticalMsg), QStringList());
}

// Covers the shortest possible bad input. Even a request that carries nothing but its id must
// refuse a list with no elements, and so must the events, which have no request id.
TEST_P(UserMessageRoundTrip, EmptyListGivesNullMessageWithOneWrongArgsLog)
{
    // Has to be in place before decode runs, since the log line is written inside fromArgs.
    test_support::LogCapture logs;
    // The list and the text are not examined here, but decode writes to both. Passing them also
    // means that toArgs and toString run on a null message for each class.
    ArgList reencoded;
    QString text;
    EXPECT_TRUE(GetParam().decode(ArgList(), &reencoded, &text));
    // Exactly one line: none would hide a refused message from the log, and two would mean that
    // the failure is reported again at a second level or by toArgs or toString.
    EXPECT_EQ(logs.criticalCount(QStringLiteral("Wrong args:")), 1);
}

// The case name ends up in the full test name, for example
// AllClasses/UserMessageRoundTrip.CarriesItsTypeNumber/CreateUserRequest, so a gtest filter on the
// message name runs the three tests of that class. Without this lambda gtest would number the
// cases, and inserting an entry in allCases would rename those after it.
INSTANTIATE_TEST_SUITE_P(AllClasses, UserMessageRoundTrip, ::testing::ValuesIn(allCases()),
    [](const ::testing::TestParamInfo<RoundTripCase>& info) { return info.param.name; });

} // namespace
