// Logins per second through the password pool: 50 clients, each with one password check in
// flight and the next sent as soon as the answer is back, alone and beside a flood of 200
// connections guessing one name (each with its one check in flight, the most the login lets a
// connection have): unthrottled, every guess at once again; throttled, one guess per
// connection per cap of the hold. The executable's main() is in EngineBench.cpp.
#include "engine/src/PasswordHashing.h"
#include "engine/src/PasswordWorkPool.h"

#include "model/users_rooms/src/User.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <functional>

namespace {

constexpr int kClients = 50;
constexpr int kFlooders = 200;
constexpr int kLoginsPerIteration = 200;
// Throttled, the 200 flooders come back once per 30 s hold: a guess every 150 ms.
constexpr int kThrottledGuessEveryMillis = 30000 / kFlooders;

enum Flood { NoFlood, UnthrottledFlood, ThrottledFlood };

void BM_PoolLogins(benchmark::State& state)
{
    const auto flood = Flood(state.range(0));
    PasswordWorkPool pool;
    QObject context;
    const QString sha1Hex = User::passwordHash(QStringLiteral("correct horse"));
    const QString stored = PasswordHashing::storedForm(sha1Hex);
    const QString wrong = User::passwordHash(QStringLiteral("guess"));
    bool isRunning = true;
    std::function<void()> guess = [&] {
        pool.verify(&context, stored, wrong, [&](bool) {
            if (isRunning && flood == UnthrottledFlood) {
                guess();
            }
        });
    };
    QTimer throttled;
    QObject::connect(&throttled, &QTimer::timeout, [&] { guess(); });
    if (flood == UnthrottledFlood) {
        for (int i = 0; i < kFlooders; ++i) {
            guess();
        }
    } else if (flood == ThrottledFlood) {
        throttled.start(kThrottledGuessEveryMillis);
    }
    qint64 worstMillis = 0;
    qint64 logins = 0;
    for (auto _ : state) {
        int done = 0;
        int sent = 0;
        std::function<void()> login = [&] {
            ++sent;
            QElapsedTimer timer;
            timer.start();
            pool.verify(&context, stored, sha1Hex, [&, timer](bool) {
                worstMillis = std::max(worstMillis, timer.elapsed());
                ++done;
                if (sent < kLoginsPerIteration) {
                    login();
                }
            });
        };
        for (int i = 0; i < kClients; ++i) {
            login();
        }
        while (done < kLoginsPerIteration) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        logins += done;
    }
    isRunning = false;
    throttled.stop();
    while (pool.queuedJobCount() > 0 || pool.waitingJobCount() > 0) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    state.SetItemsProcessed(logins);
    state.counters["worst_login_ms"] = double(worstMillis);
    state.counters["threads"] = pool.threadCount();
    state.SetLabel(flood == NoFlood     ? "alone"
            : flood == UnthrottledFlood ? "beside an unthrottled flood"
                                        : "beside a throttled flood");
}
BENCHMARK(BM_PoolLogins)
    ->Arg(NoFlood)
    ->Arg(UnthrottledFlood)
    ->Arg(ThrottledFlood)
    ->Iterations(3)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
