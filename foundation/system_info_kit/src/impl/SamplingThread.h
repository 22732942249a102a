#pragma once

#include <QMetaMethod>
#include <QThread>

#include <mutex>

namespace system_info_kit_impl {

/// A lowest-priority thread that takes one sample a second while its sample signal has any
/// receiver. The object lives on the thread that made it, where updateState() runs.
class SamplingThread : public QThread
{
    Q_OBJECT

public:
    static constexpr int SamplePeriodMs = 1000;
    static constexpr int StopTimeoutMs = 2000;
    static constexpr int TerminateTimeoutMs = 100;

    explicit SamplingThread(QObject* parent = nullptr);
    ~SamplingThread() override;

    /// Starts the thread while the sample signal is connected, stops it when it is not.
    void updateState();
    /// Requests interruption and waits; terminates a thread that does not end in time.
    void stop();

    /// A receiver of a sample calls this before it reads the sample: see emitSample().
    static void takeSample() { const std::lock_guard lock(sampleHandOffMutex()); }

protected:
    /// Re-evaluates the state once a monitor is gone (and its connection with it).
    void watchMonitor(QObject* monitor);
    /// Takes one sample and emits it; may give up when interruption is requested.
    virtual void sampleAndEmit() = 0;
    virtual QMetaMethod sampleSignal() const = 0;
    /// Emits a sample signal to the receivers' thread. The queued call copies the sample and
    /// hands it over through Qt's event queue, an ordering ThreadSanitizer does not see; the
    /// copy is made under a lock that every receiver takes (takeSample()) before it reads it.
    template <typename Emit> void emitSample(Emit&& emitSignal)
    {
        const std::lock_guard lock(sampleHandOffMutex());
        emitSignal();
    }
    /// Called on the owning thread after the thread stopped for want of monitors.
    virtual void onStoppedForLackOfMonitors() { }

    void run() override;
    void runMonitored();

private:
    static std::mutex& sampleHandOffMutex();
};

} // namespace system_info_kit_impl
