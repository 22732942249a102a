#include "server/tcp_connection/src/impl/EpollEventDispatcher.h"

#include "foundation/prime/src/ThreadSanitizer.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

using tcp_connection_impl::EpollEventDispatcher;

namespace {

/// Runs a body on a thread of its own whose event loop is the dispatcher under test.
class DispatcherThread : public QThread
{
public:
    explicit DispatcherThread(std::function<void(EpollEventDispatcher*)> body)
        : m_body(std::move(body))
    {
        setEventDispatcher(new EpollEventDispatcher());
    }

protected:
    void run() override
    {
        m_body(static_cast<EpollEventDispatcher*>(eventDispatcher()));
        ThreadSanitizer::release(this);
    }

private:
    std::function<void(EpollEventDispatcher*)> m_body;
};

void runOnDispatcherThread(std::function<void(EpollEventDispatcher*)> body)
{
    DispatcherThread thread(std::move(body));
    thread.start();
    ASSERT_TRUE(thread.wait(60000));
    // wait() returns on Qt's own state, an ordering ThreadSanitizer cannot see.
    ThreadSanitizer::acquire(&thread);
}

/// Runs a body on a thread whose event loop is the given dispatcher, or Qt's own without one.
void runOnThreadWith(QAbstractEventDispatcher* dispatcher, std::function<void()> body)
{
    int ended = 0;
    std::unique_ptr<QThread> thread(QThread::create([&body, &ended] {
        body();
        ThreadSanitizer::release(&ended);
    }));
    if (dispatcher) {
        thread->setEventDispatcher(dispatcher);
    }
    thread->start();
    ASSERT_TRUE(thread->wait(60000));
    ThreadSanitizer::acquire(&ended);
}

/// A connected pair of local stream sockets, closed at the end.
struct SocketPair
{
    int fds[2] = { -1, -1 };

    SocketPair() { EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, fds), 0); }
    ~SocketPair()
    {
        for (const int fd : fds) {
            if (fd >= 0) {
                close(fd);
            }
        }
    }
    void send(const char* bytes) const { EXPECT_GT(write(fds[1], bytes, strlen(bytes)), 0); }
    void drain() const
    {
        char buffer[256];
        while (read(fds[0], buffer, sizeof buffer) > 0) { }
    }
    void closePeer()
    {
        close(fds[1]);
        fds[1] = -1;
    }
};

} // namespace

TEST(EpollEventDispatcherTest, OnlyReadySocketsOfManyAreActivatedAsLongAsTheyStayReady)
{
    runOnDispatcherThread([](EpollEventDispatcher* dispatcher) {
        std::vector<std::unique_ptr<SocketPair>> pairs;
        std::vector<std::unique_ptr<QSocketNotifier>> notifiers;
        std::vector<int> activations(300, 0);
        for (int i = 0; i < 300; ++i) {
            pairs.push_back(std::make_unique<SocketPair>());
            notifiers.push_back(
                std::make_unique<QSocketNotifier>(pairs[i]->fds[0], QSocketNotifier::Read));
            QObject::connect(notifiers[i].get(), &QSocketNotifier::activated,
                [&activations, i] { ++activations[i]; });
        }
        const auto pass = [dispatcher] { dispatcher->processEvents(QEventLoop::AllEvents); };
        // The activations of the sockets nothing was sent to.
        const auto idle = [&activations] {
            int count = 0;
            for (size_t i = 0; i < activations.size(); ++i) {
                if (i != 7 && i != 42 && i != 200) {
                    count += activations[i];
                }
            }
            return count;
        };

        pairs[7]->send("x");
        pairs[200]->send("y");
        pass();
        EXPECT_EQ(activations[7], 1);
        EXPECT_EQ(activations[200], 1);
        EXPECT_EQ(idle(), 0);

        // Level-triggered: what is not read activates again; what is read does not.
        pairs[7]->drain();
        pass();
        EXPECT_EQ(activations[7], 1);
        EXPECT_EQ(activations[200], 2);

        // A disabled notifier is not activated, and is again once enabled.
        notifiers[200]->setEnabled(false);
        pass();
        EXPECT_EQ(activations[200], 2);
        notifiers[200]->setEnabled(true);
        pass();
        EXPECT_EQ(activations[200], 3);
        pairs[200]->drain();

        // A hang-up activates the reader, which then reads the end.
        pairs[42]->closePeer();
        pass();
        EXPECT_EQ(activations[42], 1);
        EXPECT_EQ(activations[7], 1);
        EXPECT_EQ(activations[200], 3);
        EXPECT_EQ(idle(), 0);
        notifiers.clear();
    });
}

TEST(EpollEventDispatcherTest, ANotifierThatAnEarlierHandlerOfThePassDeletedIsNotActivated)
{
    runOnDispatcherThread([](EpollEventDispatcher* dispatcher) {
        SocketPair first;
        SocketPair second;
        auto* a = new QSocketNotifier(first.fds[0], QSocketNotifier::Read);
        auto* b = new QSocketNotifier(second.fds[0], QSocketNotifier::Read);
        int activations = 0;
        // Whichever comes first deletes the other, so that its pending activation would reach
        // a deleted object.
        QObject::connect(a, &QSocketNotifier::activated, [&] {
            ++activations;
            delete b;
            b = nullptr;
        });
        QObject::connect(b, &QSocketNotifier::activated, [&] {
            ++activations;
            delete a;
            a = nullptr;
        });
        first.send("x");
        second.send("y");
        dispatcher->processEvents(QEventLoop::AllEvents);
        EXPECT_EQ(activations, 1);
        delete a;
        delete b;
    });
}

TEST(EpollEventDispatcherTest, TimersFireOncePerPassAtTheirTimeAndNotAfterTheyAreStopped)
{
    runOnDispatcherThread([](EpollEventDispatcher* dispatcher) {
        // A zero interval is due at once and again after every pass, yet fires once per pass,
        // so that it cannot starve the sockets.
        int zeroFired = 0;
        QTimer zero;
        zero.setInterval(0);
        QObject::connect(&zero, &QTimer::timeout, [&] { ++zeroFired; });
        zero.start();
        dispatcher->processEvents(QEventLoop::AllEvents);
        EXPECT_EQ(zeroFired, 1);
        dispatcher->processEvents(QEventLoop::AllEvents);
        EXPECT_EQ(zeroFired, 2);
        zero.stop();

        QTimer stopped;
        int stoppedFired = 0;
        QObject::connect(&stopped, &QTimer::timeout, [&] { ++stoppedFired; });
        stopped.start(30);
        const int remaining = dispatcher->remainingTime(stopped.timerId());
        EXPECT_GT(remaining, 0);
        EXPECT_LE(remaining, 30);
        stopped.stop();
        EXPECT_EQ(dispatcher->remainingTime(stopped.timerId()), -1);

        // The loop blocks until the timer is due, not before, and the stopped one stays quiet.
        QEventLoop loop;
        QElapsedTimer elapsed;
        elapsed.start();
        QTimer::singleShot(80, &loop, &QEventLoop::quit);
        loop.exec();
        EXPECT_GE(elapsed.elapsed(), 80);
        EXPECT_LT(elapsed.elapsed(), 5000);
        EXPECT_EQ(stoppedFired, 0);
    });
}

// Two timers due in one pass; whichever fires first stops the other and starts a timer of
// RestartedIntervalMillis, which Qt gives the stopped one's id at once: the same timer started
// again, or another one. That timer must wait for its interval, as it does on Qt's own loop.
class TimerStartedInAPassTest : public testing::TestWithParam<std::tuple<bool, bool>>
{
};

TEST_P(TimerStartedInAPassTest, WaitsForItsIntervalAsOnQtsOwnLoop)
{
    const auto [isOurLoop, isSameTimer] = GetParam();
    constexpr int RestartedIntervalMillis = 300;
    runOnThreadWith(isOurLoop ? new EpollEventDispatcher() : nullptr, [isSameTimer] {
        QTimer timers[2];
        QTimer other;
        int fired[2] = {};
        int otherFired = 0;
        QTimer* started = nullptr;
        int stoppedId = 0;
        QElapsedTimer sinceStarted;
        QEventLoop loop;
        for (int i = 0; i < 2; ++i) {
            timers[i].setTimerType(Qt::PreciseTimer);
            timers[i].setSingleShot(true);
            QObject::connect(&timers[i], &QTimer::timeout, [&, i] {
                ++fired[i];
                if (started) {
                    loop.quit();
                    return;
                }
                QTimer& stopped = timers[1 - i];
                stoppedId = stopped.timerId();
                stopped.stop();
                started = isSameTimer ? &stopped : &other;
                started->start(RestartedIntervalMillis);
                sinceStarted.start();
            });
        }
        other.setTimerType(Qt::PreciseTimer);
        other.setSingleShot(true);
        QObject::connect(&other, &QTimer::timeout, [&] {
            ++otherFired;
            loop.quit();
        });
        timers[0].start(0);
        timers[1].start(0);
        // Both are due before the pass begins.
        QElapsedTimer due;
        due.start();
        while (!due.hasExpired(2)) { }
        QThread::currentThread()->eventDispatcher()->processEvents(QEventLoop::AllEvents);

        ASSERT_NE(started, nullptr);
        // The scenario holds only if the started timer took the freed id.
        EXPECT_EQ(started->timerId(), stoppedId);
        EXPECT_EQ(fired[0] + fired[1] + otherFired, 1);
        EXPECT_TRUE(started->isActive());

        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        loop.exec();
        EXPECT_EQ(fired[0] + fired[1] + otherFired, 2);
        // The clocks count whole milliseconds.
        EXPECT_GE(sinceStarted.elapsed(), RestartedIntervalMillis - 1);
    });
}

INSTANTIATE_TEST_SUITE_P(EpollEventDispatcherTest, TimerStartedInAPassTest,
    testing::Combine(testing::Bool(), testing::Bool()),
    [](const testing::TestParamInfo<std::tuple<bool, bool>>& info) {
        return std::string(std::get<0>(info.param) ? "OurLoop" : "QtsLoop")
            + (std::get<1>(info.param) ? "SameTimer" : "AnotherTimer");
    });

TEST(EpollEventDispatcherTest, CallsPostedFromAnotherThreadRunInOrderAndQuitEndsTheLoop)
{
    QThread thread;
    thread.setEventDispatcher(new EpollEventDispatcher());
    auto* receiver = new QObject();
    receiver->moveToThread(&thread);
    std::vector<int> order;
    // Posted before the loop runs: ThreadSanitizer sees the ordering of a post and its handling
    // only at the start of a pass, as the loop marks it.
    for (int i = 0; i < 1000; ++i) {
        QMetaObject::invokeMethod(receiver, [&order, i] { order.push_back(i); });
    }
    thread.start();
    // The blocking call returns on Qt's own semaphore, unseen by ThreadSanitizer.
    static const char blockingCallDone = 0;
    QMetaObject::invokeMethod(
        receiver, [] { ThreadSanitizer::release(&blockingCallDone); },
        Qt::BlockingQueuedConnection);
    ThreadSanitizer::acquire(&blockingCallDone);
    ASSERT_EQ(order.size(), 1000u);
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(order[i], i);
    }
    // By name, with nothing captured: the loop may be in a pass already, and a lambda's captures,
    // written here, would be read there before the pass's next mark.
    QMetaObject::invokeMethod(receiver, "deleteLater", Qt::QueuedConnection);
    thread.quit();
    EXPECT_TRUE(thread.wait(10000));
}
