#pragma once

#include "tools/load/src/LatencyTracker.h"
#include "tools/load/src/LoadClient.h"
#include "tools/load/src/LoadOptions.h"
#include "tools/load/src/LoadReport.h"
#include "tools/load/src/LoadWorker.h"
#include "tools/load/src/ServerProcessProbe.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>

#include <functional>
#include <memory>
#include <vector>

class QTimer;

namespace load_tool {

/// One run, step by step on the main thread: the administrator's set-up, the logins on the
/// workers, the sending or the holding, the figures.
class LoadRun
{
public:
    explicit LoadRun(const LoadOptions& options);
    ~LoadRun();

    /// Runs to the end on the calling thread's event loop; the process exit code.
    int exec();

private:
    void fail(const QString& reason);
    void logInAdministrator();
    void ensureUsers();
    void importUsers(int from);
    void createUsersOneByOne();
    void continueAfterUsers();
    void logInUsers();
    void logInPingProbe();
    void startFlood();
    void startRelogins();
    void sendPing();
    void stopFlood();
    void startStall();
    /// The stall scenario's requests; done gets the outcome's text.
    void runStallScenario(std::function<void(const QString& outcome)> done);
    void stallPins(qint64 roomId, int toggle, std::function<void(const QString&)> done);
    /// Asks for the thumbnails of ids fromId to --users, again and again past each answer's end.
    void askThumbnails(
        qint64 fromId, int received, int requests, std::function<void(const QString&)> done);
    /// Gives the users of ids 1 to --users a picture each, so that their thumbnails are real.
    void setPictures(std::function<void()> done);
    void startPingProbe();
    /// Stops the probe once its last ping is answered, or after the drain time.
    void stopPingProbe(std::function<void()> done);
    void createRooms();
    void addMembers();
    void settleThenSend();
    void send();
    void drain();
    /// Calls done once isDrained() holds, polled every pollSeconds, or after --drain seconds.
    void waitUntilDrained(
        std::function<bool()> isDrained, double pollSeconds, std::function<void()> done);
    void holdIdle();
    void finish();

    /// True for an answer without error; otherwise the run's first failure is noted.
    bool isAnswerOk(const QString& step, const QSharedPointer<LoadClient::Message>& answer);
    /// The step, unless a failure was noted: then the run ends with it.
    std::function<void()> unlessFailed(std::function<void()> next);
    void sample();
    QString userName(int index) const;
    /// Sends the requests, at most window of them unanswered at once, and calls done once
    /// all are answered; each answer goes to onAnswer with the request's position.
    void pipeline(int count, int window,
        std::function<std::unique_ptr<client_server_protocol::Request>(int position)> make,
        std::function<void(int position, const QSharedPointer<LoadClient::Message>&)> onAnswer,
        std::function<void()> done);
    struct PipelineState;
    void pump(const std::shared_ptr<PipelineState>& state);
    void afterSeconds(double seconds, std::function<void()> call);
    /// The users' accounts, spread over the workers.
    /// The addresses of --login-sources; empty for the system's choice.
    QList<QHostAddress> loginSourceAddresses() const;
    QList<QList<LoadWorker::Account>> accountsByWorker() const;
    /// For count answers that arrive on other threads: each passes its gather, which runs on
    /// this thread, and done follows the last one.
    std::function<void(std::function<void()> gather)> gatherOnThisThread(
        int count, std::function<void()> done);
    void startMeasuring();
    void stopMeasuring();

    LoadOptions m_options;
    ConnectionSettings m_settings;
    LatencyTracker m_tracker;
    ServerProcessProbe m_probe;
    LoadReport m_report;
    QObject m_context;
    QTimer* m_sampleTimer = nullptr;
    QElapsedTimer m_clock;
    std::unique_ptr<LoadClient> m_admin;
    std::unique_ptr<LoadClient> m_pingProbe;
    std::unique_ptr<LoadClient> m_syncClient; // the stall scenario sync
    QTimer* m_pingTimer = nullptr;
    std::vector<std::unique_ptr<LoadWorker>> m_workers;

    QList<qint64> m_userIds; // by user index; -1 when not logged in
    QList<qint64> m_roomIds; // by room index
    int m_samplesSinceKeepAlive = 0;
    int m_exitCode = 0;
    bool m_isFinished = false;
    bool m_picturesSet = false;
    bool m_typosMade = false;
    // The start of the measured phase: the sending, or the relogins.
    double m_measureStartedAt = 0;
    double m_serverCpuAtMeasureStart = 0;
    double m_ownCpuAtMeasureStart = 0;
};

} // namespace load_tool
