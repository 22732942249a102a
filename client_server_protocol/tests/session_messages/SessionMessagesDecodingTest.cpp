/*
 * Checks how session messages are decoded from argument lists that are short, mistyped, out of
 * range or otherwise unusual. Each case pairs an argument list with the message it should decode
 * to, kept as its toString text, and with the log line that decoding should leave. The table is
 * built before any test body runs, and the message class of each case is wrapped in a function
 * object so that different classes fit in one list. One parameterized body then captures the log,
 * decodes, and compares first the text and then the log.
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
#include "serialization/src/ArgList.h"
#include "test_support/src/ArgsBuilder.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"

#include <gtest/gtest.h>

#include <functional>

using namespace client_server_protocol;
using test_support::ArgsBuilder;

namespace {

// One row of the table. No member type depends on the message class, so a single fixture and a
// single test body serve all the classes; the class survives only inside decodedText.
struct DecodeCase
{
    // Becomes the last part of the test's name, so GoogleTest needs it to be unique in the table
    // and made of ASCII letters, digits and underscores. A space or a repeated name stops the test
    // program at start-up.
    std::string name;
    // Held by value, because the builder chain that produced it is a temporary and is gone once
    // the case has been built.
    ArgList args;
    // Decodes args with the class chosen in decodeCase and returns the toString text. It is called
    // in the test body and not earlier, so whatever decoding logs falls inside the log capture.
    std::function<QString(const ArgList&)> decodedText;
    // Two messages count as equal when their texts match, so only what toString prints takes part
    // in the comparison. A value printed as a size is compared by size, and a value left out of
    // the text is not compared.
    QString expectedText;
    // Empty: nothing may be logged. Otherwise exactly one critical line holds this fragment.
    QString expectedLog;
};

// Hides the class T behind one function type. T must offer a static fromArgs that accepts an
// ArgList and returns an object with toString; a class lacking either fails to compile here.
template <typename T> std::function<QString(const ArgList&)> decodedTextOf()
{
    return [](const ArgList& args) { return T::fromArgs(args).toString(); };
}

// T is deduced from expected, so the object given as the expected result also selects the fromArgs
// under test: passing a PresenceStatusesRequest decodes with PresenceStatusesRequest::fromArgs.
// Leaving out expectedLog gives an empty string, which demands a silent decode.
template <typename T>
DecodeCase decodeCase(
    const char* name, const ArgList& args, const T& expected, const char* expectedLog = "")
{
    // expected.toString() runs now, while the table is being built, whereas the decoder is only
    // stored. Anything logged while expected objects are made or printed comes before the capture
    // in the test body and does not count for the case.
    return DecodeCase { name, args, decodedTextOf<T>(), expected.toString(),
        QString::fromUtf8(expectedLog) };
}

// Builds one nine-byte presence entry: the user id as eight bytes, lowest first, then one status
// byte. For userId 5 and status 4 the bytes are 05, seven times 00, then 04. Two records and two
// more bytes make 20 bytes, of which PresenceStatusesResponse is expected to use 2 * 9 = 18 and
// drop the rest; a single byte yields no entry at all.
QByteArray presenceRecord(qint64 userId, qint8 status)
{
    QByteArray bytes;
    // Shifting by 0, 8 and so on up to 56 bits and masking picks the bytes from low to high
    // whatever the byte order of the machine, so the records are the same on each platform.
    for (int i = 0; i < 8; ++i)
        bytes.append(char((userId >> (8 * i)) & 0xff));
    // The status is a raw number and not an enum value, which lets a case send one the decoder
    // does not know: 4 is expected to become Undefined with a critical log line, while 2 and 3
    // read as Available and Away.
    bytes.append(char(status));
    return bytes;
}

// Serializes a health record as an argument list of its own and returns the raw bytes, which the
// cases embed as one byte array element of the outer message. The order here is the wire order:
// eight int64, three doubles, four int32, one int64. It must stay in step with the health object
// in decodeCases, which is the expected result for the same bytes.
QByteArray serverHealthBytes()
{
    ArgsBuilder health;
    // Writes 1 to 8. Each number differs from the others of its type in this record, so a mix-up
    // of two fields changes their values.
    for (int i = 0; i < 8; ++i)
        health.int64(i + 1);
    ArgList list = health;
    list.appendDouble(1.0);
    list.appendDouble(2.0);
    list.appendDouble(3.0);
    for (int i = 0; i < 4; ++i)
        list.appendInt32(10 + i);
    // Last on the wire but fourth in the constructor call of the expected object, where 77 stands
    // between 3 and 4.
    list.appendInt64(77);
    return list.data();
}

// Builds the ping times that a response is expected to hold. The pairs are inserted in list order,
// which counts when a user id repeats: PingTimesResponseTest expects lists under one key to come
// out in reverse. A pair with an empty list is inserted as well, which the case of a trailing key
// without its list relies on.
PingTimes pingTimesOf(const QList<std::pair<qint64, QList<qint16>>>& insertions)
{
    PingTimes times;
    for (const auto& [userId, roundTripTimes] : insertions)
        times.roundTripTimesByUserId().insert(userId, roundTripTimes);
    return times;
}

// Three outcomes recur in the table. A missing optional tail is filled with defaults and nothing
// is logged: a LoginResponse of three elements gets user id -1 and false. An unknown enum number
// usually keeps the message, replaces the value with a fallback and logs the number: login status
// 12 becomes UnknownError. A missing or mistyped required element discards the whole message, so
// the expected object is a default-constructed one, and a critical line is logged.
QList<DecodeCase> decodeCases()
{
    const QByteArray hash16 = QByteArray::fromHex("00112233445566778899aabbccddeeff");
    // Expected result for the bytes of serverHealthBytes. The response around it ends in three
    // values that stay 0 when the body has five elements, and also when it has six, where the lone
    // 99 is ignored. With eight elements they are read, and an int64 in the eighth place rejects
    // the whole message.
    const OrlimoServerHealth health(1, 2, 3, 77, 4, 5, 6, 7, 8, 1.0, 2.0, 3.0, 10, 11, 12, 13);
    // Some classes are more lenient than the usual pattern. PingTimesResponse reads a string key
    // as 0, ClearStorageCacheRequest reads a string id as 0, and SimulateServerCrashRequest takes
    // a mistyped type as CrashInCurrentThread but keeps an int8 of 2 unchanged, all without
    // logging. LoginRequest ignores a lone fourth element, yet rejects a list of five whose token
    // is not a string. Lists that decode into a FlatSet are sorted and lose duplicates, so { 9, 2,
    // 9 } becomes { 2, 9 }.
    return {
        decodeCase("HandshakeRequestOfTwoElements", ArgsBuilder().int32(1).int32(21),
            HandshakeRequest(1, 21, HostPort(QString(), 0), FlatSet<short>())),
        decodeCase("HandshakeRequestWithHostButNoPort",
            ArgsBuilder().int32(1).int32(21).string("h"), HandshakeRequest(),
            "\"Cannot read quint16 by index 3\""),
        decodeCase("HandshakeRequestSortsTypes",
            ArgsBuilder().int32(1).int32(21).string("h").uint16(1).int16List({ 3, 1, 3, 32512 }),
            HandshakeRequest(
                1, 21, HostPort(QStringLiteral("h"), 1), FlatSet<short>({ 1, 3, 32512 }))),
        decodeCase("HandshakeResponseBlankRedirectHost",
            ArgsBuilder()
                .int32(1)
                .bytes({})
                .int16(21)
                .int16(21)
                .string("  ")
                .uint16(443)
                .bytes("id")
                .int16List({}),
            HandshakeResponse(1, ResponseError(), 21, 21, HostPort(), "id", FlatSet<short>())),
        decodeCase("HandshakeResponseRedirectPortZero",
            ArgsBuilder().int32(1).bytes({}).int16(21).int16(21).string("host").uint16(0),
            HandshakeResponse(1, ResponseError(), 21, 21, HostPort(), {}, FlatSet<short>())),
        decodeCase("HandshakeResponseMissingPort",
            ArgsBuilder().int32(1).bytes({}).int16(21).int16(21).string("host"),
            HandshakeResponse(), "Wrong args:"),
        decodeCase("InitConnectionResponseStatusTwo", ArgsBuilder().int32(4).int8(2),
            InitConnectionResponse(4, InitConnectionResponse::StatusUnknownError),
            "Unexpected statusValue: 2"),
        decodeCase("InitConnectionResponseStatusNine", ArgsBuilder().int32(4).int8(9),
            InitConnectionResponse(4, InitConnectionResponse::StatusUnknownError),
            "Unexpected statusValue: 9"),
        decodeCase("InitConnectionRequestWithoutId", ArgsBuilder().int32(4),
            InitConnectionRequest(), "Wrong args:"),
        decodeCase("LoginRequestOfThreeElements", ArgsBuilder().int32(1).string("bob").string("pw"),
            LoginRequest(1, QStringLiteral("bob"), QStringLiteral("pw"), ClientType::Unknown,
                QString(), true)),
        decodeCase("LoginRequestIgnoresALoneFourthElement",
            ArgsBuilder().int32(1).string("bob").string("pw").string("not a type"),
            LoginRequest(1, QStringLiteral("bob"), QStringLiteral("pw"), ClientType::Unknown,
                QString(), true)),
        decodeCase("LoginRequestOfFiveWithoutTokenString",
            ArgsBuilder().int32(1).string("bob").string("pw").int8(4).int32(0), LoginRequest(),
            "Wrong args:"),
        decodeCase("LoginRequestUnknownClientType",
            ArgsBuilder().int32(1).string("bob").string("pw").int8(9).string("tok").boolean(false),
            LoginRequest(1, QStringLiteral("bob"), QStringLiteral("pw"), ClientType::Unknown,
                QStringLiteral("tok"), false),
            "Unexpected intValue: 9"),
        decodeCase("LoginRequestWrongProductionFlag",
            ArgsBuilder().int32(1).string("bob").string("pw").int8(4).string("tok").int8(1),
            LoginRequest(), "Wrong args:"),
        decodeCase("LoginResponseOfThreeElements", ArgsBuilder().int32(2).int8(1).bytes({}),
            LoginResponse(2, LoginResponseStatus::NoSuchUserError, {}, -1, false)),
        decodeCase("LoginResponseOfFourElements",
            ArgsBuilder().int32(2).int8(0).bytes("id").int64(42),
            LoginResponse(2, LoginResponseStatus::Success, "id", 42, false)),
        decodeCase("LoginResponseStatusTwelve", ArgsBuilder().int32(2).int8(12).bytes({}),
            LoginResponse(2, LoginResponseStatus::UnknownError, {}, -1, false),
            "Unexpected value: 12"),
        decodeCase("LoginResponseStatusMinusOne", ArgsBuilder().int32(2).int8(-1).bytes({}),
            LoginResponse(2, LoginResponseStatus::UnknownError, {}, -1, false),
            "Unexpected value: -1"),
        decodeCase("RenewWebApiAccessTokenRequestWrongType",
            ArgsBuilder().int32(2).int64(4).int32(5), RenewWebApiAccessTokenRequest(),
            "Wrong args:"),
        decodeCase("UserSessionInfosResponseInvalidList",
            ArgsBuilder().int32(1).bytes({}).int64(4).bytes("\x06\x01"), UserSessionInfosResponse(),
            "Wrong args:"),
        decodeCase("UserSessionInfosResponseEmptyList",
            ArgsBuilder().int32(1).bytes({}).int64(4).bytes({}),
            UserSessionInfosResponse(1, ResponseError(), 4, UserSessionInfoList())),
        decodeCase("DeleteUserSessionRequestWithoutHash", ArgsBuilder().int32(1),
            DeleteUserSessionRequest(), "\"Cannot read QByteArray by index 1\""),
        decodeCase("DeleteUserSessionRequestShortHash", ArgsBuilder().int32(1).bytes("\x01\x02"),
            DeleteUserSessionRequest(1, "\x01\x02")),
        decodeCase("UserSessionDeletedEventWrongType", ArgsBuilder().string("x"),
            UserSessionDeletedEvent(), "Wrong args:"),
        decodeCase("PresenceStatusesRequestOfOneElement", ArgsBuilder().int32(3),
            PresenceStatusesRequest(3, FlatSet<long long>())),
        decodeCase("PresenceStatusesRequestSortsIds", ArgsBuilder().int32(3).int64List({ 9, 2, 9 }),
            PresenceStatusesRequest(3, FlatSet<long long>({ 2, 9 }))),
        decodeCase("PresenceStatusesResponseIgnoresShortTail",
            ArgsBuilder().int32(3).bytes(presenceRecord(4, 2) + presenceRecord(7, 3) + "\x01\x02"),
            PresenceStatusesResponse(
                3, { { 4, PresenceStatus::Available }, { 7, PresenceStatus::Away } })),
        decodeCase("PresenceStatusesResponseShorterThanARecord",
            ArgsBuilder().int32(3).bytes("\x01"), PresenceStatusesResponse(3, {})),
        decodeCase("PresenceStatusChangedEventStatusFour",
            ArgsBuilder().bytes(presenceRecord(5, 4)),
            PresenceStatusChangedEvent({ { 5, PresenceStatus::Undefined } }),
            "Unexpected intValue: 4"),
        decodeCase("SetPresenceStatusRequestSeven", ArgsBuilder().int32(3).int8(7),
            SetPresenceStatusRequest(3, PresenceStatus::BusyMeeting)),
        decodeCase("SetPresenceStatusRequestTwelve", ArgsBuilder().int32(3).int8(12),
            SetPresenceStatusRequest(3, PresenceStatus::Undefined), "Unexpected intValue: 12"),
        decodeCase("SetIdleStateRequestWithoutFlag", ArgsBuilder().int32(3), SetIdleStateRequest(),
            "Wrong args:"),
        decodeCase("SendNudgeRequestSortsIds",
            ArgsBuilder().int32(1).int64(8).int64List({ 5, 3, 5 }),
            SendNudgeRequest(1, 8, FlatSet<long long>({ 3, 5 }))),
        decodeCase("SendNudgeRequestWithoutList", ArgsBuilder().int32(1).int64(8),
            SendNudgeRequest(), "Wrong args:"),
        decodeCase(
            "NudgeEventSecondInt32", ArgsBuilder().int64(8).int32(2), NudgeEvent(), "Wrong args:"),
        decodeCase("StartCallRequestSortsCallees",
            ArgsBuilder().int32(1).int64(8).int64List({ 7, 3, 7 }),
            StartCallRequest(1, 8, FlatSet<long long>({ 3, 7 }))),
        decodeCase("StartCallRequestEmptyCallees", ArgsBuilder().int32(1).int64(8).int64List({}),
            StartCallRequest(1, 8, FlatSet<long long>())),
        decodeCase("CallEndedEventReasonNine", ArgsBuilder().int64(8).int64(2).int8(9).int64(3),
            CallEndedEvent(8, 2, CallEndReason::Unknown, 3), "Unexpected value: 9"),
        decodeCase("CallEndedEventNegativeReason",
            ArgsBuilder().int64(8).int64(2).int8(-3).int64(3),
            CallEndedEvent(8, 2, CallEndReason::Unknown, 3), "Unexpected value: -3"),
        decodeCase("EndCallRequestThirdInt32", ArgsBuilder().int32(1).int64(8).int32(2).int8(1),
            EndCallRequest(), "Wrong args:"),
        decodeCase("SvcVideoFrameEventInvalidFrame", ArgsBuilder().int64(1).int64(2).bytes("\x06"),
            SvcVideoFrameEvent(), "Wrong args:"),
        decodeCase("VideoFrameEventFirstInt32", ArgsBuilder().int32(1).bytes({}), VideoFrameEvent(),
            "Wrong args:"),
        decodeCase("CameraSnapshotBroadcastEmptyImage", ArgsBuilder().int64(42).bytes({}),
            CameraSnapshotBroadcast(42, {})),
        decodeCase("TransmitVideoFrameResponseOfOneElement", ArgsBuilder().int32(6),
            TransmitVideoFrameResponse(6)),
        decodeCase("TransmitOpusFrameCommandEveryRoom", ArgsBuilder().int64(-1).bytes({}),
            TransmitOpusFrameCommand(-1, OrlimoAudioFrame())),
        decodeCase("AudioFrameEventSecondInt64", ArgsBuilder().int64(1).int64(2).bytes({}),
            AudioFrameEvent(), "Wrong args:"),
        decodeCase("TransmitAudioFrameCommandRejectedFrame",
            ArgsBuilder().bytes(QByteArray(30, '\x02')), TransmitAudioFrameCommand(),
            "Wrong args:"),
        decodeCase("TransmitAudioFrameCommandEmptyFrame", ArgsBuilder().bytes({}),
            TransmitAudioFrameCommand(OldOrlimoAudioFrame())),
        decodeCase("SetVoIPDeviceTokenRequestEmptyToken", ArgsBuilder().int32(1).string(""),
            SetVoIPDeviceTokenRequest(1, QString())),
        decodeCase("SetRemoteControlEnabledRequestSortsIds",
            ArgsBuilder().int32(1).int64(8).int64List({ 5, 3, 5 }),
            SetRemoteControlEnabledRequest(1, 8, FlatSet<long long>({ 3, 5 }))),
        decodeCase("RemoteControlEnabledEventWithoutList", ArgsBuilder().int64(1).int64(8),
            RemoteControlEnabledEvent(), "\"Cannot read QList<qint64> by index 2\""),
        decodeCase("RemoteUserInputEventThirdInt32",
            ArgsBuilder().int64(1).int64(2).int32(3).bytes("x"), RemoteUserInputEvent(),
            "Wrong args:"),
        decodeCase("SendScreenVideoFrameRequestEmptyFrame",
            ArgsBuilder().int32(1).int64(8).bytes({}), SendScreenVideoFrameRequest(1, 8, {})),
        decodeCase("SetUserPushNotificationOptionsRequestEmptyOptions",
            ArgsBuilder().int32(1).bytes({}),
            SetUserPushNotificationOptionsRequest(1, UserPushNotificationOptions())),
        decodeCase("SetUserPushNotificationOptionsRequestStringOptions",
            ArgsBuilder().int32(1).string("x"), SetUserPushNotificationOptionsRequest(),
            "Wrong args:"),
        decodeCase("FirebaseOptionsResponseWithoutApiKey",
            ArgsBuilder().int32(7).string("p").string("a"), FirebaseOptionsResponse(),
            "Wrong args:"),
        decodeCase("SetPushNotificationEncryptionKeyRequestShortKey",
            ArgsBuilder().int32(1).bytes("12345"),
            SetPushNotificationEncryptionKeyRequest(1, "12345")),
        decodeCase("TelemetrySnapshotsRequestInt64Count", ArgsBuilder().int32(3).int64(10),
            TelemetrySnapshotsRequest(), "Wrong args:"),
        decodeCase("TelemetrySnapshotsResponseOfOneElement", ArgsBuilder().int32(3),
            TelemetrySnapshotsResponse(3)),
        decodeCase("TelemetrySnapshotEventEmptySnapshot", ArgsBuilder().bytes({}),
            TelemetrySnapshotEvent(TelemetrySnapshot())),
        decodeCase("TcpPingRequestOfTwoElements", ArgsBuilder().int32(1).int64(1000),
            TcpPingRequest(1, 1000, 0)),
        decodeCase("TcpPingRequestThirdInt32", ArgsBuilder().int32(1).int64(1000).int32(5),
            TcpPingRequest(), "Wrong args:"),
        decodeCase("TcpPingResponseOfTwoElements", ArgsBuilder().int32(1).int64(1000),
            TcpPingResponse(1, 1000, 0)),
        decodeCase("PingTimesResponseKeyWithoutList",
            ArgsBuilder().int32(1).int64(9).int16List({ 12, 15 }).int64(4),
            PingTimesResponse(1, pingTimesOf({ { 9, { 12, 15 } }, { 4, {} } }))),
        decodeCase("PingTimesResponseUnreadableKey",
            ArgsBuilder().int32(1).string("x").int16List({ 1 }),
            PingTimesResponse(1, pingTimesOf({ { 0, { 1 } } }))),
        decodeCase("PingTimesResponseWithoutId", ArgsBuilder().int64(9), PingTimesResponse(),
            "Wrong args:"),
        decodeCase("ServerHealthResponseOfFiveElements",
            ArgsBuilder().int32(1).bytes(serverHealthBytes()).string("v").int16(21).int16(21),
            ServerHealthResponse(1, health, QStringLiteral("v"), 21, 21, 0, 0, 0)),
        decodeCase("ServerHealthResponseOfSixElements",
            ArgsBuilder()
                .int32(1)
                .bytes(serverHealthBytes())
                .string("v")
                .int16(21)
                .int16(21)
                .int64(99),
            ServerHealthResponse(1, health, QStringLiteral("v"), 21, 21, 0, 0, 0)),
        decodeCase("ServerHealthResponseEighthInt64",
            ArgsBuilder()
                .int32(1)
                .bytes(serverHealthBytes())
                .string("v")
                .int16(21)
                .int16(21)
                .int64(99)
                .int32(1)
                .int64(2),
            ServerHealthResponse(), "Wrong args:"),
        decodeCase("ServerHealthResponseEmptyHealth",
            ArgsBuilder().int32(1).bytes({}).string("v").int16(21).int16(21),
            ServerHealthResponse(), "Cannot create ChatServerHealth from QByteArray"),
        decodeCase("ServerCrashReportsRequestWithoutLimit", ArgsBuilder().int32(1),
            ServerCrashReportsRequest(), "Wrong args:"),
        decodeCase("ClearStorageCacheRequestOfAString", ArgsBuilder().string("x"),
            ClearStorageCacheRequest(0)),
        decodeCase("ClearStorageCacheResponseOfOneReading", ArgsBuilder().int32(1).int64(5),
            ClearStorageCacheResponse(), "Wrong args:"),
        decodeCase("SimulateServerCrashRequestWithoutType", ArgsBuilder().int32(5),
            SimulateServerCrashRequest(5, SimulateServerCrashRequest::CrashInCurrentThread)),
        decodeCase("SimulateServerCrashRequestNewThread", ArgsBuilder().int32(5).int8(1),
            SimulateServerCrashRequest(5, SimulateServerCrashRequest::CrashInNewThread)),
        decodeCase("SimulateServerCrashRequestInt32Type", ArgsBuilder().int32(5).int32(1),
            SimulateServerCrashRequest(5, SimulateServerCrashRequest::CrashInCurrentThread)),
        decodeCase("SimulateServerCrashRequestOtherValue", ArgsBuilder().int32(5).int8(2),
            SimulateServerCrashRequest(
                5, static_cast<SimulateServerCrashRequest::CrashThreadType>(2))),
        decodeCase("SetUserSessionDiagnosticSettingsRequestEmptySettings",
            ArgsBuilder().int32(5).bytes({}),
            SetUserSessionDiagnosticSettingsRequest(5, UserSessionDiagnosticSettings()),
            "Cannot read bool by index 0"),
        decodeCase("DeleteServerCrashReportsResponseWithoutError", ArgsBuilder().int32(5),
            DeleteServerCrashReportsResponse(), "Wrong args:"),
    };
}

// Adds no state of its own and only makes DecodeCase available to the body through GetParam. The
// log capture is a local of the body, so each case has its own.
class SessionMessageDecodingTest : public testing::TestWithParam<DecodeCase>
{
};

} // namespace

// Decodes once and judges both results. The checks are EXPECT and not ASSERT, so a wrong text does
// not hide a wrong log, and one run reports both.
TEST_P(SessionMessageDecodingTest, DecodesAsItsClassRules)
{
    const DecodeCase& testCase = GetParam();
    // Must exist before the decode on the next line. Created later, it would miss what decoding
    // logs: silent cases would pass without proof, and the others would fail for lack of a match.
    test_support::LogCapture log;
    // toString runs inside this call too, so a line logged while printing the decoded message
    // counts like one logged while decoding.
    EXPECT_EQ(testCase.decodedText(testCase.args), testCase.expectedText);
    // Only critical lines can satisfy an expected fragment. The same text logged at a lower level
    // is not in this list and leaves the match count at 0.
    const QStringList criticals = log.texts(QtCriticalMsg);
    // A silent case is the stricter one: texts() is asked without a level, so the check is not
    // limited to critical lines. In the other branch, lines below critical are not judged and only
    // appear in the failure message.
    if (testCase.expectedLog.isEmpty()) {
        EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(QLatin1Char('\n')).toStdString();
    } else {
        // Counts matches instead of stopping at the first, so a decoder that logs the same failure
        // twice is caught. A fragment may sit anywhere in the line, and escaped quotes in it must
        // be present in the line as well.
        int matching = 0;
        for (const QString& text : criticals) {
            if (text.contains(testCase.expectedLog))
                ++matching;
            // The reader's own text replaces the "Wrong args:" form where a class says so.
            if (!testCase.expectedLog.startsWith(QLatin1String("Wrong args:"))) {
                // For instance, a HandshakeRequest body of 1, 21 and a host fills indexes 0 to 2,
                // so reading the port fails at index 3. The expected line names quint16 and index
                // 3, and a further line in the general form would fail the case. The check covers
                // the enum cases too, since a fragment such as Unexpected value: 12 does not start
                // with that prefix either.
                EXPECT_FALSE(text.contains(QLatin1String("Wrong args:"))) << text.toStdString();
            }
        }
        // Zero means the expected failure was not logged as critical, two or more that it was
        // logged repeatedly. Critical lines that do not match are tolerated, apart from the prefix
        // check above. The captured lines are printed because the count alone does not tell which
        // of these happened.
        EXPECT_EQ(matching, 1) << log.texts().join(QLatin1Char('\n')).toStdString();
    }
}

// ValuesIn copies the list, so the temporary returned by decodeCases may go away. The naming
// function replaces the default numeric suffix, giving names such as
// EdgeCases/SessionMessageDecodingTest.DecodesAsItsClassRules/LoginResponseStatusTwelve, which a
// test filter can use to run one case.
INSTANTIATE_TEST_SUITE_P(EdgeCases, SessionMessageDecodingTest, testing::ValuesIn(decodeCases()),
    [](const testing::TestParamInfo<DecodeCase>& info) { return info.param.name; });
