/*
 * Runs many client connections on one worker thread. The public calls, apart from stop, wrap their
 * work in a lambda that post queues to m_context, so state is touched on that thread and needs no
 * lock. logIn fills m_clients, which send, countLoggedIn and the keep-alive timer then use.
 * Relogin and flood keep their clients in state objects of their own and go on from callback to
 * callback by slot number. stop tears all of this down on the worker thread before the loop ends.
 */
#include "tools/load/src/LoadWorker.h"

#include "client_server_protocol/src/handshake_login_logout/LoginResponse.h"
#include "tools/load/src/LatencyTracker.h"

#include <QTimer>

#include <cmath>

namespace load_tool {

namespace {

// Well inside the server's 45 s without a byte from the client.
constexpr int kKeepAliveTicks = 15;
// Pause before a failed connection of a relogin or a flood is tried again: a server that
// refuses is not hammered in a tight loop, and 100 ms is short against a run of seconds.
constexpr int kRetryAfterFailureMs = 100;

} // namespace

// The timer is created in a posted call because a QTimer has to be started and stopped on the
// thread it lives on.
LoadWorker::LoadWorker(int number, const ConnectionSettings& settings, LatencyTracker* tracker)
    : m_context(new QObject)
    , m_settings(settings)
    , m_tracker(tracker)
{
    m_thread.setObjectName(QStringLiteral("LoadWorker%1").arg(number));
    // Calls invoked through m_context run on the thread it lives on; without this move they would
    // run on the creator's thread.
    m_context->moveToThread(&m_thread);
    m_thread.start();
    post([this] {
        // Every client pings once in kKeepAliveTicks seconds, a slice of them each second.
        m_keepAliveTimer = new QTimer(m_context);
        QObject::connect(m_keepAliveTimer, &QTimer::timeout, m_context, [this] {
            // With 40 clients, tick 3 pings clients 3, 18 and 33, and tick 18 pings the same ones
            // again.
            const qsizetype slice = m_keepAliveTick++ % kKeepAliveTicks;
            for (size_t i = size_t(slice); i < m_clients.size(); i += kKeepAliveTicks) {
                m_clients.at(i)->sendKeepAlive();
            }
        });
        m_keepAliveTimer->start(1000);
    });
}

LoadWorker::~LoadWorker()
{
    stop();
    // stop returns while the thread may still be leaving its loop; m_context may be deleted from
    // here only once the thread has ended.
    m_thread.wait();
    delete m_context;
}

void LoadWorker::post(std::function<void()> call)
{
    // Queued even when the caller is already on the worker thread, so a call made from a
    // completion runs after the current one has returned.
    QMetaObject::invokeMethod(m_context, std::move(call), Qt::QueuedConnection);
}

void LoadWorker::logIn(const QList<Account>& accounts, const QString& password, int connectWindow,
    std::function<void(QList<LoginResult>)> done, const QList<QHostAddress>& sources)
{
    post([this, accounts, password, connectWindow, done = std::move(done), sources]() mutable {
        m_accounts = accounts;
        m_loginSources = sources;
        m_password = password;
        // A window of 0 would start no login, and done would never be called.
        m_connectWindow = qMax(1, connectWindow);
        m_nextAccount = 0;
        m_loginsInFlight = 0;
        m_loginResults.clear();
        m_loginDone = std::move(done);
        startNextLogins();
    });
}

void LoadWorker::startNextLogins()
{
    // Fills the window, then relies on each finished login to call this method again. With 5
    // accounts and a window of 2, accounts 0 and 1 start at once and each answer makes room for
    // one more.
    while (m_loginsInFlight < m_connectWindow && m_nextAccount < m_accounts.size()) {
        const Account account = m_accounts.at(m_nextAccount++);
        ConnectionSettings settings = m_settings;
        if (!m_loginSources.isEmpty()) {
            // The index counts over the whole run, not this worker's list: with 3 sources, account
            // 7 leaves from source 1.
            settings.sourceAddress = m_loginSources.at(account.index % m_loginSources.size());
        }
        auto client = std::make_unique<LoadClient>(settings, m_tracker, m_context);
        LoadClient* raw = client.get();
        // The raw pointer stays valid when the vector grows, because only the owning pointers
        // move. A client whose login fails stays here too, so users of the list check isLoggedIn.
        m_clients.push_back(std::move(client));
        m_clientsByIndex.insert(account.index, raw);
        ++m_loginsInFlight;
        const qint64 startNs = LatencyTracker::nowNs();
        raw->connectAndLogin(account.userName, m_password,
            [this, index = account.index, startNs](qint64 userId, const QString& errorText) {
                m_loginResults.append({ index, userId, errorText,
                    TimedEvent { startNs, LatencyTracker::nowNs() - startNs } });
                --m_loginsInFlight;
                // Not from inside the client's own signal: the next connection starts on the
                // next turn of the loop.
                QTimer::singleShot(0, m_context, [this] { startNextLogins(); });
            });
    }
    // Two logins that end close together queue two calls of this method. The first one reports,
    // and the emptied m_loginDone keeps the second from reporting again. An empty account list
    // gets here at once, with no results.
    if (m_loginsInFlight == 0 && m_nextAccount >= m_accounts.size() && m_loginDone) {
        m_password.clear();
        auto done = std::move(m_loginDone);
        m_loginDone = nullptr;
        done(m_loginResults);
    }
}

void LoadWorker::send(const QList<Sender>& senders, double ratePerSecond, double durationSeconds,
    std::function<void()> done)
{
    post([this, senders, ratePerSecond, durationSeconds, done = std::move(done)] {
        // Picked once at the start: senders without a client or not logged in are left out for the
        // whole sending.
        QList<std::pair<LoadClient*, Sender>> active;
        for (const Sender& sender : senders) {
            LoadClient* client = m_clientsByIndex.value(sender.index);
            if (client && client->isLoggedIn()) {
                active.append({ client, sender });
            }
        }
        // With nothing to send the call still lasts the full duration, so the caller's timing
        // stays the same.
        if (active.isEmpty() || ratePerSecond <= 0) {
            QTimer::singleShot(qint64(durationSeconds * 1000), m_context, done);
            return;
        }
        // Deleting the timer also drops its connection, so a sending cut off this way no longer
        // calls its done.
        delete m_sendTimer;
        m_sendTimer = new QTimer(m_context);
        m_sendTimer->setTimerType(Qt::PreciseTimer);
        const qint64 startNs = LatencyTracker::nowNs();
        const qint64 endNs = startNs + qint64(durationSeconds * 1e9);
        // Sends are due at a steady pace since the start; each tick catches up with what is
        // due, so a late tick does not lower the rate.
        auto sentSoFar = std::make_shared<qint64>(0);
        // Both counters are shared pointers because the slot's captures are const, yet the values
        // must carry over from tick to tick.
        auto nextSender = std::make_shared<qsizetype>(0);
        QObject::connect(m_sendTimer, &QTimer::timeout, m_context,
            [this, active, ratePerSecond, startNs, endNs, sentSoFar, nextSender, done] {
                // Cut off at the end time, so a late last tick does not send more than the
                // duration allows.
                const qint64 now = qMin(LatencyTracker::nowNs(), endNs);
                // At 100 messages a second, 37 ms after the start gives 3.7, so 3 are due.
                const qint64 due = qint64(std::floor(double(now - startNs) * 1e-9 * ratePerSecond));
                while (*sentSoFar < due) {
                    const auto& [client, sender] = active.at(*nextSender);
                    *nextSender = (*nextSender + 1) % active.size();
                    // Counted before the login check: a sender that lost its connection uses up
                    // its turn instead of passing it on, and the loop ends even when nobody is
                    // logged in any more.
                    ++*sentSoFar;
                    if (!client->isLoggedIn()) {
                        continue;
                    }
                    // registerSend is evaluated first, so the tracker knows the message before it
                    // goes out.
                    client->sendTrackedTextMessage(
                        sender.roomId, m_tracker->registerSend(sender.expectedReceivers));
                }
                if (now >= endNs) {
                    // Only stopped, not deleted, since this runs inside the timer's own signal;
                    // the next sending or stop deletes it.
                    m_sendTimer->stop();
                    done();
                }
            });
        // At 5000 messages a second, a tick on time finds about 10 due.
        m_sendTimer->start(2);
    });
}

// State of one relogin run. The three lists share the slot as index, and the object lives until
// the last account has ended or stop drops it.
struct LoadWorker::ReloginState
{
    QList<Account> accounts;
    QString password;
    qint64 endNs = 0;
    int running = 0; // accounts whose last cycle has not ended
    // Per account: the client of the cycle under way, and the one before it, closing.
    std::vector<std::unique_ptr<LoadClient>> clients;
    std::vector<std::unique_ptr<LoadClient>> closing;
    LoadReport::ReloginFigures figures;
    std::function<void(LoadReport::ReloginFigures)> done;
};

void LoadWorker::relogin(const QList<Account>& accounts, const QString& password,
    double durationSeconds, std::function<void(LoadReport::ReloginFigures)> done)
{
    post([this, accounts, password, durationSeconds, done = std::move(done)]() mutable {
        m_relogin = std::make_unique<ReloginState>();
        m_relogin->accounts = accounts;
        m_relogin->password = password;
        m_relogin->endNs = LatencyTracker::nowNs() + qint64(durationSeconds * 1e9);
        m_relogin->running = int(accounts.size());
        m_relogin->clients.resize(accounts.size());
        m_relogin->closing.resize(accounts.size());
        m_relogin->done = std::move(done);
        // Without accounts no cycle would ever bring running down to 0, so done is called here.
        if (accounts.isEmpty()) {
            m_relogin->done({});
            m_relogin.reset();
            return;
        }
        // All accounts start at once. If the duration is already over, the last startRelogin
        // resets m_relogin within this loop, which is why the loop tests the captured list.
        for (int slot = 0; slot < accounts.size(); ++slot) {
            startRelogin(slot);
        }
    });
}

void LoadWorker::startRelogin(int slot)
{
    ReloginState& state = *m_relogin;
    // The client before the last has had a whole cycle to close its connection.
    state.closing[slot] = std::move(state.clients[slot]);
    // The end is checked only between cycles, so a login under way at that moment still finishes
    // and is counted.
    if (LatencyTracker::nowNs() >= state.endNs) {
        if (--state.running == 0) {
            // done and the figures are moved out first, because the reset destroys the object that
            // state refers to.
            const auto done = std::move(state.done);
            const LoadReport::ReloginFigures figures = std::move(state.figures);
            m_relogin.reset();
            done(figures);
        }
        return;
    }
    state.clients[slot] = std::make_unique<LoadClient>(m_settings, m_tracker, m_context);
    const qint64 startedNs = LatencyTracker::nowNs();
    state.clients[slot]->connectAndLogin(state.accounts.at(slot).userName, state.password,
        [this, slot, startedNs](qint64 userId, const QString& errorText) {
            ReloginState& state = *m_relogin;
            const qint64 nowNs = LatencyTracker::nowNs();
            int pauseMs = 0;
            if (userId > 0) {
                ++state.figures.completed;
                // The first value is the time of the answer, whereas logIn stores the time of the
                // start. The second covers connect, handshake and login.
                state.figures.logins.append({ nowNs, nowNs - startedNs });
            } else {
                ++state.figures.failed;
                if (state.figures.firstErrorText.isEmpty()) {
                    state.figures.firstErrorText
                        = state.accounts.at(slot).userName + QStringLiteral(": ") + errorText;
                }
                pauseMs = kRetryAfterFailureMs;
            }
            state.clients[slot]->disconnectFromServer();
            // Not from inside the client's own signal.
            QTimer::singleShot(pauseMs, m_context, [this, slot] {
                // stop may have dropped the state while the timer was waiting.
                if (m_relogin) {
                    startRelogin(slot);
                }
            });
        });
}

struct LoadWorker::FloodState
{
    ConnectionSettings settings;
    QString userName;
    QString password;
    std::vector<std::unique_ptr<LoadClient>> clients;
    std::vector<bool> isHandshakePending; // until the first handshake of the slot ended
    // Equals the number of true entries in isHandshakePending.
    int pendingHandshakes = 0;
    LoadReport::FloodFigures figures;
    std::function<void()> ready;
};

void LoadWorker::startFlood(int connections, const QString& userName, const QString& password,
    const QHostAddress& source, std::function<void()> ready)
{
    post([this, connections, userName, password, source, ready = std::move(ready)]() mutable {
        m_flood = std::make_unique<FloodState>();
        m_flood->settings = m_settings;
        m_flood->settings.sourceAddress = source;
        m_flood->userName = userName;
        m_flood->password = password;
        m_flood->clients.resize(size_t(connections));
        m_flood->isHandshakePending.assign(size_t(connections), true);
        m_flood->pendingHandshakes = connections;
        // With no connections no handshake would ever end, so ready is called here.
        if (connections == 0) {
            ready();
            return;
        }
        m_flood->ready = std::move(ready);
        for (int slot = 0; slot < connections; ++slot) {
            connectFlooder(slot);
        }
    });
}

// Replaces the slot's client with a new one, for the first connection as well as for each retry.
void LoadWorker::connectFlooder(int slot)
{
    FloodState& flood = *m_flood;
    // A lost connection's client goes here, outside its own signals.
    flood.clients[slot] = std::make_unique<LoadClient>(flood.settings, m_tracker, m_context);
    flood.clients[slot]->connectAndHandshake([this, slot](const QString& errorText) {
        FloodState& flood = *m_flood;
        // Retries come through here too, but a slot counts only once. With 3 connections of which
        // one fails, ready runs after the third first outcome, and the retry changes nothing.
        if (flood.isHandshakePending[slot]) {
            flood.isHandshakePending[slot] = false;
            if (--flood.pendingHandshakes == 0) {
                const auto ready = std::move(flood.ready);
                flood.ready = nullptr;
                ready();
            }
        }
        if (!errorText.isEmpty()) {
            ++flood.figures.handshakeFailures;
            reconnectFlooderLater(slot);
            return;
        }
        sendFloodLogin(slot);
    });
}

void LoadWorker::reconnectFlooderLater(int slot)
{
    QTimer::singleShot(kRetryAfterFailureMs, m_context, [this, slot] {
        // stopFlood may have ended the flood during the pause.
        if (m_flood) {
            connectFlooder(slot);
        }
    });
}

void LoadWorker::sendFloodLogin(int slot)
{
    FloodState& flood = *m_flood;
    const qint64 sentNs = LatencyTracker::nowNs();
    flood.clients[slot]->sendLoginRequest(flood.userName, flood.password,
        [this, slot, sentNs](const QSharedPointer<LoadClient::Message>& message) {
            FloodState& flood = *m_flood;
            // A null message means the connection ended before an answer came.
            if (!message) {
                ++flood.figures.connectionsLost;
                reconnectFlooderLater(slot);
                return;
            }
            const qint64 nowNs = LatencyTracker::nowNs();
            flood.figures.answers.append({ nowNs, nowNs - sentNs });
            const auto response = message.dynamicCast<client_server_protocol::LoginResponse>();
            // The flood expects its password to be refused; any other status or message type is
            // counted apart.
            if (!response || response->status() != LoginResponseStatus::InvalidPasswordError) {
                ++flood.figures.otherAnswers;
                if (flood.figures.firstOtherAnswer.isEmpty()) {
                    flood.figures.firstOtherAnswer = response
                        ? response->status().name()
                        : QStringLiteral("not a login answer");
                }
            }
            // The flood follows the server's answers: the next login as soon as this one is in.
            sendFloodLogin(slot);
        });
}

void LoadWorker::stopFlood(std::function<void(LoadReport::FloodFigures)> done)
{
    post([this, done = std::move(done)] {
        LoadReport::FloodFigures figures;
        if (m_flood) {
            // Taken out before the reset destroys the state along with its clients. Without a
            // flood, done gets empty figures.
            figures = std::move(m_flood->figures);
            m_flood.reset();
        }
        done(figures);
    });
}

void LoadWorker::countLoggedIn(std::function<void(int)> done)
{
    post([this, done = std::move(done)] {
        int count = 0;
        // Covers only the clients of logIn, not those of a relogin or a flood.
        for (const auto& client : m_clients) {
            count += client->isLoggedIn() ? 1 : 0;
        }
        done(count);
    });
}

// Has to be called from another thread than the worker's: a blocking queued call to one's own
// thread deadlocks.
void LoadWorker::stop()
{
    if (!m_thread.isRunning()) {
        return;
    }
    // The clients are destroyed on their own thread, then the loop ends.
    QMetaObject::invokeMethod(
        m_context,
        [this] {
            // The timers go first so that no tick can reach a destroyed client, and here because
            // they belong to this thread.
            delete m_sendTimer;
            m_sendTimer = nullptr;
            delete m_keepAliveTimer;
            m_keepAliveTimer = nullptr;
            m_relogin.reset();
            m_flood.reset();
            // Cleared before the owning list, so the map never holds pointers to destroyed
            // clients.
            m_clientsByIndex.clear();
            m_clients.clear();
            m_thread.quit();
        },
        Qt::BlockingQueuedConnection);
}

} // namespace load_tool
