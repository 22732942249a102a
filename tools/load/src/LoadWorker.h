#pragma once

#include "tools/load/src/LoadClient.h"
#include "tools/load/src/LoadReport.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QThread>

#include <functional>
#include <memory>
#include <vector>

class QTimer;

namespace load_tool {

class LatencyTracker;

/// One thread with its own event loop and many clients. Every public call may be made from
/// any thread: it is carried out on the worker's thread, and the completions are called there
/// too (they post back to whoever waits).
class LoadWorker
{
public:
    struct Account
    {
        int index = 0; // the user's place in the whole run
        QString userName;
    };
    struct LoginResult
    {
        int index = 0;
        qint64 userId = -1;
        QString errorText;
        TimedEvent login; // from the connect to the login's answer
    };
    struct Sender
    {
        int index = 0;
        qint64 roomId = 0;
        int expectedReceivers = 0;
    };

    LoadWorker(int number, const ConnectionSettings& settings, LatencyTracker* tracker);
    ~LoadWorker();

    /// Logs the accounts in, at most connectWindow of them connecting at once; account i's
    /// connection leaves from sources[i % size] unless sources is empty.
    void logIn(const QList<Account>& accounts, const QString& password, int connectWindow,
        std::function<void(QList<LoginResult>)> done, const QList<QHostAddress>& sources = {});
    /// Spreads ratePerSecond text messages over the senders for the duration, then calls done.
    void send(const QList<Sender>& senders, double ratePerSecond, double durationSeconds,
        std::function<void()> done);
    /// Every account connects, makes the handshake, logs in and closes, again and again, one
    /// connection at a time each, until the duration has passed; then done gets the figures.
    void relogin(const QList<Account>& accounts, const QString& password, double durationSeconds,
        std::function<void(LoadReport::ReloginFigures)> done);
    /// Opens the connections of a flood: each makes the handshake, then sends logins for the
    /// user with the password, each as soon as the previous one is answered, until stopFlood.
    /// ready is called once every connection made its handshake or failed to. The connections
    /// leave from source unless it is null.
    void startFlood(int connections, const QString& userName, const QString& password,
        const QHostAddress& source, std::function<void()> ready);
    /// Closes the flood's connections; done gets what they saw.
    void stopFlood(std::function<void(LoadReport::FloodFigures)> done);
    /// How many of its clients are still logged in.
    void countLoggedIn(std::function<void(int)> done);
    /// Closes every client and ends the thread.
    void stop();

private:
    void post(std::function<void()> call);
    void startNextLogins();
    struct ReloginState;
    void startRelogin(int slot);
    struct FloodState;
    void connectFlooder(int slot);
    void reconnectFlooderLater(int slot);
    void sendFloodLogin(int slot);

    QThread m_thread;
    QObject* m_context; // lives on m_thread
    ConnectionSettings m_settings;
    LatencyTracker* m_tracker;
    std::vector<std::unique_ptr<LoadClient>> m_clients;
    QHash<int, LoadClient*> m_clientsByIndex;

    // The login under way.
    QList<Account> m_accounts;
    QString m_password;
    int m_connectWindow = 1;
    QList<QHostAddress> m_loginSources;
    qsizetype m_nextAccount = 0;
    int m_loginsInFlight = 0;
    QList<LoginResult> m_loginResults;
    std::function<void(QList<LoginResult>)> m_loginDone;

    std::unique_ptr<ReloginState> m_relogin;
    std::unique_ptr<FloodState> m_flood;

    // The sending under way.
    QTimer* m_sendTimer = nullptr;
    QTimer* m_keepAliveTimer = nullptr;
    qsizetype m_keepAliveTick = 0;
};

} // namespace load_tool
