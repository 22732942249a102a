#include "directory_sync/src/DirectoryServerSession.h"
#include "directory_sync/src/DirectoryServerSynchronizer.h"
#include "directory_sync/tests/DirectorySyncTestStack.h"
#include "test_support/src/SlapdFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>

using directory_sync_test::DirectoryOptions;
using directory_sync_test::DirectorySyncTestStack;
using test_support::SlapdFixture;

namespace {

constexpr int kDirectoryUsers = 2000;

/// Runs the loop until done() holds or the time is up; the gaps between two ticks of a 1 ms
/// timer meanwhile, in milliseconds.
QList<double> loopGapsUntil(const std::function<bool()>& done, int timeoutMs)
{
    QList<double> gaps;
    QElapsedTimer clock;
    clock.start();
    qint64 previousNs = clock.nsecsElapsed();
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 nowNs = clock.nsecsElapsed();
        gaps.append(double(nowNs - previousNs) / 1e6);
        previousNs = nowNs;
    });
    tick.start();
    while (!done() && clock.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    return gaps;
}

double percentile(QList<double> values, double share)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    return values.at(qMin(values.size() - 1, qsizetype(share * double(values.size()))));
}

// One synchronisation of a directory of 2,000 users: the first creates them all, the second
// finds them unchanged. The counters give the loop's gaps between 1 ms ticks meanwhile.
void BM_DirectorySyncOf2000Users(benchmark::State& state)
{
    SlapdFixture server;
    if (!server.start(SlapdFixture::Options { false, false, 0 })) {
        state.SkipWithError(qPrintable(server.error()));
        return;
    }
    QList<SlapdFixture::User> people;
    for (int i = 0; i < kDirectoryUsers; ++i) {
        people.append({ QStringLiteral("person%1").arg(i), QStringLiteral("pw-%1").arg(i),
            { { QStringLiteral("telephoneNumber"), { QByteArray::number(1000 + i) } } } });
    }
    if (!server.addUsers(people)) {
        state.SkipWithError(qPrintable(server.error()));
        return;
    }
    DirectorySyncTestStack stack;
    stack.setOptions(DirectoryOptions::forServer(server));
    for (auto _ : state) {
        auto* synchronizer = new DirectoryServerSynchronizer(stack.engine(), nullptr);
        const auto running = [synchronizer] {
            return synchronizer->findChild<DirectoryServerSession*>() != nullptr;
        };
        const QString lastName = QStringLiteral("person%1").arg(kDirectoryUsers - 1);
        // The first synchronisation runs from the event loop right after the construction and
        // creates every user.
        QElapsedTimer first;
        first.start();
        const QList<double> firstGaps
            = loopGapsUntil([&] { return !stack.user(lastName).isNull() && !running(); }, 600000);
        state.counters["first_sync_s"] = double(first.nsecsElapsed()) / 1e9;
        state.counters["first_gap_p50_ms"] = percentile(firstGaps, 0.5);
        state.counters["first_gap_p99_ms"] = percentile(firstGaps, 0.99);
        state.counters["first_gap_max_ms"] = percentile(firstGaps, 1.0);
        // The next one finds them all unchanged.
        QElapsedTimer repeat;
        repeat.start();
        synchronizer->sync();
        const QList<double> repeatGaps = loopGapsUntil([&] { return !running(); }, 600000);
        state.counters["repeat_sync_s"] = double(repeat.nsecsElapsed()) / 1e9;
        state.counters["repeat_gap_p99_ms"] = percentile(repeatGaps, 0.99);
        state.counters["repeat_gap_max_ms"] = percentile(repeatGaps, 1.0);
        delete synchronizer;
    }
}

} // namespace

BENCHMARK(BM_DirectorySyncOf2000Users)->Iterations(1)->Unit(benchmark::kMillisecond);
