// Cutting and decoding frames on our wire path beside two peers that decode the same fields:
// Protocol Buffers and QDataStream, with memcpy of the same bytes as the ceiling. Every case runs
// in interleaved repetitions; the end of the run prints the ratios of the medians.
#include "client_server_protocol/src/attachment/upload/AppendAttachmentChunkRequest.h"
#include "client_server_protocol/src/core/NetworkMessage.h"
#include "client_server_protocol/src/handshake_login_logout/LoginRequest.h"
#include "client_server_protocol/src/text_message/create/CreateTextMessageRequest.h"
#include "model/text_messages/src/TextMarkupType.h"
#include "model/text_messages/src/TextMessageType.h"
#include "model/users_rooms/src/ClientType.h"
#include "serialization/src/DataFrame.h"

#include "WirePeers.pb.h"

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>
#include <QMap>
#include <QString>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace client_server_protocol;

namespace {

// Installed by main before any case runs, so Qt log output from the code being timed neither costs
// console writes nor lands between the result tables.
void discardMessages(QtMsgType, const QMessageLogContext&, const QString&) { }

// The largest frame a TCP connection accepts.
constexpr int kMaxFrameDataSize = DataFrame::MaxDataSize;
constexpr int kChunkSize = 1024 * 1024;

// These strings feed all three encoders, so every format carries the same content. The 52
// characters of kText take 52 bytes as UTF-8 in the protobuf message but 104 as UTF-16 in
// QDataStream.
const QString kText = QStringLiteral("Sounds good, see you at the stand-up in ten minutes.");
const QString kUserName = QStringLiteral("jane.doe");
const QString kPassword = QStringLiteral("correct horse battery staple");
const QString kDeviceToken = QStringLiteral("device-token-0123456789abcdef");

QByteArray chunkBytes()
{
    // Pseudo-random, as the compressed files that make up most uploads: nothing to deflate.
    QByteArray chunk(kChunkSize, Qt::Uninitialized);
    // A xorshift generator with a fixed seed, so every run gets the same bytes. The seed must not
    // be zero: zero shifts and xors to zero for ever, and the chunk would become highly
    // compressible.
    quint32 state = 2463534242u;
    for (int i = 0; i < chunk.size(); ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Each step yields one byte, the top eight bits of the 32-bit state.
        chunk[i] = char(state >> 24);
    }
    return chunk;
}

const QByteArray& chunk()
{
    // Built on the first call and then shared, so our frame and both peers carry identical bytes
    // and the megabyte is generated only once.
    static const QByteArray bytes = chunkBytes();
    return bytes;
}

// The three messages on our wire: whole frames as a connection receives them.
QByteArray ourTextFrame()
{
    // The values are repeated by hand in protobufText and dataStreamText. A change here has to be
    // made there too, or the cases stop carrying the same message.
    const CreateTextMessageRequest request(
        1234, 42, 0, TextMessageType(), TextMarkupType(), kText, QByteArray());
    return DataFrame(request.toByteArray(true)).toByteArray();
}

QByteArray ourLoginFrame()
{
    const LoginRequest request(
        1, kUserName, kPassword, ClientType(ClientType::Android), kDeviceToken, true);
    return DataFrame(request.toByteArray(true)).toByteArray();
}

QByteArray ourChunkFrame()
{
    const AppendAttachmentChunkRequest request(7, 99, 3 * qint64(kChunkSize), chunk());
    // Uncompressed, as the peers: a deflated chunk adds the inflation, which is the same work
    // whatever the framing.
    return DataFrame(request.toByteArray(false)).toByteArray();
}

// What a handler reads of a decoded message.
qint64 readFields(const NetworkMessage& message)
{
    // The casts below are unchecked and rely on type() naming the real class. For the text frame
    // the result is 42 + 52 + 0 = 94; types without a case add 0.
    switch (message.type().value()) {
    case NetworkMessageType::CreateTextMessageRequest: {
        const auto& request = static_cast<const CreateTextMessageRequest&>(message);
        return request.roomId() + request.text().size() + request.properties().size();
    }
    case NetworkMessageType::LoginRequest: {
        const auto& request = static_cast<const LoginRequest&>(message);
        return request.userName().size() + request.password().size()
            + request.clientDeviceToken().size() + request.clientType().value();
    }
    case NetworkMessageType::AppendAttachmentChunkRequest: {
        const auto& request = static_cast<const AppendAttachmentChunkRequest&>(message);
        // Reading the last byte makes the payload's far end really be touched, not just its size.
        // It needs a non-empty chunk, as index size() - 1 would be -1 otherwise.
        return request.attachmentId() + request.chunkData().size()
            + qint64(request.chunkData().constData()[request.chunkData().size() - 1]);
    }
    default:
        return 0;
    }
}

// Both totals are per iteration times the iteration count, so wireBytes must cover all frames of
// one iteration. The items rate set here is what RatioReporter turns into time per frame; a case
// that skips this call has no ratio.
void setRate(benchmark::State& state, qint64 wireBytes, qint64 framesPerIteration = 1)
{
    state.SetItemsProcessed(state.iterations() * framesPerIteration);
    state.SetBytesProcessed(state.iterations() * wireBytes);
}

// Ours: the receive buffer holds the frame; cut it, check it, decode it, read it.
void ours(benchmark::State& state, const QByteArray& wire)
{
    qint64 sum = 0;
    for (auto _ : state) {
        // The copy shares the bytes of wire until something writes to it, so wire stays whole for
        // the next iteration. Any detaching that the cut causes is part of the measured time.
        QByteArray receiveBuffer = wire;
        DataFrame frame = DataFrame::readFrom(&receiveBuffer, kMaxFrameDataSize);
        // Owning the message inside the loop body means its destruction is timed along with its
        // creation, as for the peers' local objects.
        const std::unique_ptr<NetworkMessage> message(
            NetworkMessage::createFromByteArray(frame.takeData()));
        if (!message) {
            // SkipWithError only marks the run as failed; the loop has to be left explicitly.
            state.SkipWithError("frame does not decode");
            break;
        }
        sum += readFields(*message);
        // Makes the compiler treat the sum as used, so it can't drop the field reads as dead code.
        benchmark::DoNotOptimize(sum);
    }
    setRate(state, wire.size());
}

// The message is constructed afresh in each iteration, so its allocations and destruction count,
// as they do in ours(). The sums mirror readFields field by field; a field added there belongs
// here too.
template <typename Peer> void protobuf(benchmark::State& state, const std::string& wire)
{
    qint64 sum = 0;
    for (auto _ : state) {
        Peer message;
        if (!message.ParseFromArray(wire.data(), int(wire.size()))) {
            state.SkipWithError("peer message does not parse");
            break;
        }
        // The choice must be made at compile time, because each Peer has only its own accessors
        // and the other branches would not compile for it. The final else takes whatever is not
        // text or login, that is, the chunk message.
        if constexpr (std::is_same_v<Peer, wire_peers::CreateTextMessage>) {
            sum += message.room_id() + qint64(message.text().size())
                + qint64(message.properties().size());
        } else if constexpr (std::is_same_v<Peer, wire_peers::Login>) {
            sum += qint64(message.user_name().size() + message.password().size()
                       + message.client_device_token().size())
                + message.client_type();
        } else {
            sum += message.attachment_id() + qint64(message.chunk_data().size())
                + qint64(message.chunk_data().back());
        }
        benchmark::DoNotOptimize(sum);
    }
    setRate(state, qint64(wire.size()));
}

// Both buffers are allocated before the loop, so only the copy is timed, with no allocation,
// checks or field reads.
void memcpyCeiling(benchmark::State& state, qint64 size)
{
    const QByteArray source(size, 'x');
    QByteArray target(size, Qt::Uninitialized);
    for (auto _ : state) {
        std::memcpy(target.data(), source.constData(), size_t(size));
        // Exposing the pointer and then clobbering memory makes the compiler assume the copied
        // bytes are read; without the pair it could remove the memcpy.
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    setRate(state, size);
}

std::string protobufText()
{
    // Parent, types and properties stay unset and so take no bytes, whereas dataStreamText writes
    // them out as zeros and an empty array. The conversion to UTF-8 happens here, outside the
    // timed loop.
    wire_peers::CreateTextMessage message;
    message.set_request_id(1234);
    message.set_room_id(42);
    message.set_text(kText.toStdString());
    return message.SerializeAsString();
}

std::string protobufLogin()
{
    wire_peers::Login message;
    message.set_request_id(1);
    message.set_user_name(kUserName.toStdString());
    message.set_password(kPassword.toStdString());
    message.set_client_type(ClientType::Android);
    message.set_client_device_token(kDeviceToken.toStdString());
    message.set_is_client_signed_by_production_certificate(true);
    return message.SerializeAsString();
}

std::string protobufChunk()
{
    wire_peers::AppendAttachmentChunk message;
    message.set_request_id(7);
    message.set_attachment_id(99);
    message.set_chunk_offset(3 * qint64(kChunkSize));
    // Pointer and length are passed together because the chunk is binary: a zero byte inside it
    // must not end the data.
    message.set_chunk_data(chunk().constData(), size_t(chunk().size()));
    return message.SerializeAsString();
}

QByteArray dataStreamText()
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // The stream holds no field tags, so order and integer widths must match the extraction in
    // BM_Text_DataStream exactly. The casts pin the widths: 4 + 8 + 8 + 2 + 1 = 23 bytes, then 4 +
    // 104 for the text and 4 for the null array's length marker, 135 in all.
    out << qint32(1234) << qint64(42) << qint64(0) << qint16(0) << qint8(0) << kText
        << QByteArray();
    return bytes;
}

QByteArray dataStreamLogin()
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // BM_Login_DataStream reads these back in the same order and widths. Each string is a 4-byte
    // length plus two bytes per character, so the 8-character user name takes 20 bytes.
    out << qint32(1) << kUserName << kPassword << qint16(ClientType::Android) << kDeviceToken
        << true;
    return bytes;
}

QByteArray dataStreamChunk()
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // The fields add only 4 + 8 + 8 bytes and a 4-byte length to the 1,048,576 of the chunk, so
    // this case is mostly about moving the payload.
    out << qint32(7) << qint64(99) << qint64(3 * qint64(kChunkSize)) << chunk();
    return bytes;
}

void BM_Text_Ours(benchmark::State& state)
{
    // The library calls a case function several times, to find an iteration count and for each
    // repetition. The static keeps the encoded frame across those calls, and the other cases with
    // a static wire do the same.
    static const QByteArray wire = ourTextFrame();
    ours(state, wire);
}
void BM_Text_Protobuf(benchmark::State& state)
{
    static const std::string wire = protobufText();
    protobuf<wire_peers::CreateTextMessage>(state, wire);
}
void BM_Text_DataStream(benchmark::State& state)
{
    static const QByteArray wire = dataStreamText();
    qint64 sum = 0;
    for (auto _ : state) {
        // A new stream per iteration starts again at the first byte. It reads wire in place, so
        // only the extracted strings and arrays are copied.
        QDataStream in(wire);
        qint32 requestId = 0;
        qint64 roomId = 0;
        qint64 parentId = 0;
        qint16 type = 0;
        qint8 markup = 0;
        QString text;
        QByteArray properties;
        in >> requestId >> roomId >> parentId >> type >> markup >> text >> properties;
        sum += roomId + text.size() + properties.size();
        benchmark::DoNotOptimize(sum);
    }
    setRate(state, wire.size());
}
// The ceiling copies as many bytes as our own frame has, not the peers' encodings, whose sizes
// differ.
void BM_Text_Memcpy(benchmark::State& state) { memcpyCeiling(state, ourTextFrame().size()); }

void BM_Login_Ours(benchmark::State& state)
{
    static const QByteArray wire = ourLoginFrame();
    ours(state, wire);
}
void BM_Login_Protobuf(benchmark::State& state)
{
    static const std::string wire = protobufLogin();
    protobuf<wire_peers::Login>(state, wire);
}
void BM_Login_DataStream(benchmark::State& state)
{
    static const QByteArray wire = dataStreamLogin();
    qint64 sum = 0;
    for (auto _ : state) {
        QDataStream in(wire);
        qint32 requestId = 0;
        QString userName;
        QString password;
        qint16 clientType = 0;
        QString deviceToken;
        bool production = false;
        in >> requestId >> userName >> password >> clientType >> deviceToken >> production;
        sum += userName.size() + password.size() + deviceToken.size() + clientType;
        benchmark::DoNotOptimize(sum);
    }
    setRate(state, wire.size());
}
void BM_Login_Memcpy(benchmark::State& state) { memcpyCeiling(state, ourLoginFrame().size()); }

void BM_Chunk1MiB_Ours(benchmark::State& state)
{
    static const QByteArray wire = ourChunkFrame();
    ours(state, wire);
}
void BM_Chunk1MiB_Protobuf(benchmark::State& state)
{
    static const std::string wire = protobufChunk();
    protobuf<wire_peers::AppendAttachmentChunk>(state, wire);
}
void BM_Chunk1MiB_DataStream(benchmark::State& state)
{
    static const QByteArray wire = dataStreamChunk();
    qint64 sum = 0;
    for (auto _ : state) {
        QDataStream in(wire);
        qint32 requestId = 0;
        qint64 attachmentId = 0;
        qint64 offset = 0;
        QByteArray data;
        in >> requestId >> attachmentId >> offset >> data;
        // Adds the same three values as readFields does for a chunk, including the last byte, so
        // the work after decoding matches.
        sum += attachmentId + data.size() + qint64(data.constData()[data.size() - 1]);
        benchmark::DoNotOptimize(sum);
    }
    setRate(state, wire.size());
}
// A whole frame is built just to learn its size, before the timed loop starts.
void BM_Chunk1MiB_Memcpy(benchmark::State& state) { memcpyCeiling(state, ourChunkFrame().size()); }

// N text frames back to back in one receive buffer, all cut and decoded: the time per frame
// must not grow with N.
void BM_TextFrames_Ours(benchmark::State& state)
{
    const qint64 count = state.range(0);
    const QByteArray one = ourTextFrame();
    QByteArray wire;
    // Reserving the full size up front avoids repeated regrowth while up to a million frames are
    // appended.
    wire.reserve(one.size() * count);
    for (qint64 i = 0; i < count; ++i) {
        wire.append(one);
    }
    qint64 sum = 0;
    for (auto _ : state) {
        // The cuts work on this copy, so every iteration starts with all the frames again. A cut
        // that shifted the remaining bytes down each time would move about N * N / 2 frames' worth
        // in total, which is the growth this case would show.
        QByteArray receiveBuffer = wire;
        qint64 decoded = 0;
        for (;;) {
            DataFrame frame = DataFrame::readFrom(&receiveBuffer, kMaxFrameDataSize);
            // A null frame means nothing more can be cut, which is the normal end once the buffer
            // is used up.
            if (frame.isNull()) {
                break;
            }
            const std::unique_ptr<NetworkMessage> message(
                NetworkMessage::createFromByteArray(frame.takeData()));
            if (!message) {
                // Leaves only the inner loop; the count check below then fails the run, since
                // decoded has fallen short.
                break;
            }
            sum += readFields(*message);
            ++decoded;
        }
        if (decoded != count) {
            state.SkipWithError("not every frame was cut");
            break;
        }
        benchmark::DoNotOptimize(sum);
    }
    // Passing count makes the rate one of frames, not of whole buffers, so results for different N
    // can be compared directly.
    setRate(state, wire.size(), count);
}

// With an odd number of repetitions the median is one measured value, the fifth of nine, not an
// average of two.
constexpr int kRepetitions = 9;

// The function names matter beyond the console: printRatios rebuilds them as BM_, message,
// underscore and peer, so a renamed case no longer finds its place in the table.
BENCHMARK(BM_Text_Ours)->Repetitions(kRepetitions);
BENCHMARK(BM_Text_Protobuf)->Repetitions(kRepetitions);
BENCHMARK(BM_Text_DataStream)->Repetitions(kRepetitions);
BENCHMARK(BM_Text_Memcpy)->Repetitions(kRepetitions);
BENCHMARK(BM_Login_Ours)->Repetitions(kRepetitions);
BENCHMARK(BM_Login_Protobuf)->Repetitions(kRepetitions);
BENCHMARK(BM_Login_DataStream)->Repetitions(kRepetitions);
BENCHMARK(BM_Login_Memcpy)->Repetitions(kRepetitions);
BENCHMARK(BM_Chunk1MiB_Ours)->Repetitions(kRepetitions);
BENCHMARK(BM_Chunk1MiB_Protobuf)->Repetitions(kRepetitions);
BENCHMARK(BM_Chunk1MiB_DataStream)->Repetitions(kRepetitions);
BENCHMARK(BM_Chunk1MiB_Memcpy)->Repetitions(kRepetitions);
// Gives the seven sizes 1, 10, 100 and so on to 1,000,000, the same steps that printRatios looks
// up.
BENCHMARK(BM_TextFrames_Ours)
    ->RangeMultiplier(10)
    ->Range(1, 1000000)
    ->Repetitions(kRepetitions)
    ->Unit(benchmark::kMillisecond);

// Keeps the median time per item of every case and prints the ratios after the run.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    // The base class still prints the normal table. Of the runs passed in, only the median
    // aggregates are kept; single repetitions, means and deviations are skipped.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "median") {
                continue;
            }
            const auto items = run.counters.find("items_per_second");
            // A case that was skipped with an error may have no rate, and a rate of zero would
            // make the division below infinite.
            if (items != run.counters.end() && items->second.value > 0) {
                // Built from function name and arguments alone, because the full run name also
                // carries suffixes such as the repetition count. The result looks like
                // BM_TextFrames_Ours/100.
                std::string name = run.run_name.function_name;
                if (!run.run_name.args.empty()) {
                    name += "/" + run.run_name.args;
                }
                // A rate of 5,000,000 frames per second is stored as 0.0000002, or 200 ns per
                // frame.
                m_secondsPerItem[QString::fromStdString(name)] = 1.0 / items->second.value;
            }
        }
    }

    // Call it only after the run has finished, as it reads what ReportRuns has gathered by then.
    void printRatios() const
    {
        std::printf("\nRatios of rates (ours / peer; 1.0 is the peer's speed):\n");
        for (const char* message : { "Text", "Login", "Chunk1MiB" }) {
            const QString base = QStringLiteral("BM_%1_").arg(QLatin1String(message));
            const double ours = m_secondsPerItem.value(base + QLatin1String("Ours"));
            // The map gives 0 for a missing name, so a message whose own case was filtered out or
            // failed gets no row.
            if (ours <= 0) {
                continue;
            }
            std::printf("  %-10s", message);
            for (const char* peer : { "Protobuf", "DataStream", "Memcpy" }) {
                const double other = m_secondsPerItem.value(base + QLatin1String(peer));
                // Dividing the peer's time by ours equals dividing our rate by the peer's: 300 ns
                // against our 200 ns prints 1.50x, so above 1 we are faster. A peer without a
                // result prints 0.00x.
                std::printf("  vs %-10s %6.2fx", peer, other / ours);
            }
            std::printf("  (ours %.1f ns per frame)\n", ours * 1e9);
        }
        std::printf("Time per frame of N text frames from one buffer:\n");
        for (qint64 count = 1; count <= 1000000; count *= 10) {
            const double perFrame
                = m_secondsPerItem.value(QStringLiteral("BM_TextFrames_Ours/%1").arg(count));
            if (perFrame > 0) {
                std::printf("  N=%-8lld %8.1f ns\n", static_cast<long long>(count), perFrame * 1e9);
            }
        }
    }

private:
    // Keyed by case name with arguments, in seconds per frame; a later median for the same name
    // replaces the earlier one.
    QMap<QString, double> m_secondsPerItem;
};

} // namespace

int main(int argc, char** argv)
{
    qInstallMessageHandler(discardMessages);
    std::vector<char*> arguments(argv, argv + argc);
    // Interleaved repetitions: drifts of clock and cache state fall on every case alike.
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    // Writable arrays, not literals, because the argument list holds plain char pointers. The
    // medians are all that the ratios need, so the single repetitions can stay out of the output.
    char onlyAggregates[] = "--benchmark_report_aggregates_only=true";
    // Both flags go right after the program name and ahead of the user's arguments, so the same
    // flag given on the command line is parsed later and wins.
    arguments.insert(arguments.begin() + 1, onlyAggregates);
    arguments.insert(arguments.begin() + 1, interleave);
    int count = int(arguments.size());
    // Removes the flags it recognises and lowers count to match, so whatever the next check still
    // finds is an unknown argument and ends the program with 1.
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) {
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}
