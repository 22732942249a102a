#pragma once

#include "serialization/src/FlatSet.h"

#include <QObject>
#include <QSet>
#include <QtGlobal>

class GreenTimer;
class OrlimoServer;

/// Gathers the users who must synchronise their data again and, once no request has come for
/// 100 ms, sends each of them one DataSyncRequiredEvent on one connection per session: the
/// bursts of engine events that one operation causes cost each client a single resync.
/// Main thread only.
class DataSyncRequiredEventSender : public QObject
{
    Q_OBJECT

public:
    /// The quiet period after the latest request.
    static constexpr int ServiceDelayMillis = 100;

    DataSyncRequiredEventSender(OrlimoServer* server, QObject* parent);

    /// Adds the users and, while any are pending, moves the service to 100 ms from now.
    void sendToUsers(const FlatSet<qint64>& userIds);

private slots:
    void onService();

private:
    OrlimoServer* m_server;
    QSet<qint64> m_userIds;
    GreenTimer* m_serviceTimer;
};
