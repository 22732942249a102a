#pragma once

#include <QAbstractEventDispatcher>
#include <QHash>

#include <atomic>
#include <map>

class QSocketNotifier;

namespace tcp_connection_impl {

/// The event loop of a TCP worker thread. A worker thread serves a share of all connections;
/// Qt's own dispatcher polls every socket of the thread at each wake-up, so each message
/// received or sent cost the thread a pass over all of its sockets. This one keeps the sockets
/// in an epoll set, so that a wake-up costs what is ready, not what is open. Level-triggered,
/// with the activation rules of Qt's dispatcher: a hang-up or an error activates every notifier
/// of the socket. Timers fire at most once per pass, as Qt's do, and only those due when the
/// pass began: a timer an earlier handler of the pass started (even under a freed id, which Qt
/// hands out again at once) waits for its interval. Used on one thread only;
/// wakeUp() and interrupt() may be called from any thread.
class EpollEventDispatcher final : public QAbstractEventDispatcher
{
    Q_OBJECT

public:
    explicit EpollEventDispatcher(QObject* parent = nullptr);
    ~EpollEventDispatcher() override;

    bool processEvents(QEventLoop::ProcessEventsFlags flags) override;

    void registerSocketNotifier(QSocketNotifier* notifier) override;
    void unregisterSocketNotifier(QSocketNotifier* notifier) override;

    void registerTimer(
        int timerId, qint64 interval, Qt::TimerType timerType, QObject* object) override;
    bool unregisterTimer(int timerId) override;
    bool unregisterTimers(QObject* object) override;
    QList<TimerInfo> registeredTimers(QObject* object) const override;
    int remainingTime(int timerId) override;

    void wakeUp() override;
    void interrupt() override;

private:
    struct Watch
    {
        // Indexed by QSocketNotifier::Type: Read, Write, Exception.
        QSocketNotifier* notifiers[3] = {};
    };
    struct Timer
    {
        qint64 interval = 0;
        Qt::TimerType timerType = Qt::CoarseTimer;
        QObject* object = nullptr;
        /// Tells this registration from an earlier one under the same id.
        quint64 registration = 0;
        std::multimap<qint64, int>::iterator due;
    };

    void updateWatch(int fd, const Watch& watch, bool isNew);
    void schedule(int timerId, Timer& timer, qint64 nowMillis);
    /// Milliseconds until the first timer is due: 0 when one is due, -1 without timers.
    int millisUntilNextTimer() const;
    int activateSocketNotifiers(int readyCount, QEventLoop::ProcessEventsFlags flags);
    int fireDueTimers();
    static qint64 nowMillis();

    int m_epollFd = -1;
    int m_wakeUpFd = -1;
    std::atomic<bool> m_isWakeUpPending { false };
    std::atomic<bool> m_isInterrupted { false };
    QHash<int, Watch> m_watches;
    QHash<int, Timer> m_timers;
    std::multimap<qint64, int> m_timersByDue;
    quint64 m_lastTimerRegistration = 0;
};

} // namespace tcp_connection_impl
