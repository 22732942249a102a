#include "tools/load/src/LoadWorker.h"

#include "tools/load/src/LatencyTracker.h"

#include <QTimer>

#include <cmath>

namespace load_tool {

namespace {

// Well inside the server's 45 s without a byte from the client.
constexpr int kKeepAliveTicks = 15;

} // namespace

LoadWorker::LoadWorker(int number, const ConnectionSettings& settings, LatencyTracker* tracker)
    : m_context(new QObject)
    , m_settings(settings)
    , m_tracker(tracker)
{
    m_thread.setObjectName(QStringLiteral("LoadWorker%1").arg(number));
    m_context->moveToThread(&m_thread);
    m_thread.start();
    post([this] {
        // Every client pings once in kKeepAliveTicks seconds, a slice of them each second.
        m_keepAliveTimer = new QTimer(m_context);
        QObject::connect(m_keepAliveTimer, &QTimer::timeout, m_context, [this] {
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
    m_thread.wait();
    delete m_context;
}

void LoadWorker::post(std::function<void()> call)
{
    QMetaObject::invokeMethod(m_context, std::move(call), Qt::QueuedConnection);
}

void LoadWorker::logIn(const QList<Account>& accounts, const QString& password, int connectWindow,
    std::function<void(QList<LoginResult>)> done)
{
    post([this, accounts, password, connectWindow, done = std::move(done)]() mutable {
        m_accounts = accounts;
        m_password = password;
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
    while (m_loginsInFlight < m_connectWindow && m_nextAccount < m_accounts.size()) {
        const Account account = m_accounts.at(m_nextAccount++);
        auto client = std::make_unique<LoadClient>(m_settings, m_tracker, m_context);
        LoadClient* raw = client.get();
        m_clients.push_back(std::move(client));
        m_clientsByIndex.insert(account.index, raw);
        ++m_loginsInFlight;
        raw->connectAndLogin(account.userName, m_password,
            [this, index = account.index](qint64 userId, const QString& errorText) {
                m_loginResults.append({ index, userId, errorText });
                --m_loginsInFlight;
                // Not from inside the client's own signal: the next connection starts on the
                // next turn of the loop.
                QTimer::singleShot(0, m_context, [this] { startNextLogins(); });
            });
    }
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
        QList<std::pair<LoadClient*, Sender>> active;
        for (const Sender& sender : senders) {
            LoadClient* client = m_clientsByIndex.value(sender.index);
            if (client && client->isLoggedIn()) {
                active.append({ client, sender });
            }
        }
        if (active.isEmpty() || ratePerSecond <= 0) {
            QTimer::singleShot(qint64(durationSeconds * 1000), m_context, done);
            return;
        }
        delete m_sendTimer;
        m_sendTimer = new QTimer(m_context);
        m_sendTimer->setTimerType(Qt::PreciseTimer);
        const qint64 startNs = LatencyTracker::nowNs();
        const qint64 endNs = startNs + qint64(durationSeconds * 1e9);
        // Sends are due at a steady pace since the start; each tick catches up with what is
        // due, so a late tick does not lower the rate.
        auto sentSoFar = std::make_shared<qint64>(0);
        auto nextSender = std::make_shared<qsizetype>(0);
        QObject::connect(m_sendTimer, &QTimer::timeout, m_context,
            [this, active, ratePerSecond, startNs, endNs, sentSoFar, nextSender, done] {
                const qint64 now = qMin(LatencyTracker::nowNs(), endNs);
                const qint64 due = qint64(std::floor(double(now - startNs) * 1e-9 * ratePerSecond));
                while (*sentSoFar < due) {
                    const auto& [client, sender] = active.at(*nextSender);
                    *nextSender = (*nextSender + 1) % active.size();
                    ++*sentSoFar;
                    if (!client->isLoggedIn()) {
                        continue;
                    }
                    client->sendTrackedTextMessage(
                        sender.roomId, m_tracker->registerSend(sender.expectedReceivers));
                }
                if (now >= endNs) {
                    m_sendTimer->stop();
                    done();
                }
            });
        m_sendTimer->start(2);
    });
}

void LoadWorker::countLoggedIn(std::function<void(int)> done)
{
    post([this, done = std::move(done)] {
        int count = 0;
        for (const auto& client : m_clients) {
            count += client->isLoggedIn() ? 1 : 0;
        }
        done(count);
    });
}

void LoadWorker::stop()
{
    if (!m_thread.isRunning()) {
        return;
    }
    // The clients are destroyed on their own thread, then the loop ends.
    QMetaObject::invokeMethod(
        m_context,
        [this] {
            delete m_sendTimer;
            m_sendTimer = nullptr;
            delete m_keepAliveTimer;
            m_keepAliveTimer = nullptr;
            m_clientsByIndex.clear();
            m_clients.clear();
            m_thread.quit();
        },
        Qt::BlockingQueuedConnection);
}

} // namespace load_tool
