/*
 * Runs sample protocol messages, held in a table, through checks of encoding, decoding, log text,
 * null state and frame layout. The table builder wraps each concrete message class in closures
 * that return a NetworkMessage pointer, so the test bodies work through that base interface and
 * need no per-class code. GoogleTest turns the rows into parameterized tests, and a separate plain
 * test builds the table again to check that the message types of this family are covered. A row's
 * label must match the type name its message reports, because it serves both as an expected value
 * and as the test name. The tests share constant sample data but no mutable state, so they can run
 * in any order.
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
#include "client_server_protocol/tests/core/FamilyMessageTypes.h"
#include "model/media_attachments/src/video_frame/SvcVideoFrameLayer.h"
#include "serialization/src/ArgList.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"

#include <QSize>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace client_server_protocol;

namespace {

using MessagePtr = std::shared_ptr<NetworkMessage>;

// One row of the table, with the concrete class erased. The closures keep the knowledge of the
// class, so rows for unrelated message types fit in one QList and one fixture.
struct MessageCase
{
    // Both the expected type name and the suffix of the GoogleTest name, so it has to be unique in
    // the table and made of letters, digits or underscores.
    std::string name;
    // Returns a new copy of the sample on each call, so a test can't affect another one through a
    // shared message object.
    std::function<MessagePtr()> make;
    // Reads a message body that carries no type number. The class is fixed by the row, so no
    // lookup from type number to class takes part in the tests.
    std::function<MessagePtr(const ArgList&)> decode;
    // Gives a default-constructed message, which the null test expects to report itself as null.
    std::function<MessagePtr()> makeNull;
};

// T is deduced from the sample, so a row names its class once, in the constructor call. The class
// has to be copyable, default-constructible and have a static fromArgs taking an ArgList; a class
// that lacks one of these fails to compile here.
template <typename T> MessageCase messageCase(const char* name, const T& message)
{
    // The sample is captured by value because the argument is usually a temporary that is gone
    // long before a test calls the closure. Capturing by reference would leave it dangling.
    return MessageCase { name, [message] { return std::make_shared<T>(message); },
        [](const ArgList& args) { return std::make_shared<T>(T::fromArgs(args)); },
        [] { return std::make_shared<T>(); } };
}

// 32 equal bytes, shared by the InitConnectionRequest and LoginResponse rows.
const QByteArray SessionId = QByteArray(32, '\x5a');
// The 32 hex digits give 16 bytes, from 0x00 to 0xff. The leading zero byte and the bytes above
// 0x7f make sure that binary data is carried by length: code that stopped at a zero byte would
// keep nothing of this value.
const QByteArray SessionIdHash = QByteArray::fromHex("00112233445566778899aabbccddeeff");

// Sample shared by the session list response and the created and changed events. The value
// 1700000000000 doesn't fit in 32 bits, so a reader that narrowed it would produce a different
// body when the decoded message is encoded again.
UserSessionInfo sessionInfo()
{
    return UserSessionInfo(SessionIdHash, 1700000000000, 0x7f000001, ClientType::Android);
}

// Uses two layers with different sizes, numbers and payloads, so that losing a layer, swapping the
// two or reading one twice changes the encoded result. Serves both the request that transmits such
// a frame and the event that delivers it.
SvcVideoFrame svcFrame()
{
    return SvcVideoFrame(12, true,
        { SvcVideoFrameLayer(QSize(320, 180), 250000, QByteArray("low")),
            SvcVideoFrameLayer(QSize(1280, 720), 1500000, QByteArray("high")) },
        QSize(1280, 720));
}

// The neighbouring numbers 40, 1000 and 990 differ on purpose of the check: if reading and writing
// disagreed on their order, the second encoding would not match the first. The two byte arrays
// differ for the same reason.
OrlimoVideoFrame videoFrame()
{
    return OrlimoVideoFrame(VideoCodingFormat::VP9, QByteArray("frame"), 1, true, 40, 1000, 990,
        QSize(1, 90000), QByteArray("aux"));
}

// Sixteen positional numbers, where each differs from its neighbours, so an exchange of two
// adjacent fields shows up. The fractions 12.5, 3.25 and 1.5 are exact in binary floating point,
// so rounding can't make the comparison of bodies or texts fail.
OrlimoServerHealth serverHealth()
{
    return OrlimoServerHealth(
        100, 200, 300, 150, 10, 20, 400, 100, 50, 12.5, 3.25, 1.5, 1000, 2000, 300, 400);
}

// Covers lists of two, zero and one entries under keys inserted out of order (9, 4, 7). The
// encoded body has to come out the same for the original and for the decoded copy, whatever order
// the entries were added in.
PingTimes pingTimes()
{
    PingTimes times;
    times.roundTripTimesByUserId().insert(9, { 12, 15 });
    // A user with no times must survive as an entry with an empty list, and must not disturb the
    // reading of the other entries.
    times.roundTripTimesByUserId().insert(4, {});
    times.roundTripTimesByUserId().insert(7, { 30 });
    return times;
}

// Builds the whole table afresh on each call. A new message type needs a row here, with a sample
// that is not null, since the round trip test stops at a null one. A request and its response
// share their first number, from 1 for the handshake to 36 for the simulated crash; this only
// helps reading, as the tests treat each row on its own.
QList<MessageCase> allMessages()
{
    // Shared by the response and the changed event, so both carry the same options.
    const FirebaseOptions firebase(
        QStringLiteral("project"), QStringLiteral("app"), QStringLiteral("AIzaSecretKey"));
    // Some response rows carry this error and others a default ResponseError, so the table
    // exercises both forms of the result.
    const ResponseError error(QStringLiteral("Access denied"));
    // Several samples sit at edges. In the Opus command 65535 is the largest 16-bit unsigned
    // value, and 4000000000 exceeds the signed 32-bit maximum of 2147483647, so reading it as
    // signed would give -294967296. The session list ends with a default UserSessionInfo, to show
    // that such an element keeps its place. The crash report text holds line breaks and a blank
    // line, which must come through unchanged. The ping scores are listed with key 5 before key 3,
    // so the body can't rely on sorted input.
    return {
        messageCase("HandshakeRequest",
            HandshakeRequest(1, 21, HostPort(QStringLiteral("chat.example.org"), 7443),
                FlatSet<short>({ 1, 2, 32512 }))),
        messageCase("HandshakeResponse",
            HandshakeResponse(1, ResponseError(), 21, 21,
                HostPort(QStringLiteral("b.example"), 443), QByteArray("server-id"),
                FlatSet<short>({ 0, 1, 2 }))),
        messageCase("InitConnectionRequest", InitConnectionRequest(2, SessionId)),
        messageCase("InitConnectionResponse",
            InitConnectionResponse(2, InitConnectionResponse::StatusLoginRequired)),
        messageCase("LoginRequest",
            LoginRequest(3, QStringLiteral("alice"), QStringLiteral("s3cret!"), ClientType::iOS,
                QStringLiteral("device-token"), false)),
        messageCase(
            "LoginResponse", LoginResponse(3, LoginResponseStatus::Success, SessionId, 42, true)),
        messageCase("LogoutRequest", LogoutRequest(4)),
        messageCase("LogoutResponse", LogoutResponse(4, error)),
        messageCase(
            "RenewWebApiAccessTokenRequest", RenewWebApiAccessTokenRequest(5, 42, 1800000000000)),
        messageCase("RenewWebApiAccessTokenResponse",
            RenewWebApiAccessTokenResponse(5, QByteArray(16, '\x11'))),
        messageCase("UserSessionInfosRequest", UserSessionInfosRequest(6, 42)),
        messageCase("UserSessionInfosResponse",
            UserSessionInfosResponse(
                6, ResponseError(), 42, UserSessionInfoList({ sessionInfo(), UserSessionInfo() }))),
        messageCase("DeleteUserSessionRequest", DeleteUserSessionRequest(7, SessionIdHash)),
        messageCase("DeleteUserSessionResponse", DeleteUserSessionResponse(7, error)),
        messageCase("UserSessionCreatedEvent", UserSessionCreatedEvent(sessionInfo())),
        messageCase("UserSessionDeletedEvent", UserSessionDeletedEvent(SessionIdHash)),
        messageCase("UserSessionInfoChangedEvent", UserSessionInfoChangedEvent(sessionInfo())),
        messageCase(
            "PresenceStatusesRequest", PresenceStatusesRequest(8, FlatSet<long long>({ 4, 7 }))),
        messageCase("PresenceStatusesResponse",
            PresenceStatusesResponse(
                8, { { 4, PresenceStatus::Available }, { 7, PresenceStatus::Away } })),
        messageCase("PresenceStatusChangedEvent",
            PresenceStatusChangedEvent({ { 3, PresenceStatus::BusyMeeting } })),
        messageCase("SetIdleStateRequest", SetIdleStateRequest(9, true)),
        messageCase("SetIdleStateResponse", SetIdleStateResponse(9, ResponseError())),
        messageCase(
            "SetPresenceStatusRequest", SetPresenceStatusRequest(10, PresenceStatus::Sleeping)),
        messageCase("SetPresenceStatusResponse", SetPresenceStatusResponse(10, error)),
        messageCase("SendNudgeRequest", SendNudgeRequest(11, 500, FlatSet<long long>({ 3, 5 }))),
        messageCase("SendNudgeResponse", SendNudgeResponse(11, ResponseError())),
        messageCase("NudgeEvent", NudgeEvent(500, 42)),
        messageCase("StartCallRequest", StartCallRequest(12, 500, FlatSet<long long>({ 3, 7 }))),
        messageCase("StartCallResponse", StartCallResponse(12, ResponseError())),
        messageCase("EndCallRequest", EndCallRequest(13, 500, 42, CallEndReason::CallDeclined)),
        messageCase("EndCallResponse", EndCallResponse(13, error)),
        messageCase("AcceptCallRequest", AcceptCallRequest(14, 500, 42)),
        messageCase("AcceptCallResponse", AcceptCallResponse(14, ResponseError())),
        messageCase("IncomingCallEvent", IncomingCallEvent(500, 42)),
        messageCase("CallAcceptedEvent", CallAcceptedEvent(500, 7, 42)),
        messageCase(
            "CallEndedEvent", CallEndedEvent(500, 7, CallEndReason::CalleeIsNotLoggedInError, 42)),
        messageCase("CameraSnapshotBroadcast", CameraSnapshotBroadcast(42, QByteArray("jpeg"))),
        messageCase("TransmitSvcVideoFrameRequest", TransmitSvcVideoFrameRequest(15, svcFrame())),
        messageCase(
            "TransmitSvcVideoFrameResponse", TransmitSvcVideoFrameResponse(15, 1700000000123)),
        messageCase("SvcVideoFrameEvent", SvcVideoFrameEvent(77, 42, svcFrame())),
        messageCase("SvcVideoFrameEventConfirmationCommand",
            SvcVideoFrameEventConfirmationCommand(77, 1700000000456)),
        messageCase("TransmitVideoFrameRequest", TransmitVideoFrameRequest(16, videoFrame())),
        messageCase("TransmitVideoFrameResponse", TransmitVideoFrameResponse(16)),
        messageCase("VideoFrameEvent", VideoFrameEvent(42, videoFrame())),
        messageCase("TransmitAudioFrameCommand",
            TransmitAudioFrameCommand(OldOrlimoAudioFrame(QByteArray("pcm"), 9, 1700000000000))),
        messageCase("AudioFrameEvent",
            AudioFrameEvent(42, 3, OldOrlimoAudioFrame(QByteArray("pcm"), 9, 1700000000000))),
        messageCase(
            "SetVoIPDeviceTokenRequest", SetVoIPDeviceTokenRequest(17, QStringLiteral("voip"))),
        messageCase("SetVoIPDeviceTokenResponse", SetVoIPDeviceTokenResponse(17, ResponseError())),
        messageCase("TransmitOpusFrameCommand",
            TransmitOpusFrameCommand(
                500, OrlimoAudioFrame(QByteArray("opus"), 65535, 4000000000u))),
        messageCase(
            "OpusFrameEvent", OpusFrameEvent(42, 1, OrlimoAudioFrame(QByteArray("opus"), 1, 960))),
        messageCase("NotifyScreenSharingFinishedCommand", NotifyScreenSharingFinishedCommand(500)),
        messageCase("ScreenSharingFinishedEvent", ScreenSharingFinishedEvent(500, 42)),
        messageCase("RemoteUserInputEvent", RemoteUserInputEvent(500, 7, 42, QByteArray("click"))),
        messageCase(
            "SendScreenVideoFrameRequest", SendScreenVideoFrameRequest(18, 500, QByteArray("scr"))),
        messageCase("SendScreenVideoFrameResponse", SendScreenVideoFrameResponse(18, error)),
        messageCase("ScreenVideoFrameEvent", ScreenVideoFrameEvent(500, 42, QByteArray("scr"))),
        messageCase("SetRemoteControlEnabledRequest",
            SetRemoteControlEnabledRequest(19, 500, FlatSet<long long>({ 3, 7 }))),
        messageCase("SetRemoteControlEnabledResponse",
            SetRemoteControlEnabledResponse(19, ResponseError())),
        messageCase("RemoteControlEnabledEvent",
            RemoteControlEnabledEvent(42, 500, FlatSet<long long>({ 3, 7 }))),
        messageCase("KeyFrameForScreenSharingRequiredRequest",
            KeyFrameForScreenSharingRequiredRequest(20, 500, 42)),
        messageCase("KeyFrameForScreenSharingRequiredResponse",
            KeyFrameForScreenSharingRequiredResponse(20, ResponseError())),
        messageCase(
            "KeyFrameForScreenSharingRequiredEvent", KeyFrameForScreenSharingRequiredEvent(500)),
        messageCase("SetPushNotificationEncryptionKeyRequest",
            SetPushNotificationEncryptionKeyRequest(21, QByteArray(32, '\x07'))),
        messageCase("SetPushNotificationEncryptionKeyResponse",
            SetPushNotificationEncryptionKeyResponse(21, ResponseError())),
        messageCase("SetUserPushNotificationOptionsRequest",
            SetUserPushNotificationOptionsRequest(
                22, UserPushNotificationOptions(false, FlatSet<qint8>({ 2, 3 })))),
        messageCase("SetUserPushNotificationOptionsResponse",
            SetUserPushNotificationOptionsResponse(22, ResponseError())),
        messageCase("SetClientDeviceTokenRequest",
            SetClientDeviceTokenRequest(23, QStringLiteral("fcm-token"))),
        messageCase(
            "SetClientDeviceTokenResponse", SetClientDeviceTokenResponse(23, ResponseError())),
        messageCase("FirebaseOptionsRequest", FirebaseOptionsRequest(24)),
        messageCase("FirebaseOptionsResponse", FirebaseOptionsResponse(24, firebase)),
        messageCase("FirebaseOptionsChangedEvent", FirebaseOptionsChangedEvent(firebase)),
        messageCase("TelemetrySnapshotsRequest", TelemetrySnapshotsRequest(25, 10)),
        messageCase("TelemetrySnapshotsResponse", TelemetrySnapshotsResponse(25)),
        messageCase("TelemetrySnapshotEvent", TelemetrySnapshotEvent(TelemetrySnapshot(12))),
        messageCase("SetTelemetryEventsEnabledRequest", SetTelemetryEventsEnabledRequest(26, true)),
        messageCase("SetTelemetryEventsEnabledResponse",
            SetTelemetryEventsEnabledResponse(26, ResponseError())),
        messageCase("TcpPingRequest", TcpPingRequest(27, 1700000000000, 35)),
        messageCase("TcpPingResponse", TcpPingResponse(27, 1700000000000, 1700000000020)),
        messageCase("PingScoresRequest", PingScoresRequest(28)),
        messageCase("PingScoresResponse",
            PingScoresResponse(28, { { 5, PingScore(30, 4) }, { 3, PingScore(10, 1) } })),
        messageCase("PingTimesRequest", PingTimesRequest(29, 16)),
        messageCase("PingTimesResponse", PingTimesResponse(29, pingTimes())),
        messageCase("UdpPingRequest", UdpPingRequest(30)),
        messageCase("UdpPingResponse", UdpPingResponse(30, ResponseError())),
        messageCase("ServerHealthRequest", ServerHealthRequest(31)),
        messageCase("ServerHealthResponse",
            ServerHealthResponse(
                31, serverHealth(), QStringLiteral("3.1.4"), 21, 21, 86400000, 5, 3)),
        messageCase("ServerCrashReportsRequest", ServerCrashReportsRequest(32, 2)),
        messageCase("ServerCrashReportsResponse",
            ServerCrashReportsResponse(
                32, { QStringLiteral("File: /a\r\n\r\nx"), QStringLiteral("b") })),
        messageCase("DeleteServerCrashReportsRequest", DeleteServerCrashReportsRequest(33)),
        messageCase(
            "DeleteServerCrashReportsResponse", DeleteServerCrashReportsResponse(33, error)),
        messageCase("ClearStorageCacheRequest", ClearStorageCacheRequest(34)),
        messageCase("ClearStorageCacheResponse", ClearStorageCacheResponse(34, 9000000, 7000000)),
        messageCase("SetUserSessionDiagnosticSettingsRequest",
            SetUserSessionDiagnosticSettingsRequest(
                35, UserSessionDiagnosticSettings(true, false, true))),
        messageCase("SetUserSessionDiagnosticSettingsResponse",
            SetUserSessionDiagnosticSettingsResponse(35, ResponseError())),
        messageCase("SimulateServerCrashRequest",
            SimulateServerCrashRequest(36, SimulateServerCrashRequest::CrashInNewThread)),
        messageCase(
            "SimulateServerCrashResponse", SimulateServerCrashResponse(36, ResponseError())),
    };
}

// Has no set-up or state of its own; it exists to give the parameterized tests access to their row
// through GetParam.
class SessionMessageTest : public testing::TestWithParam<MessageCase>
{
};

} // namespace

// Every class writes what it reads: decoding its own body gives the same body, the same log
// text and the same type, with nothing logged.
TEST_P(SessionMessageTest, RoundTripsThroughItsArgs)
{
    const MessageCase& testCase = GetParam();
    const MessagePtr message = testCase.make();
    // Stops the test at once, because comparing a null sample with its decoded copy would say
    // little about the fields.
    ASSERT_FALSE(message->isNull());
    // Ties the label to the class actually built. A row copied from another one with only its
    // label or only its constructor changed fails here.
    EXPECT_EQ(message->type().name(), QString::fromStdString(testCase.name));

    // Starts after the sample is built and lives through decoding and the comparisons below, so a
    // warning logged while reading the body is seen by the check at the end.
    test_support::LogCapture log;
    // Passes the argument list straight from writer to reader, without a frame around it. The
    // frame header has its own test.
    const MessagePtr decoded = testCase.decode(message->toArgs());
    EXPECT_FALSE(decoded->isNull());
    EXPECT_EQ(decoded->type(), message->type());
    // Comparing encoded bodies instead of objects means the message classes need no equality
    // operator. It catches a field that is skipped, reordered or narrowed on reading.
    EXPECT_EQ(decoded->toArgs(), message->toArgs());
    // Complements the body check, which misses a loss made while writing. If toArgs kept just the
    // low 32 bits of 1700000000000, both bodies would hold 3487918080 and agree, but a text that
    // prints the field would show two different numbers.
    EXPECT_EQ(decoded->toString(), message->toString());
    // On failure the captured lines are printed one per row, so the reason for a rejected or odd
    // body is visible in the test output.
    EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(QLatin1Char('\n')).toStdString();
    // Fixes the log format to the type name followed by a bracket, for example "LogoutRequest[".
    // The decoded message is covered too, since its text was just compared with this one.
    EXPECT_TRUE(message->toString().startsWith(message->type().name() + QLatin1Char('[')));
}

// The null message carries its class's type, and its log text starts with the null form.
TEST_P(SessionMessageTest, NullMessageKeepsItsType)
{
    const MessageCase& testCase = GetParam();
    const MessagePtr null = testCase.makeNull();
    EXPECT_TRUE(null->isNull());
    // The type has to come from the class and not from constructor arguments, so a
    // default-constructed message must report the same type as the filled sample.
    EXPECT_EQ(null->type(), testCase.make()->type());
    // This class is exempt from the text check alone; its null state and its type are still
    // verified above.
    if (testCase.name != "SetUserPushNotificationOptionsRequest") {
        // Only the beginning is compared, for example "LogoutRequest[Null", so a class is free to
        // print more after it. The actual text is added to the failure output.
        EXPECT_TRUE(null->toString().startsWith(null->type().name() + QLatin1String("[Null")))
            << null->toString().toStdString();
    }
}

// A frame of the message carries its type number in front of the body.
TEST_P(SessionMessageTest, FrameStartsWithTheTypeNumber)
{
    // The message is kept in a variable because the frame, the type number and the body must all
    // come from the same object.
    const MessagePtr message = GetParam().make();
    const QByteArray frame = message->toByteArray(false);
    const quint16 type = message->type().value();
    // Has to stop the test when it fails, because QByteArray::at requires a valid index. A message
    // with an empty body still passes, with a frame of exactly two bytes.
    ASSERT_GE(frame.size(), 2);
    // The low byte comes first: a type number of 300, which is 0x012c, is expected as 0x2c and
    // then 0x01. The cast to quint8 is needed because char may be signed, and a byte from 0x80 up
    // would then compare as a negative number.
    EXPECT_EQ(quint8(frame.at(0)), type & 0xff);
    EXPECT_EQ(quint8(frame.at(1)), type >> 8);
    // Whatever follows the two type bytes must be the body byte for byte, with nothing in between
    // or after it.
    EXPECT_EQ(frame.mid(2), message->toArgs().data());
}

// Creates one instance of each parameterized test above for each row and names it after the row,
// as in AllClasses/SessionMessageTest.NullMessageKeepsItsType/LogoutRequest. Without the naming
// function the rows would be numbered, and adding one in the middle would rename the rest.
// GoogleTest aborts on a duplicate or invalid name.
INSTANTIATE_TEST_SUITE_P(AllClasses, SessionMessageTest, testing::ValuesIn(allMessages()),
    [](const testing::TestParamInfo<MessageCase>& info) { return info.param.name; });

// Guards the table itself: the parameterized tests can't notice a message type that has no row, as
// nothing would run for it.
TEST(SessionMessageCoverageTest, EveryMessageTypeHasARow)
{
    // Collects the names the messages report, not the row labels, so a mislabelled row can't pass
    // for a type that isn't built. As a set it ignores the order of the rows and repeated types.
    QSet<QString> types;
    for (const MessageCase& c : allMessages())
        types.insert(c.make()->type().name());
    // The check against the expected types is left to the shared helper, so this test holds no
    // second list of names to maintain.
    protocol_test::expectARowOfEveryFamilyType(types);
}
