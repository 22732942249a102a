/*
 * Keeps a sampling thread alive only while its sample signal has a receiver. updateState() starts
 * or stops it from the owning side, and watchMonitor() repeats that check when a monitor dies. The
 * thread itself alternates sampleAndEmit() with a sliced sleep until stop() requests interruption.
 */
#include "foundation/system_info_kit/src/impl/SamplingThread.h"

#include "foundation/execution_monitor/src/ExecutionMonitor.h"
#include "foundation/prime/src/ThreadSanitizer.h"

#include <QDebug>
#include <QTimer>

namespace system_info_kit_impl {

namespace {
// The period's sleep is cut into slices so that a stop request is seen quickly.
constexpr int SleepSliceMs = 50;
} // namespace

SamplingThread::SamplingThread(QObject* parent)
    : QThread(parent)
{ }

SamplingThread::~SamplingThread()
{
    if (isRunning())
        stop();
}

void SamplingThread::watchMonitor(QObject* monitor)
{
    // QObject emits destroyed before it drops the connections, so an immediate check would still
    // count the dying monitor; the zero timer delays it.
    connect(monitor, &QObject::destroyed, this,
        [this] { QTimer::singleShot(0, this, [this] { updateState(); }); });
    updateState();
}

void SamplingThread::updateState()
{
    if (isSignalConnected(sampleSignal())) {
        if (!isRunning())
            start(QThread::LowestPriority);
    } else if (isRunning()) {
        stop();
        onStoppedForLackOfMonitors();
    }
}

void SamplingThread::stop()
{
    requestInterruption();
    if (wait(StopTimeoutMs)) {
        // wait() may return on Qt's own state, an ordering ThreadSanitizer cannot see.
        ThreadSanitizer::acquire(this);
        return;
    }
    qCritical() << "Can't normally exit thread. Terminating...";
    terminate();
    wait(TerminateTimeoutMs);
}

std::mutex& SamplingThread::sampleHandOffMutex()
{
    static std::mutex mutex;
    return mutex;
}

void SamplingThread::run()
{
    ExecutionMonitor::execute([this] { runMonitored(); });
    // Pairs with the acquire in stop(), so it has to stay the last step.
    ThreadSanitizer::release(this);
}

void SamplingThread::runMonitored()
{
    while (!isInterruptionRequested()) {
        sampleAndEmit();
        // At most 20 slices of 50 ms make up the 1000 ms period.
        for (int slept = 0; slept < SamplePeriodMs && !isInterruptionRequested();
             slept += SleepSliceMs)
            msleep(SleepSliceMs);
    }
}

} // namespace system_info_kit_impl
