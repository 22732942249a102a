#pragma once

#include "tools/load/src/LatencyTracker.h"
#include "tools/load/src/LoadOptions.h"

#include <QJsonObject>
#include <QList>
#include <QString>

namespace load_tool {

/// Everything a run measured, printed as a short table and written as JSON.
struct LoadReport
{
    struct ServerSample
    {
        double atSeconds = 0; // since the run started
        qint64 rssKb = 0;
        double cpuSeconds = 0;
    };

    /// The relogin mode's cycles of connection, handshake, login and close.
    struct ReloginFigures
    {
        int completed = 0;
        int failed = 0;
        QString firstErrorText;
        QList<TimedEvent> logins; // from the connect to the login's answer

        void add(const ReloginFigures& other);
    };
    /// The wrong-password logins of the flood connections.
    struct FloodFigures
    {
        int handshakeFailures = 0;
        int connectionsLost = 0;
        int otherAnswers = 0; // answers other than a refused password
        QString firstOtherAnswer;
        QList<TimedEvent> answers; // from a login's send to its answer

        void add(const FloodFigures& other);
    };
    /// The TCP pings of the probe client.
    struct PingFigures
    {
        // Often enough for a p99 from a run of 20 s, rarely enough to add no load of its own.
        static constexpr int kIntervalMs = 100;
        // A stall scenario lasts a few seconds at most once the loop is free: a ping every
        // 10 ms still gives a few hundred samples.
        static constexpr int kStallIntervalMs = 10;

        int intervalMs = kIntervalMs;
        int sent = 0;
        QList<TimedEvent> answered; // from the send to the response
    };

    LoadOptions options;
    int idealThreadCount = 0;
    qint64 serverPid = 0;
    QString failure;

    int usersCreated = 0;
    int usersReused = 0;
    int roomsCreated = 0;
    int membershipsAdded = 0;
    int loggedIn = 0;
    int loginFailures = 0;
    QString firstLoginError;
    int stillLoggedInAtEnd = 0;
    int senders = 0;
    double setupSeconds = 0;
    double loginSeconds = 0;

    qint64 emptyServerRssKb = 0; // before the users logged in
    qint64 loggedInRssKb = 0; // with every session held, before any message
    qint64 peakRssKb = 0;
    qint64 endRssKb = 0;
    // The measured phase: the sending, or the relogins.
    double sendSeconds = 0;
    double serverCpuCoresWhileSending = 0;
    double loadToolCpuCoresWhileSending = 0;

    LatencyTracker::Snapshot messages;
    qint64 reloginStartNs = 0;
    qint64 reloginEndNs = 0;
    ReloginFigures relogin;
    FloodFigures flood;
    PingFigures pings;
    // The stall scenario: how long it took and how it ended.
    double stallScenarioSeconds = 0;
    QString stallOutcome;
    // The stall scenario of logins: each login's time from its connect to its answer.
    QList<TimedEvent> stallLogins;
    QList<ServerSample> serverSamples;

    double rssPerSessionKb() const;
    QJsonObject toJson() const;
    /// The table printed at the end of a run.
    QString toTable() const;

private:
    QString sessionTable() const;
    QString reloginModeText() const;
    QString reloginTable() const;
    QJsonObject reloginJson() const;
    QJsonObject floodJson() const;
    QJsonObject pingJson() const;
    QString stallTable() const;
    /// The probe's pings and the server's CPU and memory, in relogin and stall modes.
    QString pingAndServerTable(const QString& phase) const;
};

} // namespace load_tool
