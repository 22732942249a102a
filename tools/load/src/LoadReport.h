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
    qint64 loggedInRssKb = 0;    // with every session held, before any message
    qint64 peakRssKb = 0;
    qint64 endRssKb = 0;
    double sendSeconds = 0;
    double serverCpuCoresWhileSending = 0;
    double loadToolCpuCoresWhileSending = 0;

    LatencyTracker::Snapshot messages;
    QList<ServerSample> serverSamples;

    double rssPerSessionKb() const;
    QJsonObject toJson() const;
    /// The table printed at the end of a run.
    QString toTable() const;
};

} // namespace load_tool
