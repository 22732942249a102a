// The price of one login's password check, paid once per login and once per password change;
// the executable's main() is in EngineBench.cpp.
#include "engine/src/PasswordHashing.h"

#include "model/users_rooms/src/User.h"

#include <QString>

#include <benchmark/benchmark.h>

namespace {

void BM_MatchesStretched(benchmark::State& state)
{
    const QString sha1Hex = User::passwordHash(QStringLiteral("correct horse"));
    const QString stored = PasswordHashing::storedForm(sha1Hex);
    for (auto _ : state) {
        const bool matches = PasswordHashing::matches(stored, sha1Hex);
        benchmark::DoNotOptimize(matches);
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("verifications");
}
BENCHMARK(BM_MatchesStretched)->Unit(benchmark::kMillisecond);

void BM_MatchesLegacy(benchmark::State& state)
{
    const QString sha1Hex = User::passwordHash(QStringLiteral("correct horse"));
    for (auto _ : state) {
        const bool matches = PasswordHashing::matches(sha1Hex, sha1Hex);
        benchmark::DoNotOptimize(matches);
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("verifications");
}
BENCHMARK(BM_MatchesLegacy);

} // namespace
