/*
 * Times the writing and reading of network frames, and the conversion of a text message and a user
 * to and from bytes. Fixed sample objects are turned into bodies first; frameWrite() and
 * frameRead() then take such a body and hold the timed loop for the framing cases, so the small,
 * longer and 1 MiB cases differ by their input alone. The serializer cases call
 * TextMessageSerializer and UserSerializer directly, without a frame. Each case prepares its input
 * before the loop, so that only the call under test and the making and dropping of its results are
 * timed.
 */
#include "client_server_protocol/src/core/NetworkMessage.h"
#include "client_server_protocol/src/core/NetworkMessageFrame.h"
#include "client_server_protocol/src/impl/TextMessageSerializer.h"
#include "client_server_protocol/src/impl/UserSerializer.h"
#include "model/text_messages/src/TextMessage.h"
#include "model/users_rooms/src/User.h"
#include "serialization/src/ArgList.h"

#include <QRandomGenerator>

#include <benchmark/benchmark.h>

using client_server_protocol_impl::TextMessageSerializer;

using namespace client_server_protocol;
using client_server_protocol_impl::UserSerializer;

namespace {

TextMessage textMessage(const QString& text)
{
    return TextMessage(123456, 42, 7, 0, TextMessageType(TextMessageType::Regular),
        TextMarkupType(TextMarkupType::TextMarkdown), text, TextMessageProperties(), 1765000000000,
        1765000000000);
}

/// A short chat line: its event body stays under the compression threshold.
TextMessage typicalTextMessage()
{
    return textMessage(QStringLiteral("Sounds good, see you at the stand-up."));
}

/// A longer message whose body is just over the threshold, so it is compressed when allowed.
TextMessage longerTextMessage()
{
    return textMessage(QStringLiteral("Hi team, the build is green again. I merged the fix for the "
                                      "login time-out; please pull before you push, and tell me "
                                      "if anything breaks."));
}

// Fills the profile with constants, so that separate runs serialize the same user and their times
// can be compared.
User typicalUser()
{
    UserProperties properties;
    properties.setFirstName(QStringLiteral("Alice"));
    properties.setLastName(QStringLiteral("Smith"));
    properties.setJobTitle(QStringLiteral("Engineer"));
    properties.setEmailAddresses({ QStringLiteral("alice@example.com") });
    return User(42, QStringLiteral("alice"), QStringLiteral("5e884898da28047151d0e56f8dc62927"),
        UserStatus(UserStatus::Active), false, properties, 1765000000000, 1765000000000);
}

/// The body of a text-message event: the message as one ByteArray element.
QByteArray textMessageBody(const TextMessage& message)
{
    ArgList args;
    args.appendByteArray(TextMessageSerializer::toByteArray(message));
    return args.data();
}

/// 1 MiB of mixed text-like and random bytes inside one ByteArray element.
QByteArray largeBody()
{
    QByteArray payload;
    payload.reserve(1 << 20);
    // The fixed seed yields the same byte sequence in each run. A random seed would change the
    // body, and with it the work of compressing it, from run to run.
    QRandomGenerator random(7);
    // Each round adds 39 bytes of text and one random byte, 40 in all. The last check that passes
    // sees 1,048,560 bytes, so the loop stops at 1,048,600 and the truncate below drops 29 bytes
    // to reach exactly 1,048,571.
    while (payload.size() < (1 << 20) - 5) {
        payload.append("message text that repeats now and then ");
        payload.append(char(random.bounded(256)));
    }
    payload.truncate((1 << 20) - 5);
    ArgList args;
    args.appendByteArray(payload);
    return args.data();
}

// Shared timed loop of the writing cases. The caller builds the body once, so the cost of
// serializing the message stays out of the figures.
void frameWrite(benchmark::State& state, const QByteArray& body)
{
    state.counters["bodyBytes"] = double(body.size());
    for (auto _ : state) {
        // Without DoNotOptimize the compiler could drop a result that nothing reads, and perhaps
        // the work behind it.
        benchmark::DoNotOptimize(
            NetworkMessageFrame::write(NetworkMessageType::TextMessageCreatedEvent, body, true));
    }
    state.SetItemsProcessed(state.iterations());
    // The rate counts the body as handed to write(), not the finished frame, so cases stay
    // comparable even where compression makes the frame smaller.
    state.SetBytesProcessed(state.iterations() * body.size());
}

// Counterpart of frameWrite(): frames the body once, outside the timing, then reads that same
// frame again and again.
void frameRead(benchmark::State& state, const QByteArray& body)
{
    const QByteArray frame
        = NetworkMessageFrame::write(NetworkMessageType::TextMessageCreatedEvent, body, true);
    for (auto _ : state) {
        // Both outputs are new in each pass, so read() fills a fresh list and gains nothing from
        // what an earlier pass left behind.
        NetworkMessageType type;
        ArgList args;
        benchmark::DoNotOptimize(NetworkMessageFrame::read(frame, &type, &args));
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * body.size());
}

void BM_FrameSmallTextMessageBody(benchmark::State& state)
{
    frameWrite(state, textMessageBody(typicalTextMessage()));
}

void BM_UnframeSmallTextMessageBody(benchmark::State& state)
{
    frameRead(state, textMessageBody(typicalTextMessage()));
}

void BM_FrameAndCompressLongerTextMessageBody(benchmark::State& state)
{
    frameWrite(state, textMessageBody(longerTextMessage()));
}

void BM_UnframeAndDecompressLongerTextMessageBody(benchmark::State& state)
{
    frameRead(state, textMessageBody(longerTextMessage()));
}

void BM_FrameAndCompress1MiBBody(benchmark::State& state) { frameWrite(state, largeBody()); }

void BM_UnframeAndDecompress1MiBBody(benchmark::State& state) { frameRead(state, largeBody()); }

void BM_SerializeTextMessage(benchmark::State& state)
{
    const TextMessage message = typicalTextMessage();
    for (auto _ : state) {
        benchmark::DoNotOptimize(TextMessageSerializer::toByteArray(message));
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_ParseTextMessage(benchmark::State& state)
{
    // The input comes from the matching serializer, so a change of the byte format reaches this
    // case without an edit here.
    const QByteArray bytes = TextMessageSerializer::toByteArray(typicalTextMessage());
    for (auto _ : state) {
        TextMessage message;
        benchmark::DoNotOptimize(TextMessageSerializer::fromByteArray(bytes, &message));
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_SerializeUser(benchmark::State& state)
{
    const User user = typicalUser();
    for (auto _ : state) {
        benchmark::DoNotOptimize(UserSerializer::toByteArray(user));
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_ParseUser(benchmark::State& state)
{
    const QByteArray bytes = UserSerializer::toByteArray(typicalUser());
    for (auto _ : state) {
        User user;
        benchmark::DoNotOptimize(UserSerializer::fromByteArray(bytes, &user));
    }
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(BM_FrameSmallTextMessageBody);
BENCHMARK(BM_UnframeSmallTextMessageBody);
BENCHMARK(BM_FrameAndCompressLongerTextMessageBody);
BENCHMARK(BM_UnframeAndDecompressLongerTextMessageBody);
// The unit changes only how the time is printed; the 1 MiB cases are registered with milliseconds
// to keep their figures short.
BENCHMARK(BM_FrameAndCompress1MiBBody)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnframeAndDecompress1MiBBody)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SerializeTextMessage);
BENCHMARK(BM_ParseTextMessage);
BENCHMARK(BM_SerializeUser);
BENCHMARK(BM_ParseUser);

BENCHMARK_MAIN();
