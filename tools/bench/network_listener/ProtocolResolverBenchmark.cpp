// A GET header block of the given size, one header line per segment, as a peer that sends each
// line alone delivers it. `Fed`: the resolver's scan takes each segment once (and, as on a plain
// socket, copies the bytes buffered so far). `Whole`: every segment looks at everything buffered
// again from its first byte. The time per byte stays flat for the first and grows with the
// block for the second.
#include "qtaux_network/src/TcpSocketProtocolResolver.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QList>

namespace {

QList<QByteArray> segments(qsizetype blockSize)
{
    QList<QByteArray> result { QByteArrayLiteral("GET / HTTP/1.1\r\n") };
    qsizetype size = result.first().size();
    while (size < blockSize) {
        result.append(QByteArrayLiteral("X-Filler: 0123456789abcdef\r\n"));
        size += result.last().size();
    }
    return result;
}

void fed(benchmark::State& state)
{
    const QList<QByteArray> pieces = segments(state.range(0));
    qsizetype total = 0;
    for (auto _ : state) {
        TcpSocketProtocolResolver::Scan scan;
        QByteArray buffered;
        for (const QByteArray& piece : pieces) {
            buffered += piece;
            const QByteArray peeked(buffered.constData(), buffered.size());
            benchmark::DoNotOptimize(
                scan.feed(QByteArrayView(peeked).sliced(buffered.size() - piece.size())));
        }
        total += buffered.size();
    }
    state.SetBytesProcessed(total);
}

void whole(benchmark::State& state)
{
    const QList<QByteArray> pieces = segments(state.range(0));
    qsizetype total = 0;
    for (auto _ : state) {
        QByteArray buffered;
        for (const QByteArray& piece : pieces) {
            buffered += piece;
            benchmark::DoNotOptimize(TcpSocketProtocolResolver::resolveBytes(buffered));
        }
        total += buffered.size();
    }
    state.SetBytesProcessed(total);
}

} // namespace

BENCHMARK(fed)->Name("HeaderLinePerSegment/Fed")->RangeMultiplier(4)->Range(512, 32768);
BENCHMARK(whole)->Name("HeaderLinePerSegment/Whole")->RangeMultiplier(4)->Range(512, 32768);
BENCHMARK_MAIN();
