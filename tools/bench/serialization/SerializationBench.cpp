// Encode and parse throughput of argument lists and the frame reader.
#include "serialization/src/ArgList.h"
#include "serialization/src/DataFrame.h"

#include <benchmark/benchmark.h>

#include <cstring>

#include <malloc.h>

namespace {

constexpr int kSmallElements = 10000;
constexpr qsizetype kLargeSize = 8 * 1024 * 1024;
constexpr int kFrames = 10000;
constexpr int kFrameLimit = DataFrame::MaxDataSize;

/// The mix of a typical message body: flags, ids, counters, short texts and small id lists.
ArgList mixedSmallList()
{
    ArgList list;
    // The list's own size ends the loop, while i only picks the kind of element and its value.
    for (int i = 0; list.size() < kSmallElements; ++i) {
        switch (i % 6) {
        case 0:
            list.appendBool(i % 2 == 0);
            break;
        case 1:
            // The cast comes before the multiplication because the product outgrows 32 bits: i =
            // 9997 gives 9,997,029,991.
            list.appendInt64(qint64(i) * 1000003);
            break;
        case 2:
            list.appendInt32(i);
            break;
        case 3:
            list.appendString(QStringLiteral("user%1").arg(i));
            break;
        case 4:
            list.appendInt16(qint16(i));
            break;
        default:
            list.appendInt64List(QList<qint64> { i, i + 1, i + 2 });
            break;
        }
    }
    return list;
}

// Builds the list anew in each pass, so the growth of its buffer is part of the cost. The text and
// the id list are made beforehand, which keeps number formatting and list construction out of the
// timing.
void encodeMixedSmall(benchmark::State& state)
{
    const ArgList source = mixedSmallList();
    const QString text = QStringLiteral("user12345");
    const QList<qint64> ids = { 1, 2, 3 };
    for (auto _ : state) {
        ArgList list;
        for (int i = 0; i < kSmallElements; ++i) {
            switch (i % 6) {
            case 0:
                list.appendBool(true);
                break;
            case 1:
                list.appendInt64(i);
                break;
            case 2:
                list.appendInt32(i);
                break;
            case 3:
                list.appendString(text);
                break;
            case 4:
                list.appendInt16(qint16(i));
                break;
            default:
                list.appendInt64List(ids);
                break;
            }
        }
        // Handing over the pointer to the encoded bytes makes the compiler treat them as used, so
        // the appends cannot be optimized away.
        benchmark::DoNotOptimize(list.data().constData());
    }
    state.SetItemsProcessed(state.iterations() * kSmallElements);
    state.SetBytesProcessed(state.iterations() * source.data().size());
}
BENCHMARK(encodeMixedSmall);

// Parses bytes that were encoded once before the loop. The list is new in each pass, so its set-up
// and release are timed along with the parse.
void parseMixedSmall(benchmark::State& state)
{
    const QByteArray bytes = mixedSmallList().data();
    for (auto _ : state) {
        ArgList list;
        const bool ok = ArgList::fromByteArray(bytes, &list);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(list.size());
    }
    state.SetItemsProcessed(state.iterations() * kSmallElements);
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(parseMixedSmall);

void encodeLargeByteArray(benchmark::State& state)
{
    const QByteArray payload(kLargeSize, 'x');
    for (auto _ : state) {
        ArgList list;
        list.appendByteArray(payload);
        benchmark::DoNotOptimize(list.data().constData());
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * kLargeSize);
}
BENCHMARK(encodeLargeByteArray);

/// The parse shares the input and checks one header; the getter's copy is what costs.
void parseLargeByteArray(benchmark::State& state)
{
    ArgList source;
    source.appendByteArray(QByteArray(kLargeSize, 'x'));
    const QByteArray bytes = source.data();
    for (auto _ : state) {
        ArgList list;
        QByteArray payload;
        // The getter runs only if the parse succeeded, since && stops at the first false.
        const bool ok = ArgList::fromByteArray(bytes, &list) && list.getByteArray(0, &payload);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(payload.constData());
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * kLargeSize);
}
BENCHMARK(parseLargeByteArray);

/// The yardstick for the two above: one plain copy of 8 MiB into a fresh array.
void plainCopyLarge(benchmark::State& state)
{
    const QByteArray payload(kLargeSize, 'x');
    for (auto _ : state) {
        // Qt::Uninitialized skips filling the new array, so its bytes are written once, by the
        // memcpy. A filled array would be written twice and make the yardstick too slow.
        QByteArray copy(payload.size(), Qt::Uninitialized);
        std::memcpy(copy.data(), payload.constData(), size_t(payload.size()));
        benchmark::DoNotOptimize(copy.constData());
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * kLargeSize);
}
BENCHMARK(plainCopyLarge);

// One frame with 32 equal letters as its data. The letter follows the index and wraps after 26, so
// i = 27 gives 'b' again.
QByteArray smallFrame(int i) { return DataFrame(QByteArray(32, char('a' + i % 26))).toByteArray(); }

// Reads 10,000 frames that lie back to back in one buffer. This shows what taking a frame off the
// front costs while many more still follow it.
void readFramesFromOneBuffer(benchmark::State& state)
{
    QByteArray stream;
    for (int i = 0; i < kFrames; ++i) {
        stream += smallFrame(i);
    }
    for (auto _ : state) {
        // readFrom() changes the buffer it is given, so each pass works on its own copy and leaves
        // stream whole.
        QByteArray buffer = stream;
        int frames = 0;
        // A null frame ends the loop: it is the sign that the buffer holds no further complete
        // frame.
        while (!DataFrame::readFrom(&buffer, kFrameLimit).isNull()) {
            ++frames;
        }
        if (frames != kFrames) {
            state.SkipWithError("lost frames");
        }
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
    state.SetBytesProcessed(state.iterations() * stream.size());
}
BENCHMARK(readFramesFromOneBuffer);

// Reads the same frames as the case above, but each from a buffer that holds nothing else.
// Comparing the two shows what the bytes waiting behind a frame add to the cost.
void readFramesEachFromItsOwnBuffer(benchmark::State& state)
{
    QList<QByteArray> frames;
    qsizetype total = 0;
    for (int i = 0; i < kFrames; ++i) {
        frames.append(smallFrame(i));
        // Summed here, outside the timing, to give the bytes handled per pass.
        total += frames.last().size();
    }
    for (auto _ : state) {
        for (const QByteArray& frame : frames) {
            QByteArray buffer = frame;
            benchmark::DoNotOptimize(DataFrame::readFrom(&buffer, kFrameLimit).isNull());
        }
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
    state.SetBytesProcessed(state.iterations() * total);
}
BENCHMARK(readFramesEachFromItsOwnBuffer);

} // namespace

// Stands in for BENCHMARK_MAIN(), so that the allocator settings are in force before the first
// benchmark allocates.
int main(int argc, char** argv)
{
    // Keep freed memory in the process: otherwise every iteration that builds a list of some
    // hundred kilobytes pays for fresh pages from the kernel, and the figures measure the
    // allocator's trimming instead of the encoding.
    mallopt(M_MMAP_THRESHOLD, 64 * 1024 * 1024);
    // Free memory at the top of the heap goes back to the kernel only once it exceeds 256 MiB, far
    // more than one 8 MiB payload and its encoded copy.
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
    benchmark::Initialize(&argc, argv);
    // Initialize() has removed the flags it knows from argv, so whatever is left is a mistyped
    // option and ends the program with 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
