/*
 * Checks the exact bodies and log texts that session messages produce, and the names behind their
 * status codes. One parameterized suite decodes malformed messages that carry secrets and searches
 * the decoded text and the captured log lines for them. Most other tests build messages directly
 * and compare toArgs with a hand-built argument list or toString with a literal text. Round trips
 * cover ping data, where entries under a repeated key change order on each read. The enum tests
 * map numbers to names and texts, and check that unknown numbers are logged.
 */
#include "client_server_protocol/src/call/AcceptCallRequest.h"
#include "client_server_protocol/src/call/CallAcceptedEvent.h"
#include "client_server_protocol/src/call/CallEndedEvent.h"
#include "client_server_protocol/src/call/EndCallRequest.h"
#include "client_server_protocol/src/call/IncomingCallEvent.h"
#include "client_server_protocol/src/call/StartCallRequest.h"
#include "client_server_protocol/src/diagnostics/ClearStorageCacheRequest.h"
#include "client_server_protocol/src/diagnostics/ClearStorageCacheResponse.h"
#include "client_server_protocol/src/diagnostics/SetUserSessionDiagnosticSettingsRequest.h"
#include "client_server_protocol/src/diagnostics/SimulateServerCrashRequest.h"
#include "client_server_protocol/src/diagnostics/ping/PingScoresRequest.h"
#include "client_server_protocol/src/diagnostics/ping/PingScoresResponse.h"
#include "client_server_protocol/src/diagnostics/ping/PingTimesRequest.h"
#include "client_server_protocol/src/diagnostics/ping/PingTimesResponse.h"
#include "client_server_protocol/src/diagnostics/ping/TcpPingRequest.h"
#include "client_server_protocol/src/diagnostics/ping/TcpPingResponse.h"
#include "client_server_protocol/src/diagnostics/ping/UdpPingRequest.h"
#include "client_server_protocol/src/diagnostics/server_crash_reports/DeleteServerCrashReportsRequest.h"
#include "client_server_protocol/src/diagnostics/server_crash_reports/ServerCrashReportsRequest.h"
#include "client_server_protocol/src/diagnostics/server_crash_reports/ServerCrashReportsResponse.h"
#include "client_server_protocol/src/diagnostics/server_health/ServerHealthRequest.h"
#include "client_server_protocol/src/diagnostics/server_health/ServerHealthResponse.h"
#include "client_server_protocol/src/handshake_login_logout/HandshakeRequest.h"
#include "client_server_protocol/src/handshake_login_logout/HandshakeResponse.h"
#include "client_server_protocol/src/handshake_login_logout/InitConnectionRequest.h"
#include "client_server_protocol/src/handshake_login_logout/InitConnectionResponse.h"
#include "client_server_protocol/src/handshake_login_logout/LoginRequest.h"
#include "client_server_protocol/src/handshake_login_logout/LoginResponse.h"
#include "client_server_protocol/src/handshake_login_logout/LogoutRequest.h"
#include "client_server_protocol/src/handshake_login_logout/RenewWebApiAccessTokenRequest.h"
#include "client_server_protocol/src/handshake_login_logout/RenewWebApiAccessTokenResponse.h"
#include "client_server_protocol/src/nudge/NudgeEvent.h"
#include "client_server_protocol/src/nudge/SendNudgeRequest.h"
#include "client_server_protocol/src/presence_status/PresenceStatusChangedEvent.h"
#include "client_server_protocol/src/presence_status/PresenceStatusesRequest.h"
#include "client_server_protocol/src/presence_status/PresenceStatusesResponse.h"
#include "client_server_protocol/src/presence_status/SetIdleStateRequest.h"
#include "client_server_protocol/src/presence_status/SetPresenceStatusRequest.h"
#include "client_server_protocol/src/push_notifications/FirebaseOptionsChangedEvent.h"
#include "client_server_protocol/src/push_notifications/FirebaseOptionsRequest.h"
#include "client_server_protocol/src/push_notifications/FirebaseOptionsResponse.h"
#include "client_server_protocol/src/push_notifications/SetClientDeviceTokenRequest.h"
#include "client_server_protocol/src/push_notifications/SetPushNotificationEncryptionKeyRequest.h"
#include "client_server_protocol/src/push_notifications/SetUserPushNotificationOptionsRequest.h"
#include "client_server_protocol/src/screen_sharing_and_remote_control/KeyFrameForScreenSharingRequiredEvent.h"
#include "client_server_protocol/src/screen_sharing_and_remote_control/KeyFrameForScreenSharingRequiredRequest.h"
#include "client_server_protocol/src/screen_sharing_and_remote_control/NotifyScreenSharingFinishedCommand.h"
#include "client_server_protocol/src/screen_sharing_and_remote_control/RemoteControlEnabledEvent.h"
#include "client_server_protocol/src/screen_sharing_and_remote_control/RemoteUserInputEvent.h"
#include "client_server_protocol/src/screen_sharing_and_remote_control/ScreenSharingFinishedEvent.h"
#include "client_server_protocol/src/screen_sharing_and_remote_control/ScreenVideoFrameEvent.h"
#include "client_server_protocol/src/screen_sharing_and_remote_control/SendScreenVideoFrameRequest.h"
#include "client_server_protocol/src/screen_sharing_and_remote_control/SetRemoteControlEnabledRequest.h"
#include "client_server_protocol/src/telemetry/SetTelemetryEventsEnabledRequest.h"
#include "client_server_protocol/src/telemetry/TelemetrySnapshotEvent.h"
#include "client_server_protocol/src/telemetry/TelemetrySnapshotsRequest.h"
#include "client_server_protocol/src/telemetry/TelemetrySnapshotsResponse.h"
#include "client_server_protocol/src/user_session/DeleteUserSessionRequest.h"
#include "client_server_protocol/src/user_session/UserSessionCreatedEvent.h"
#include "client_server_protocol/src/user_session/UserSessionDeletedEvent.h"
#include "client_server_protocol/src/user_session/UserSessionInfoChangedEvent.h"
#include "client_server_protocol/src/user_session/UserSessionInfosRequest.h"
#include "client_server_protocol/src/user_session/UserSessionInfosResponse.h"
#include "client_server_protocol/src/video/CameraSnapshotBroadcast.h"
#include "client_server_protocol/src/video/SvcVideoFrameEvent.h"
#include "client_server_protocol/src/video/SvcVideoFrameEventConfirmationCommand.h"
#include "client_server_protocol/src/video/TransmitSvcVideoFrameRequest.h"
#include "client_server_protocol/src/video/TransmitVideoFrameRequest.h"
#include "client_server_protocol/src/video/VideoFrameEvent.h"
#include "client_server_protocol/src/voip/AudioFrameEvent.h"
#include "client_server_protocol/src/voip/OpusFrameEvent.h"
#include "client_server_protocol/src/voip/SetVoIPDeviceTokenRequest.h"
#include "client_server_protocol/src/voip/TransmitAudioFrameCommand.h"
#include "client_server_protocol/src/voip/TransmitOpusFrameCommand.h"
#include "foundation/internationalization/src/Tr.h"
#include "serialization/src/ArgList.h"
#include "test_support/src/ArgsBuilder.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"

#include <gtest/gtest.h>

#include <functional>

using namespace client_server_protocol;
using test_support::ArgsBuilder;

namespace {

// What an error-free ResponseError adds to a response's toString, field label included. The
// expected texts splice it between their own literals, so the separating commas belong to those
// literals and not to this constant.
const QString NoError = QStringLiteral("m_error=ResponseError[m_errorCode=0, m_errorText=]");

// One malformed message together with the texts that must not leak from it. There is no expected
// message here: the case needs only that decoding fails and that the secrets stay out of sight.
struct SecretCase
{
    std::string name;
    ArgList args;
    // Returns the text of the decoded message, since a secret could show up there as well as in
    // the log.
    std::function<QString(const ArgList&)> decodedText;
    // Substrings to search for, matched with regard to case. Secrets sent as bytes are listed
    // twice, as plain text and as the lower-case hex of their first bytes, so that a hex dump is
    // caught as well as a raw print.
    QStringList secrets;
};

// T has to be named at the call, because no parameter depends on it. Naming a different message
// class would still compile and would run that class's decoder on the arguments.
template <typename T>
SecretCase secretCase(const char* name, const ArgList& args, const QStringList& secrets)
{
    // Only stores the decoder. Decoding right here would log while the table is being built, ahead
    // of the capture in the test body, and the failure line would not be counted there.
    return SecretCase { name, args, [](const ArgList& a) { return T::fromArgs(a).toString(); },
        secrets };
}

class SecretMaskingTest : public testing::TestWithParam<SecretCase>
{
};

} // namespace

// A body that fails to decode is logged, but passwords, tokens, keys and session ids appear
// only as their type and size.
TEST_P(SecretMaskingTest, FailureLogShowsNoSecret)
{
    const SecretCase& testCase = GetParam();
    // Has to start before decoding, because the failure line is written during the decode and not
    // by the checks that follow.
    test_support::LogCapture log;
    // Decoded once and kept, so that the loop below can search the text for each secret without
    // adding more lines to the log.
    const QString decodedText = testCase.decodedText(testCase.args);
    // An ASSERT, because the search below proves something only if the failure was logged. With no
    // such line, the secrets would be absent from an empty log and the case would pass without
    // having tested the masking. Asking for exactly one also rules out a second report of the same
    // failure.
    ASSERT_EQ(log.criticalCount(QStringLiteral("Wrong args:")), 1)
        << log.texts().join(QLatin1Char('\n')).toStdString();
    for (const QString& secret : testCase.secrets) {
        EXPECT_FALSE(decodedText.contains(secret));
        // Not limited to the critical line counted above, so a secret printed in any other
        // captured line fails the case too.
        for (const QString& line : log.texts())
            EXPECT_FALSE(line.contains(secret)) << line.toStdString();
    }
}

// In each case the secret itself is well formed and some other element is wrong, so decoding fails
// while the real secret is in the arguments. In the first one an int32 stands where the token
// string belongs, and the password must stay hidden. Others send the request id as int64 instead
// of int32, or a user id as int32 instead of int64. A new case should keep to this, because a
// damaged secret would no longer be the text searched for.
INSTANTIATE_TEST_SUITE_P(SecretFields, SecretMaskingTest,
    testing::Values(
        secretCase<LoginRequest>("LoginRequestWithoutTokenString",
            ArgsBuilder().int32(1).string("alice").string("hunter2-secret").int8(4).int32(9),
            { QStringLiteral("hunter2-secret") }),
        secretCase<LoginRequest>("LoginRequestWithWrongFlag",
            ArgsBuilder()
                .int32(1)
                .string("alice")
                .string("hunter2-secret")
                .int8(4)
                .string("device-TOKEN-1")
                .int8(1),
            { QStringLiteral("hunter2-secret"), QStringLiteral("device-TOKEN-1") }),
        secretCase<LoginResponse>("LoginResponseWithWrongUserId",
            ArgsBuilder().int32(1).int8(0).bytes("SESSION-ID-BYTES").int32(5),
            { QStringLiteral("SESSION-ID-BYTES"), QStringLiteral("53455353494f4e") }),
        secretCase<InitConnectionRequest>("InitConnectionRequestWithWrongId",
            ArgsBuilder().int64(1).bytes("SESSION-ID-BYTES"),
            { QStringLiteral("SESSION-ID-BYTES"), QStringLiteral("53455353494f4e") }),
        secretCase<RenewWebApiAccessTokenResponse>("RenewWebApiAccessTokenResponseWithWrongId",
            ArgsBuilder().int64(1).bytes("TOKEN-BYTES-0123"),
            { QStringLiteral("TOKEN-BYTES-0123"), QStringLiteral("544f4b454e") }),
        secretCase<SetPushNotificationEncryptionKeyRequest>("EncryptionKeyWithWrongId",
            ArgsBuilder().int64(1).bytes("KEY-BYTES-0123456789"),
            { QStringLiteral("KEY-BYTES-0123456789"), QStringLiteral("4b45592d") }),
        secretCase<SetClientDeviceTokenRequest>("ClientDeviceTokenWithWrongId",
            ArgsBuilder().int64(1).string("device-TOKEN-1"), { QStringLiteral("device-TOKEN-1") }),
        secretCase<SetVoIPDeviceTokenRequest>("VoIPDeviceTokenWithWrongId",
            ArgsBuilder().int64(1).string("voip-TOKEN-1"), { QStringLiteral("voip-TOKEN-1") }),
        secretCase<FirebaseOptionsResponse>("FirebaseOptionsResponseWithWrongId",
            ArgsBuilder().int64(1).string("p").string("a").string("AIza-API-KEY"),
            { QStringLiteral("AIza-API-KEY") }),
        secretCase<FirebaseOptionsChangedEvent>("FirebaseOptionsChangedEventMissingKey",
            ArgsBuilder().string("p").int32(1).string("AIza-API-KEY"),
            { QStringLiteral("AIza-API-KEY") })),
    [](const testing::TestParamInfo<SecretCase>& info) { return info.param.name; });

// The password is left out altogether, not even its length is shown, while the token is reduced to
// its length: device-token has 12 characters. The whole text is compared, so a field added to
// toString makes this test fail until it is listed here.
TEST(LoginRequestTest, LogFormShowsNeitherPasswordNorToken)
{
    const LoginRequest request(3, QStringLiteral("alice"), QStringLiteral("s3cret!"),
        ClientType::iOS, QStringLiteral("device-token"), false);
    EXPECT_EQ(request.toString(),
        QStringLiteral(
            "LoginRequest[requestId()=3, m_userName=alice, m_clientType.name()=iOS, "
            "m_clientDeviceToken.size()=12, m_isClientSignedByProductionCertificate=false]"));
    // A default-constructed request prints only its null marker and no fields.
    EXPECT_EQ(LoginRequest().toString(), QStringLiteral("LoginRequest[Null]"));
    // Only the log form is reduced. The body still has six elements: request id, user name,
    // password, client type, token and the production flag. Decoding accepts three as well, but
    // writing is expected to give all six.
    EXPECT_EQ(request.toArgs().size(), 6);
}

// Covers a response built from an error instead of a status, and then the log text of a successful
// one.
TEST(LoginResponseTest, ErrorFormSendsNoErrorText)
{
    const LoginResponse response(5, ResponseError(QStringLiteral("Permission denied.")));
    // The error text appears nowhere in the expected body; the error is reduced to status 3, which
    // is UnknownError. The session id is empty, the user id 0 and the flag false. This 0 differs
    // from the -1 that decoding supplies when the user id element is missing.
    EXPECT_EQ(response.toArgs(),
        ArgList(ArgsBuilder().int32(5).int8(3).bytes(QByteArray()).int64(0).boolean(false)));
    // An error response is still a real message. Null is a separate state, so isNull cannot be
    // used to detect a failed login.
    EXPECT_FALSE(response.isNull());
    // The session id is printed only as its size, 32, whereas the user id and the cloud flag
    // appear in full.
    EXPECT_EQ(
        LoginResponse(3, LoginResponseStatus::Success, QByteArray(32, 'x'), 42, true).toString(),
        QStringLiteral("LoginResponse[m_requestId=3, ") + NoError
            + QStringLiteral(", m_status.name()=Success, m_userSessionId.size()=32, m_userId=42, "
                             "m_isCloudModeEnabled=true]"));
}

// Pins down the written bodies element by element: first responses built from an error, then
// ordinary and default-constructed messages. Decoders read elements by index, so a change in
// number, type or order here changes what the other side reads.
TEST(ErrorFormsTest, WriteTheirFixedBodies)
{
    const ResponseError error(QStringLiteral("x"));
    // The error text is dropped here as well; the body is only the request id and status 3.
    EXPECT_EQ(InitConnectionResponse(5, error).toArgs(), ArgList(ArgsBuilder().int32(5).int8(3)));
    // Unlike the login and init responses, this one carries the error itself, serialized into the
    // second element. The six elements after it are still written as zeros and empty values, which
    // makes eight in all, the same layout as the full successful body in the decoding cases.
    EXPECT_EQ(HandshakeResponse(5, error).toArgs(),
        ArgList(ArgsBuilder()
                    .int32(5)
                    .bytes(error.toByteArray())
                    .int16(0)
                    .int16(0)
                    .string("")
                    .uint16(0)
                    .bytes(QByteArray())
                    .int16List({})));
    // The error leaves no trace in this body: both timestamps are 0, and neither its code nor its
    // text is written.
    EXPECT_EQ(
        TcpPingResponse(5, error).toArgs(), ArgList(ArgsBuilder().int32(5).int64(0).int64(0)));
    // The key goes out in full on the wire; SecretMaskingTest covers keeping it out of the log.
    EXPECT_EQ(FirebaseOptionsResponse(
                  7, FirebaseOptions(QStringLiteral("p"), QStringLiteral("a"), QStringLiteral("k")))
                  .toArgs(),
        ArgList(ArgsBuilder().int32(7).string("p").string("a").string("k")));
    EXPECT_EQ(
        TransmitSvcVideoFrameResponse(3, 99).toArgs(), ArgList(ArgsBuilder().int32(3).int64(99)));
    // This response and the next consist of the request id alone, and the decoding cases read such
    // one-element bodies back without logging.
    EXPECT_EQ(TransmitVideoFrameResponse(3).toArgs(), ArgList(ArgsBuilder().int32(3)));
    EXPECT_EQ(TelemetrySnapshotsResponse(3).toArgs(), ArgList(ArgsBuilder().int32(3)));
    EXPECT_EQ(TelemetrySnapshotsRequest(3, 10).toArgs(), ArgList(ArgsBuilder().int32(3).int32(10)));
    EXPECT_EQ(SetTelemetryEventsEnabledRequest(5, true).toArgs(),
        ArgList(ArgsBuilder().int32(5).boolean(true)));
    // An empty map still writes its byte array element, so the body keeps two elements. Zero
    // records of nine bytes give zero bytes.
    EXPECT_EQ(PresenceStatusesResponse(8, {}).toArgs(), ArgList(ArgsBuilder().int32(8).bytes({})));
    // A default-constructed request can be serialized too: the request id is 0, while the room and
    // the publisher are -1 and not 0.
    EXPECT_EQ(KeyFrameForScreenSharingRequiredRequest().toArgs(),
        ArgList(ArgsBuilder().int32(0).int64(-1).int64(-1)));
    EXPECT_EQ(TransmitOpusFrameCommand().roomId(), -1);
    // QString() is a null string and the expected list is built from empty literals, so both must
    // come out alike in the body. All three elements are written even when nothing is set.
    EXPECT_EQ(
        FirebaseOptionsChangedEvent(FirebaseOptions(QString(), QString(), QString())).toArgs(),
        ArgList(ArgsBuilder().string("").string("").string("")));
}

// Compares toString with full literal texts. The labels follow each class and are not uniform:
// some print requestId() and others m_requestId, and id sets appear in braces in some classes and
// in square brackets in others. A new row therefore has to take its labels from the class itself
// and not from a neighbouring row.
TEST(SessionMessageLogFormTest, PrintsTheLabelsOfEachClass)
{
    // Both texts of a row are computed while this list is built, so the messages can be
    // temporaries. Sets and maps print in ascending order: { 7, 3 } prints as {3,7}, and presence
    // entries given as 10, 3 print as 3:Away, 10:Available. Payloads, tokens and keys appear as a
    // size, while session id hashes are printed in full as hex. Null messages here print just the
    // marker, except AcceptCallRequest, which adds its two ids as 0.
    const QList<std::pair<QString, QString>> cases = {
        { PresenceStatusChangedEvent(
              { { 10, PresenceStatus::Available }, { 3, PresenceStatus::Away } })
                .toString(),
            QStringLiteral(
                "PresenceStatusChangedEvent[m_presenceStatuses={3:Away, 10:Available}]") },
        { PresenceStatusChangedEvent().toString(),
            QStringLiteral("PresenceStatusChangedEvent[Null]") },
        { PresenceStatusesResponse(
              8, { { 4, PresenceStatus::Available }, { 7, PresenceStatus::Away } })
                .toString(),
            QStringLiteral("PresenceStatusesResponse[m_requestId=8, ") + NoError
                + QStringLiteral(", m_presenceStatuses={4:Available, 7:Away}]") },
        { PresenceStatusesRequest(8, FlatSet<long long>({ 7, 4 })).toString(),
            QStringLiteral("PresenceStatusesRequest[requestId()=8, m_userIds={4,7}]") },
        { SendNudgeRequest(11, 500, FlatSet<long long>({ 5, 3 })).toString(),
            QStringLiteral("SendNudgeRequest[requestId()=11, m_roomId=500, m_userIds={3,5}]") },
        { NudgeEvent().toString(), QStringLiteral("NudgeEvent[Null]") },
        { SendNudgeResponse(11, ResponseError(QStringLiteral("Access denied"))).toString(),
            QStringLiteral("SendNudgeResponse[m_requestId=11, m_error=ResponseError[m_errorCode=1, "
                           "m_errorText=Access denied]]") },
        { StartCallRequest().toString(), QStringLiteral("StartCallRequest[Null]") },
        { StartCallRequest(12, 500, FlatSet<long long>({ 7, 3 })).toString(),
            QStringLiteral(
                "StartCallRequest[requestId()=12, m_roomId=500, m_calleeUserIds={3,7}]") },
        { AcceptCallRequest().toString(),
            QStringLiteral("AcceptCallRequest[Null, m_roomId=0, m_callerUserId=0]") },
        { AcceptCallRequest(14, 500, 42).toString(),
            QStringLiteral("AcceptCallRequest[m_requestId=14, m_roomId=500, m_callerUserId=42]") },
        { EndCallRequest(13, 500, 42, CallEndReason::CallDeclined).toString(),
            QStringLiteral("EndCallRequest[m_requestId=13, m_roomId=500, m_callerUserId=42, "
                           "m_callEndReason.name()=CallDeclined]") },
        { CallEndedEvent(500, 7, CallEndReason::CalleeIsWrongError, 42).toString(),
            QStringLiteral("CallEndedEvent[m_roomId=500, m_callEnderUserId=7, "
                           "m_callEndReason.name()=CalleeIsWrongError, m_callerUserId=42]") },
        { CallAcceptedEvent(500, 7, 42).toString(),
            QStringLiteral(
                "CallAcceptedEvent[m_roomId=500, m_calleeUserId=7, m_callerUserId=42]") },
        { RemoteControlEnabledEvent(42, 500, FlatSet<long long>()).toString(),
            QStringLiteral("RemoteControlEnabledEvent[m_allowerUserId=42, m_roomId=500, "
                           "m_enabledUserIds=[]]") },
        { RemoteControlEnabledEvent().toString(),
            QStringLiteral("RemoteControlEnabledEvent[Null]") },
        { SetRemoteControlEnabledRequest(19, 500, FlatSet<long long>({ 5, 3, 5 })).toString(),
            QStringLiteral("SetRemoteControlEnabledRequest[requestId()=19, m_roomId=500, "
                           "m_enabledUserIds=[3,5]]") },
        { RemoteUserInputEvent(500, 7, 42, QByteArray("click")).toString(),
            QStringLiteral("RemoteUserInputEvent[m_roomId=500, m_masterUserId=7, m_slaveUserId=42, "
                           "m_eventData=QByteArray[size=5]]") },
        { RemoteUserInputEvent().toString(), QStringLiteral("RemoteUserInputEvent[Null]") },
        { SendScreenVideoFrameRequest(1, 8, QByteArray()).toString(),
            QStringLiteral("SendScreenVideoFrameRequest[requestId()=1, m_roomId=8, "
                           "m_screenVideoFrameData.length()=0]") },
        { ScreenVideoFrameEvent(8, 42, QByteArray("abc")).toString(),
            QStringLiteral("ScreenVideoFrameEvent[m_roomId=8, m_screenPublisherUserId=42, "
                           "m_screenVideoFrameData.length()=3]") },
        { KeyFrameForScreenSharingRequiredEvent(8).toString(),
            QStringLiteral("KeyFrameForScreenSharingRequiredEvent[m_roomId=8]") },
        { KeyFrameForScreenSharingRequiredRequest(2, 8, 42).toString(),
            QStringLiteral("KeyFrameForScreenSharingRequiredRequest[requestId()=2, m_roomId=8, "
                           "m_screenPublisherUserId=42]") },
        { NotifyScreenSharingFinishedCommand(8).toString(),
            QStringLiteral("NotifyScreenSharingFinishedCommand[m_roomId=8]") },
        { DeleteUserSessionRequest(1, QByteArray::fromHex("00112233445566778899aabbccddeeff"))
                .toString(),
            QStringLiteral("DeleteUserSessionRequest[requestId()=1, "
                           "userSessionIdHash=00112233445566778899aabbccddeeff]") },
        { UserSessionDeletedEvent(QByteArray::fromHex("00ff")).toString(),
            QStringLiteral("UserSessionDeletedEvent[m_userSessionIdHash=00ff]") },
        { UserSessionInfosRequest(6, 42).toString(),
            QStringLiteral("UserSessionInfosRequest[requestId()=6, m_userId=42]") },
        { UserSessionInfosRequest().toString(), QStringLiteral("UserSessionInfosRequest[Null]") },
        { UserSessionInfosResponse(
              6, ResponseError(), 42, UserSessionInfoList({ UserSessionInfo() }))
                .toString(),
            QStringLiteral("UserSessionInfosResponse[m_requestId=6, ") + NoError
                + QStringLiteral(", m_userId=42, m_userSessionInfos.size()=1]") },
        { InitConnectionRequest(2, QByteArray(32, 'k')).toString(),
            QStringLiteral("InitConnectionRequest[requestId()=2, m_userSessionId.size()=32]") },
        { InitConnectionResponse(2, InitConnectionResponse::StatusLoginRequired).toString(),
            QStringLiteral("InitConnectionResponse[m_requestId=2, ") + NoError
                + QStringLiteral(", m_status=1]") },
        { RenewWebApiAccessTokenRequest(5, 42, 1000).toString(),
            QStringLiteral("RenewWebApiAccessTokenRequest[requestId()=5, m_targetUserId=42, "
                           "m_expireUtcInMillis=1000]") },
        { RenewWebApiAccessTokenResponse(5, QByteArray(16, 't')).toString(),
            QStringLiteral("RenewWebApiAccessTokenResponse[m_requestId=5, ") + NoError
                + QStringLiteral(", m_webApiAccessToken.size()=16]") },
        { LogoutRequest(4).toString(), QStringLiteral("LogoutRequest[requestId()=4]") },
        { SetVoIPDeviceTokenRequest(17, QString(64, QLatin1Char('v'))).toString(),
            QStringLiteral(
                "SetVoIPDeviceTokenRequest[requestId()=17, m_voIPDeviceToken.size()=64]") },
        { SetClientDeviceTokenRequest(23, QStringLiteral("fcm")).toString(),
            QStringLiteral(
                "SetClientDeviceTokenRequest[requestId()=23, m_clientDeviceToken.size()=3]") },
        { SetPushNotificationEncryptionKeyRequest(21, QByteArray(32, 'k')).toString(),
            QStringLiteral("SetPushNotificationEncryptionKeyRequest[requestId()=21, "
                           "m_encryptionKey.size()=32]") },
        { SetTelemetryEventsEnabledRequest(5, true).toString(),
            QStringLiteral("SetTelemetryEventsEnabledRequest[m_isTelemetryEventsEnabled=true]") },
        { TelemetrySnapshotsRequest(3, 10).toString(),
            QStringLiteral("TelemetrySnapshotsRequest[requestId()=3, m_maxSnapshotsCount=10]") },
        { TcpPingRequest(27, 1000, 35).toString(),
            QStringLiteral("TcpPingRequest[requestId()=27, m_clientTimestampUtcInMillis=1000, "
                           "m_previousRoundTripTimeInMillis=35]") },
        { TcpPingResponse(27, 1000, 1020).toString(),
            QStringLiteral("TcpPingResponse[m_requestId=27, ") + NoError
                + QStringLiteral(
                    ", m_clientTimestampUtcInMillis=1000, m_serverTimestampUtcInMillis=1020]") },
        { PingTimesRequest(29, 16).toString(),
            QStringLiteral("PingTimesRequest[requestId()=29, m_maxPingTimesCount=16]") },
        { UdpPingRequest(30).toString(), QStringLiteral("UdpPingRequest[requestId()=30]") },
        { UdpPingResponse(30, ResponseError()).toString(),
            QStringLiteral("UdpPingResponse[m_requestId=30, ") + NoError + QStringLiteral("]") },
        { ServerCrashReportsRequest(32, 2).toString(),
            QStringLiteral("ServerCrashReportsRequest[requestId()=32, m_limit=2]") },
        { ServerCrashReportsResponse(
              32, { QString(500, QLatin1Char('a')), QString(500, QLatin1Char('b')) })
                .toString(),
            QStringLiteral("ServerCrashReportsResponse[m_requestId=32, ") + NoError
                + QStringLiteral(", error()=ResponseError[m_errorCode=0, m_errorText=], "
                                 "m_crashReports.size()=2]") },
        { ClearStorageCacheResponse(34, 9, 7).toString(),
            QStringLiteral("ClearStorageCacheResponse[m_requestId=34, ") + NoError
                + QStringLiteral(", m_ramUseInBytesBefore=9, m_ramUseInBytesAfter=7]") },
        { SimulateServerCrashRequest(36, SimulateServerCrashRequest::CrashInNewThread).toString(),
            QStringLiteral("SimulateServerCrashRequest[requestId()=36, m_crashThreadType=1]") },
        { ClearStorageCacheRequest(34).toString(),
            QStringLiteral("ClearStorageCacheRequest[requestId()=34]") },
        { CameraSnapshotBroadcast(42, QByteArray()).toString(),
            QStringLiteral(
                "CameraSnapshotBroadcast[m_userId=42, m_cameraSnapshotImageData.size()=0]") },
        { SvcVideoFrameEventConfirmationCommand(77, 1000).toString(),
            QStringLiteral("SvcVideoFrameEventConfirmationCommand[m_svcVideoFrameEventId=77, "
                           "m_clientUtcTimestampInMillis=1000]") },
        { TransmitSvcVideoFrameResponse(3, 99).toString(),
            QStringLiteral("TransmitSvcVideoFrameResponse[m_requestId=3, ") + NoError
                + QStringLiteral(", m_serverUtcTimestampInMillis=99]") },
        { TransmitVideoFrameResponse(3).toString(),
            QStringLiteral("TransmitVideoFrameResponse[m_requestId=3, ") + NoError
                + QStringLiteral("]") },
    };
    // EXPECT lets the loop run on, so one run lists each row that differs. Rows have no name of
    // their own; the class name at the start of the text identifies them.
    for (const auto& [actual, expected] : cases)
        EXPECT_EQ(actual, expected);
}

// The body has no separate flag for compression; the answer comes from the list of message types
// that the client sends.
TEST(HandshakeRequestTest, TellsWhetherTheClientAcceptsCompression)
{
    const HandshakeRequest withMark = HandshakeRequest::fromArgs(
        ArgsBuilder().int32(1).int32(21).string("h").uint16(1).int16List({ 3, 1, 3, 32512 }));
    // Decoding sorts the list and drops the second 3. list() is compared as a sequence, so the
    // ascending order is part of the check.
    EXPECT_EQ(
        withMark.networkMessageTypesSupportedByClient().list(), QList<short>({ 1, 3, 32512 }));
    // Once sorted and deduplicated, the two lists in this test differ only in 32512, so its
    // presence alone turns the answer from false to true.
    EXPECT_TRUE(withMark.isCompressionSupportedByClient());
    const HandshakeRequest withoutMark = HandshakeRequest::fromArgs(
        ArgsBuilder().int32(2).int32(21).string("h").uint16(1).int16List({ 1, 3 }));
    EXPECT_FALSE(withoutMark.isCompressionSupportedByClient());
    // With two elements there is no type list at all. It decodes to an empty set, so the answer is
    // simply false.
    EXPECT_FALSE(HandshakeRequest::fromArgs(ArgsBuilder().int32(2).int32(21))
                     .isCompressionSupportedByClient());
}

// A record is 12 bytes: the key as eight bytes, lowest first, then the two numbers of the score as
// two bytes each. There is no count or separator, so the reader has only the length to tell how
// many records there are.
TEST(PingScoresResponseTest, WritesTwelveBytesPerScoreInMultimapOrder)
{
    QMultiMap<qint64, PingScore> scores;
    scores.insert(5, PingScore(30, 4));
    // Key 5 gives 05 and seven times 00, then 30 gives 1e 00 and 4 gives 04 00.
    EXPECT_EQ(
        PingScoresResponse::toByteArray(scores), QByteArray::fromHex("05000000000000001e000400"));
    // No scores means no bytes, and on the next line no bytes read back as no scores, so an empty
    // payload is valid in both directions.
    EXPECT_TRUE(PingScoresResponse::toByteArray({}).isEmpty());
    EXPECT_TRUE(PingScoresResponse::fromByteArray(QByteArray()).isEmpty());

    // Keys ascending, whatever the order of insertion.
    QMultiMap<qint64, PingScore> twoKeys;
    twoKeys.insert(7, PingScore(1, 1));
    twoKeys.insert(3, PingScore(2, 2));
    // Key 7 was inserted first, yet the first eight bytes hold 3.
    EXPECT_EQ(
        PingScoresResponse::toByteArray(twoKeys).left(8), QByteArray::fromHex("0300000000000000"));

    // Under one key the latest insertion comes first, and reading inserts again, reversing.
    QMultiMap<qint64, PingScore> oneKey;
    // The two scores differ in their first number, so their places can be told apart in the bytes:
    // 10 is written as 0a 00 and 20 as 14 00.
    oneKey.insert(5, PingScore(10, 0)); // a
    oneKey.insert(5, PingScore(20, 0)); // b
    // Holds 24 bytes: the first record covers bytes 0 to 11 and the second 12 to 23. The first
    // number of a score follows the eight key bytes, so the checks look at offset 8 for the first
    // record and 12 + 8 = 20 for the second.
    const QByteArray written = PingScoresResponse::toByteArray(oneKey);
    EXPECT_EQ(written.mid(8, 2), QByteArray::fromHex("1400"));
    EXPECT_EQ(written.mid(20, 2), QByteArray::fromHex("0a00"));
    // Reading inserts 20 first and 10 second, so 10 is now the latest and is written first. A
    // round trip therefore changes the bytes when a key repeats, and a second one would bring the
    // first order back.
    const QByteArray rewritten
        = PingScoresResponse::toByteArray(PingScoresResponse::fromByteArray(written));
    EXPECT_EQ(rewritten.mid(8, 2), QByteArray::fromHex("0a00"));
    EXPECT_EQ(rewritten.mid(20, 2), QByteArray::fromHex("1400"));

    // 25 bytes: two records, the last byte ignored.
    EXPECT_EQ(PingScoresResponse::fromByteArray(written + QByteArray(1, '\x09')).size(), 2);
}

// Each score gets an entry labelled with its key, so key 5 is printed twice. The one inserted
// last, PingScore(20, 2), comes first, which is the same order as in the written bytes.
TEST(PingScoresResponseTest, LogsOneEntryPerSession)
{
    QMultiMap<qint64, PingScore> scores;
    scores.insert(5, PingScore(10, 1));
    scores.insert(5, PingScore(20, 2));
    const QString text = PingScoresResponse(1, scores).toString();
    EXPECT_EQ(text,
        QStringLiteral("PingScoresResponse[m_requestId=1, ") + NoError + QStringLiteral(", 5=")
            + PingScore(20, 2).toString() + QStringLiteral(", 5=") + PingScore(10, 1).toString()
            + QStringLiteral("]"));
}

// The same reversal as for ping scores, seen through whole messages. After the request id the body
// alternates between an int64 key and its list, and the key is repeated for each list instead of
// being written once for the group.
TEST(PingTimesResponseTest, ReadingReversesListsUnderOneKey)
{
    const PingTimesResponse decoded = PingTimesResponse::fromArgs(ArgsBuilder()
                                                                      .int32(1)
                                                                      .int64(5)
                                                                      .int16List({ 1 })
                                                                      .int64(5)
                                                                      .int16List({ 2 })
                                                                      .int64(5)
                                                                      .int16List({ 3 }));
    // The lists 1, 2 and 3 go in under key 5 in that order and come out as 3, 2, 1. A test that
    // compares a decoded response with its source must use distinct keys or expect this reversal.
    EXPECT_EQ(decoded.toArgs(),
        ArgList(ArgsBuilder()
                    .int32(1)
                    .int64(5)
                    .int16List({ 3 })
                    .int64(5)
                    .int16List({ 2 })
                    .int64(5)
                    .int16List({ 1 })));
}

// Ties the number sent in a login response to its name and its explanation. The numbers are part
// of the wire form, since int8(1) decodes to NoSuchUserError, so giving a status another number
// would change what the other side reads.
TEST(LoginResponseStatusTest, NamesAndTexts)
{
    // Ends the texts of 8 to 11 only; the directory server errors 5 and 6 do without it.
    const QString tail = QStringLiteral("\nContact your Administrator to resolve this issue");
    // There is no row for 7, which is not a known status and is checked separately at the end of
    // the test.
    const QList<std::tuple<int, QString, QString>> table = {
        { 0, QStringLiteral("Success"), QStringLiteral("Login successful") },
        { 1, QStringLiteral("NoSuchUserError"), QStringLiteral("No such user") },
        { 2, QStringLiteral("InvalidPasswordError"), QStringLiteral("Invalid password") },
        { 3, QStringLiteral("UnknownError"), QStringLiteral("Unknown error") },
        { 4, QStringLiteral("AccountIsNotActiveError"), QStringLiteral("Account is not active") },
        { 5, QStringLiteral("DirectoryServerInvalidCredentialsError"),
            QStringLiteral("Invalid User credentials (Directory server)") },
        { 6, QStringLiteral("DirectoryServerUnavailableError"),
            QStringLiteral("Directory server unavailable") },
        { 8, QStringLiteral("DirectoryServerMisconfigurationError"),
            QStringLiteral("Directory server is misconfigured") + tail },
        { 9, QStringLiteral("DirectoryServerDuplicateUsersError"),
            QStringLiteral("User have duplicates on Directory server") + tail },
        { 10, QStringLiteral("DirectoryServerUserSearchError"),
            QStringLiteral("User search on Directory server has failed") + tail },
        { 11, QStringLiteral("DirectoryServerUnsupportedUserNameError"),
            QStringLiteral("Unsupported format of User name") + tail },
    };
    // Serves both halves of the test: it must still be empty after the eleven known values, and
    // then hold one line for 7.
    test_support::LogCapture log;
    for (const auto& [value, name, text] : table) {
        const LoginResponseStatus status = LoginResponseStatus::fromInt(value);
        // Checks the way back as well, so a known number survives fromInt and value() unchanged.
        EXPECT_EQ(int(status.value()), value);
        EXPECT_EQ(status.name(), name);
        EXPECT_EQ(status.explanationText(), text);
    }
    // Must stay ahead of the fromInt(7) call, which logs and would leave the list non-empty.
    EXPECT_TRUE(log.texts().isEmpty());
    // An unknown number is not rejected but becomes UnknownError, whose own number is 3, so the
    // original 7 survives only in the log line.
    EXPECT_EQ(LoginResponseStatus::fromInt(7), LoginResponseStatus::UnknownError);
    EXPECT_EQ(log.criticalCount(QStringLiteral("Unexpected value: 7")), 1);
}

// Covers names, translated texts and unknown numbers. The display language is global state shared
// with other tests, so the order of saving, changing and restoring it matters.
TEST(CallEndReasonTest, NamesAndDisplayTexts)
{
    // The position in the list is the numeric value, so index 3 is CallDeclined. A name inserted
    // in the middle would shift the comparison for all those after it.
    const QStringList names = { QStringLiteral("Unknown"), QStringLiteral("DialingCanceled"),
        QStringLiteral("ResponseTimedOut"), QStringLiteral("CallDeclined"),
        QStringLiteral("CallCompleted"), QStringLiteral("CalleeIsBusy"),
        QStringLiteral("CalleeIsNotLoggedInError"), QStringLiteral("CalleeIsWrongError") };
    for (int value = 0; value < names.size(); ++value)
        EXPECT_EQ(CallEndReason::fromInt(value).name(), names.at(value));

    // For this reason and for Unknown, displayText gives the same string as the name, while
    // CallCompleted has a wording of its own.
    EXPECT_EQ(CallEndReason(CallEndReason::CalleeIsWrongError).displayText(),
        QStringLiteral("CalleeIsWrongError"));
    EXPECT_EQ(CallEndReason(CallEndReason::Unknown).displayText(), QStringLiteral("Unknown"));
    // Relies on the display language in force when the test starts giving the English text. A test
    // that changed the language and did not restore it would make this line fail.
    EXPECT_EQ(CallEndReason(CallEndReason::CallCompleted).displayText(),
        QStringLiteral("Remote party ended the call"));

    // Read from the current state and not assumed to be English, so the test leaves the language
    // as it found it.
    const Tr::LanguageId previous = Tr::displayLanguage();
    Tr::setDisplayLanguage(Tr::Hungarian);
    // EXPECT matters here: a failing ASSERT would return at once, skip the restore below and leave
    // later tests running in Hungarian.
    EXPECT_EQ(CallEndReason(CallEndReason::CallDeclined).displayText(),
        QStringLiteral("Hívás elutasítva"));
    Tr::setDisplayLanguage(Tr::French);
    // The text holds the typographic apostrophe U+2019; a plain one would not compare equal.
    EXPECT_EQ(CallEndReason(CallEndReason::CallCompleted).displayText(),
        QStringLiteral("Le correspondant a mis fin à l\u2019appel"));
    Tr::setDisplayLanguage(previous);

    test_support::LogCapture log;
    // The names list has eight entries, 0 to 7, so 8 is the first number past its end. It becomes
    // Unknown and logs once, as 9 and -3 do in the decoding cases.
    EXPECT_EQ(CallEndReason::fromInt(8), CallEndReason::Unknown);
    EXPECT_EQ(log.criticalCount(QStringLiteral("Unexpected value: 8")), 1);
}

// statusName returns the enumerator's own name for known values, prefix included, whereas the log
// text of the response prints the status as a number, such as m_status=1.
TEST(InitConnectionResponseTest, StatusNames)
{
    EXPECT_EQ(InitConnectionResponse::statusName(InitConnectionResponse::StatusIsLoggedIn),
        QStringLiteral("StatusIsLoggedIn"));
    EXPECT_EQ(InitConnectionResponse::statusName(InitConnectionResponse::StatusLoginRequired),
        QStringLiteral("StatusLoginRequired"));
    EXPECT_EQ(InitConnectionResponse::statusName(InitConnectionResponse::StatusUnknownError),
        QStringLiteral("StatusUnknownError"));
    // Starts after the three known names, so only the call below is counted.
    test_support::LogCapture log;
    // The cast makes a value that matches none of the names above, and statusName then returns the
    // number as text and logs it. Decoding behaves differently: a body with status 2 becomes
    // StatusUnknownError, and its log line speaks of statusValue.
    EXPECT_EQ(InitConnectionResponse::statusName(static_cast<InitConnectionResponse::Status>(2)),
        QStringLiteral("2"));
    EXPECT_EQ(log.criticalCount(QStringLiteral("Unexpected status: 2")), 1);
}
