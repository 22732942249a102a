#include "foundation/system_info_kit/src/impl/DiskUseInfoWorker.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using system_info_kit_impl::DiskUseInfoWorker;

namespace {

// One walk of a directory holding range(0) files in folders of 100, as attachments are kept;
// the counter gives the pause the monitor takes after such a walk.
void BM_DirectoryWalk(benchmark::State& state)
{
    QTemporaryDir dir;
    const int fileCount = int(state.range(0));
    for (int i = 0; i < fileCount; ++i) {
        const QString folder = dir.filePath(QString::number(i / 100));
        if (i % 100 == 0)
            QDir().mkpath(folder);
        QFile file(folder + QLatin1Char('/') + QString::number(i));
        file.open(QIODevice::WriteOnly);
        file.write("x");
    }
    DiskUseInfoWorker* worker = DiskUseInfoWorker::getOrCreateInstance(dir.path());
    qint64 walkNs = 0;
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(worker->fetch());
        walkNs = std::chrono::duration_cast<std::chrono::nanoseconds>(
            std::chrono::steady_clock::now() - started)
                     .count();
    }
    state.counters["pause_ms"] = double(DiskUseInfoWorker::pauseAfterWalkMs(walkNs / 1000000));
    delete worker;
}
BENCHMARK(BM_DirectoryWalk)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
