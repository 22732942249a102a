#include "server/tcp_connection/src/impl/EpollEventDispatcher.h"

#include "foundation/prime/src/ThreadSanitizer.h"

#include <QCoreApplication>
#include <QDebug>
#include <QEvent>
#include <QSocketNotifier>
#include <QVarLengthArray>

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <limits>

namespace tcp_connection_impl {

namespace {

constexpr int MaxReadyPerPass = 256;

// Which ready conditions activate a notifier of each type, as Qt's own dispatcher has it.
constexpr uint32_t ActivatingEvents[3] = {
    EPOLLIN | EPOLLHUP | EPOLLERR, // Read
    EPOLLOUT | EPOLLHUP | EPOLLERR, // Write
    EPOLLPRI | EPOLLHUP | EPOLLERR, // Exception
};
constexpr uint32_t WatchedEvents[3] = { EPOLLIN, EPOLLOUT, EPOLLPRI };

} // namespace

EpollEventDispatcher::EpollEventDispatcher(QObject* parent)
    : QAbstractEventDispatcher(parent)
    , m_epollFd(epoll_create1(EPOLL_CLOEXEC))
    , m_wakeUpFd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
    if (m_epollFd < 0 || m_wakeUpFd < 0) {
        qFatal("Cannot create the worker thread's event loop: %s", std::strerror(errno));
    }
    epoll_event event {};
    event.events = EPOLLIN;
    event.data.fd = m_wakeUpFd;
    if (epoll_ctl(m_epollFd, EPOLL_CTL_ADD, m_wakeUpFd, &event) != 0) {
        qFatal("Cannot create the worker thread's event loop: %s", std::strerror(errno));
    }
}

EpollEventDispatcher::~EpollEventDispatcher()
{
    // The last wake-up (a quit()'s) came before Qt let the thread end and destroy its loop.
    ThreadSanitizer::acquire(this);
    close(m_wakeUpFd);
    close(m_epollFd);
}

bool EpollEventDispatcher::processEvents(QEventLoop::ProcessEventsFlags flags)
{
    m_isInterrupted.store(false, std::memory_order_relaxed);
    emit awake();
    // Whatever a thread did before it posted here (or moved an object here with its posted
    // events) comes before the event's handling: Qt's event queue orders the two under its own
    // lock, which ThreadSanitizer cannot see. Every post wakes the loop, which marks it.
    ThreadSanitizer::acquire(this);
    QCoreApplication::sendPostedEvents();

    const bool canWait = flags.testFlag(QEventLoop::WaitForMoreEvents)
        && !m_isInterrupted.load(std::memory_order_relaxed);
    const int timeout = canWait ? millisUntilNextTimer() : 0;
    if (canWait) {
        emit aboutToBlock();
    }
    std::array<epoll_event, MaxReadyPerPass> ready;
    int readyCount = epoll_wait(m_epollFd, ready.data(), int(ready.size()), timeout);
    if (readyCount < 0) {
        if (errno != EINTR) {
            qWarning("epoll_wait failed: %s", std::strerror(errno));
        }
        readyCount = 0;
    }

    int handled = 0;
    const bool isActivatingSockets = !flags.testFlag(QEventLoop::ExcludeSocketNotifiers);
    // What was ready is taken first: a notifier's handler may add, change or drop watches.
    QVarLengthArray<std::pair<QSocketNotifier*, int>, 64> activations;
    for (int i = 0; i < readyCount; ++i) {
        const int fd = ready[i].data.fd;
        if (fd == m_wakeUpFd) {
            eventfd_t count = 0;
            eventfd_read(m_wakeUpFd, &count);
            m_isWakeUpPending.store(false, std::memory_order_release);
            ++handled;
            continue;
        }
        const auto watch = isActivatingSockets ? m_watches.constFind(fd) : m_watches.constEnd();
        if (watch == m_watches.constEnd()) {
            continue;
        }
        for (int type = 0; type < 3; ++type) {
            QSocketNotifier* notifier = watch->notifiers[type];
            if (notifier && (ready[i].events & ActivatingEvents[type])) {
                activations.append({ notifier, fd });
            }
        }
    }
    for (const auto& [notifier, fd] : std::as_const(activations)) {
        // Still registered: a handler before this one may have dropped or replaced it.
        const auto watch = m_watches.constFind(fd);
        if (watch == m_watches.constEnd() || watch->notifiers[notifier->type()] != notifier) {
            continue;
        }
        QEvent event(QEvent::SockAct);
        QCoreApplication::sendEvent(notifier, &event);
        ++handled;
    }
    handled += fireDueTimers();
    return handled > 0;
}

void EpollEventDispatcher::registerSocketNotifier(QSocketNotifier* notifier)
{
    const int fd = int(notifier->socket());
    const int type = int(notifier->type());
    const auto existing = m_watches.find(fd);
    const bool isNew = existing == m_watches.end();
    Watch& watch = isNew ? m_watches[fd] : *existing;
    if (watch.notifiers[type] && watch.notifiers[type] != notifier) {
        qWarning("A second socket notifier of one type for socket %d", fd);
    }
    watch.notifiers[type] = notifier;
    updateWatch(fd, watch, isNew);
}

void EpollEventDispatcher::unregisterSocketNotifier(QSocketNotifier* notifier)
{
    const int fd = int(notifier->socket());
    const auto watch = m_watches.find(fd);
    if (watch == m_watches.end() || watch->notifiers[notifier->type()] != notifier) {
        return;
    }
    watch->notifiers[notifier->type()] = nullptr;
    if (!watch->notifiers[0] && !watch->notifiers[1] && !watch->notifiers[2]) {
        m_watches.erase(watch);
        // A socket already closed has left the set by itself.
        epoll_ctl(m_epollFd, EPOLL_CTL_DEL, fd, nullptr);
        return;
    }
    updateWatch(fd, *watch, false);
}

void EpollEventDispatcher::updateWatch(int fd, const Watch& watch, bool isNew)
{
    epoll_event event {};
    event.data.fd = fd;
    for (int type = 0; type < 3; ++type) {
        if (watch.notifiers[type]) {
            event.events |= WatchedEvents[type];
        }
    }
    // The set may know the number from a socket closed without its notifiers going first, or
    // not know it any more after such a close.
    int result = epoll_ctl(m_epollFd, isNew ? EPOLL_CTL_ADD : EPOLL_CTL_MOD, fd, &event);
    if (result != 0 && errno == (isNew ? EEXIST : ENOENT)) {
        result = epoll_ctl(m_epollFd, isNew ? EPOLL_CTL_MOD : EPOLL_CTL_ADD, fd, &event);
    }
    if (result != 0) {
        qWarning("Cannot watch socket %d: %s", fd, std::strerror(errno));
    }
}

void EpollEventDispatcher::registerTimer(
    int timerId, qint64 interval, Qt::TimerType timerType, QObject* object)
{
    unregisterTimer(timerId);
    Timer& timer = m_timers[timerId];
    timer.interval = interval;
    timer.timerType = timerType;
    timer.object = object;
    timer.registration = ++m_lastTimerRegistration;
    timer.due = m_timersByDue.end();
    schedule(timerId, timer, nowMillis());
}

bool EpollEventDispatcher::unregisterTimer(int timerId)
{
    const auto timer = m_timers.find(timerId);
    if (timer == m_timers.end()) {
        return false;
    }
    m_timersByDue.erase(timer->due);
    m_timers.erase(timer);
    return true;
}

bool EpollEventDispatcher::unregisterTimers(QObject* object)
{
    bool found = false;
    for (auto timer = m_timers.begin(); timer != m_timers.end();) {
        if (timer->object == object) {
            m_timersByDue.erase(timer->due);
            timer = m_timers.erase(timer);
            found = true;
        } else {
            ++timer;
        }
    }
    return found;
}

QList<QAbstractEventDispatcher::TimerInfo> EpollEventDispatcher::registeredTimers(
    QObject* object) const
{
    QList<TimerInfo> timers;
    for (auto timer = m_timers.constBegin(); timer != m_timers.constEnd(); ++timer) {
        if (timer->object == object) {
            timers.append(TimerInfo(timer.key(), int(timer->interval), timer->timerType));
        }
    }
    return timers;
}

int EpollEventDispatcher::remainingTime(int timerId)
{
    const auto timer = m_timers.constFind(timerId);
    if (timer == m_timers.constEnd()) {
        return -1;
    }
    return int(qMax<qint64>(0, timer->due->first - nowMillis()));
}

void EpollEventDispatcher::wakeUp()
{
    // Before the write, which may let the loop handle the post at once; and after it, for the
    // loop's end, which closes what it wrote to.
    ThreadSanitizer::release(this);
    // One write until the loop has taken it: posting many events costs one wake-up.
    if (!m_isWakeUpPending.exchange(true, std::memory_order_acq_rel)) {
        eventfd_write(m_wakeUpFd, 1);
    }
    ThreadSanitizer::release(this);
}

void EpollEventDispatcher::interrupt()
{
    m_isInterrupted.store(true, std::memory_order_relaxed);
    wakeUp();
}

void EpollEventDispatcher::schedule(int timerId, Timer& timer, qint64 now)
{
    if (timer.due != m_timersByDue.end()) {
        m_timersByDue.erase(timer.due);
    }
    timer.due = m_timersByDue.emplace(now + timer.interval, timerId);
}

int EpollEventDispatcher::millisUntilNextTimer() const
{
    if (m_timersByDue.empty()) {
        return -1;
    }
    const qint64 wait = m_timersByDue.begin()->first - nowMillis();
    return int(std::clamp<qint64>(wait, 0, std::numeric_limits<int>::max()));
}

int EpollEventDispatcher::fireDueTimers()
{
    if (m_timersByDue.empty()) {
        return 0;
    }
    const qint64 now = nowMillis();
    // Each due timer fires once in this pass, even one whose interval is 0 and that is due
    // again at once. What fires is the registration that was due, not its id: a handler may
    // drop a timer that is yet to fire, and Qt gives its id at once to the next timer started,
    // which is not due before its own interval.
    QVarLengthArray<std::pair<int, quint64>, 16> due;
    for (auto entry = m_timersByDue.begin(); entry != m_timersByDue.end() && entry->first <= now;
         ++entry) {
        due.append({ entry->second, m_timers.constFind(entry->second)->registration });
    }
    int fired = 0;
    for (const auto& [timerId, registration] : std::as_const(due)) {
        const auto timer = m_timers.find(timerId);
        if (timer == m_timers.end() || timer->registration != registration) {
            continue;
        }
        schedule(timerId, *timer, now);
        QObject* object = timer->object;
        QTimerEvent event(timerId);
        QCoreApplication::sendEvent(object, &event);
        ++fired;
    }
    return fired;
}

qint64 EpollEventDispatcher::nowMillis()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

} // namespace tcp_connection_impl
