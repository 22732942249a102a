/*
 * Measures the way of a received frame from raw bytes to a typed message. Each case serializes one
 * request and hands the bytes to decodeFrames(), which wraps them in a DataFrame once and then,
 * per iteration, cuts the frame from a buffer, creates the message and passes it to dispatch().
 * The sizes dispatch() returns are summed, so that the decoded fields are really read.
 */
#include "client_server_protocol/src/core/NetworkMessage.h"
#include "client_server_protocol/src/handshake_login_logout/LoginRequest.h"
#include "client_server_protocol/src/text_message/create/CreateTextMessageRequest.h"
#include "model/src/ClientType.h"
#include "model/src/TextMarkupType.h"
#include "model/src/TextMessageType.h"
#include "serialization/src/DataFrame.h"

#include <QByteArray>
#include <QString>

#include <benchmark/benchmark.h>

#include <memory>

using namespace client_server_protocol;

namespace {

// Swallows Qt's log output, so that printing does not add to the measured time.
void discardMessages(QtMsgType, const QMessageLogContext&, const QString&) { }

// What a handler does first with a decoded message: pick it up by its type.
qint64 dispatch(const NetworkMessage& message)
{
    // The type value decides which class the message is cast to. The casts are unchecked, so each
    // case label must name the type that belongs to its class.
    switch (message.type().value()) {
    case NetworkMessageType::CreateTextMessageRequest:
        return static_cast<const CreateTextMessageRequest&>(message).text().size();
    case NetworkMessageType::LoginRequest:
        return static_cast<const LoginRequest&>(message).userName().size();
    default:
        return 0;
    }
}

// The largest frame a TCP connection accepts.
constexpr int kMaxFrameDataSize = 8 * 1024 * 1024;

// A connection's receive buffer holding one complete frame is cut, decoded and dispatched.
void decodeFrames(benchmark::State& state, const QByteArray& messageBytes)
{
    qInstallMessageHandler(discardMessages);
    const QByteArray wire = DataFrame(messageBytes).toByteArray();
    qint64 checksum = 0;
    for (auto _ : state) {
        // A fresh buffer per pass is needed because readFrom() takes the frame out of the buffer
        // it is given; wire itself has to stay whole for the next pass.
        QByteArray receiveBuffer = wire;
        const DataFrame frame = DataFrame::readFrom(&receiveBuffer, kMaxFrameDataSize);
        const std::unique_ptr<NetworkMessage> message(
            NetworkMessage::createFromByteArray(frame.data()));
        // Checked before dispatch() dereferences it. SkipWithError() does not leave a range-based
        // loop by itself, hence the break.
        if (!message) {
            state.SkipWithError("frame does not decode");
            break;
        }
        checksum += dispatch(*message);
        benchmark::DoNotOptimize(checksum);
    }
    state.SetItemsProcessed(state.iterations());
    // Counts the wire size, that is the message together with what DataFrame adds around it.
    state.SetBytesProcessed(state.iterations() * wire.size());
    state.counters["frames/s"]
        = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_DecodeCreateTextMessageRequest(benchmark::State& state)
{
    const CreateTextMessageRequest request(1234, 42, 0, TextMessageType(), TextMarkupType(),
        QStringLiteral("Sounds good, see you at the stand-up in ten minutes."), QByteArray());
    decodeFrames(state, request.toByteArray(true));
}
BENCHMARK(BM_DecodeCreateTextMessageRequest);

void BM_DecodeLoginRequest(benchmark::State& state)
{
    const LoginRequest request(1, QStringLiteral("jane.doe"), QStringLiteral("correct horse"),
        ClientType(ClientType::Android), QStringLiteral("device-token-0123456789abcdef"), true);
    decodeFrames(state, request.toByteArray(true));
}
BENCHMARK(BM_DecodeLoginRequest);

} // namespace

BENCHMARK_MAIN();
