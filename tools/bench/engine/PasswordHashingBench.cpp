// The price of one login's password check, paid once per login and once per password change,
// and the stretch inside it against the crypto library's own PBKDF2, which sets the HMAC up
// again in every round; the executable's main() is in EngineBench.cpp.
#include "engine/src/PasswordHashing.h"

#include "model/users_rooms/src/User.h"

#include <QByteArray>
#include <QString>

#include <benchmark/benchmark.h>

#include <openssl/evp.h>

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

// One stretch of a stored value's work factor, both ways; the bytes are the same.
const QByteArray kStretchPassword = User::passwordHash(QStringLiteral("correct horse")).toLatin1();
const QByteArray kStretchSalt(PasswordHashing::kSaltSize, '\x5a');

void BM_StretchPreparedHmac(benchmark::State& state)
{
    for (auto _ : state) {
        const QByteArray digest = PasswordHashing::pbkdf2HmacSha256(
            kStretchPassword, kStretchSalt, PasswordHashing::kIterations, 32);
        benchmark::DoNotOptimize(digest.constData());
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("stretches");
}
BENCHMARK(BM_StretchPreparedHmac)->Unit(benchmark::kMillisecond);

void BM_StretchOpenSslPbkdf2(benchmark::State& state)
{
    QByteArray digest(32, Qt::Uninitialized);
    for (auto _ : state) {
        PKCS5_PBKDF2_HMAC(kStretchPassword.constData(), int(kStretchPassword.size()),
            reinterpret_cast<const unsigned char*>(kStretchSalt.constData()),
            int(kStretchSalt.size()), PasswordHashing::kIterations, EVP_sha256(), 32,
            reinterpret_cast<unsigned char*>(digest.data()));
        benchmark::DoNotOptimize(digest.constData());
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("stretches");
}
BENCHMARK(BM_StretchOpenSslPbkdf2)->Unit(benchmark::kMillisecond);

} // namespace
