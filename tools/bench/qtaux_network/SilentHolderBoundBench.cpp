#include "qtaux_network/src/SilentHolderBound.h"

#include <benchmark/benchmark.h>

#include <QByteArray>

#include <vector>

namespace {

QByteArray network(int i) { return QByteArray::number(i); }

// A full bound of silent holders over 16 networks: every admission closes one and counts the
// newcomer, who falls silent in turn.
void BM_AdmitAtAFullBound(benchmark::State& state)
{
    const int total = int(state.range(0));
    qint64 clock = 0;
    SilentHolderBound bound({ total, total, 1000 }, [&] { return clock; });
    for (int i = 0; i < total; ++i)
        bound.admit(network(i % 16));
    int next = 0;
    for (auto _ : state) {
        clock += 1000;
        benchmark::DoNotOptimize(bound.admit(network(16 + next++ % 16)));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AdmitAtAFullBound)->Arg(1024)->Arg(4096)->Arg(65536);

// What each message of a holder costs: one touch, the holder moved to the end of its list.
void BM_Touch(benchmark::State& state)
{
    const int total = int(state.range(0));
    SilentHolderBound bound({ total, total, 1000 });
    std::vector<quint64> ids;
    for (int i = 0; i < total; ++i)
        ids.push_back(bound.admit(network(i % 16)).id);
    size_t next = 0;
    for (auto _ : state) {
        bound.touch(ids[next]);
        next = (next + 1) % ids.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Touch)->Arg(1024)->Arg(65536);

} // namespace

BENCHMARK_MAIN();
