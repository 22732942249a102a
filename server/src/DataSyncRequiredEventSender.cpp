/*
 * Collects user ids in a set and lets a single-shot timer, restarted by further requests, send the
 * events for all of them together.
 */
#include "server/src/DataSyncRequiredEventSender.h"

#include "client_server_protocol/src/DataSyncRequiredEvent.h"
#include "foundation/green_timer/src/GreenTimer.h"
#include "server/src/ConnectionSelector.h"

DataSyncRequiredEventSender::DataSyncRequiredEventSender(OrlimoServer* server, QObject* parent)
    : QObject(parent)
    , m_server(server)
    , m_serviceTimer(new GreenTimer(this))
{
    m_serviceTimer->setSingleShot(true);
    connect(m_serviceTimer, &GreenTimer::timeout, this, &DataSyncRequiredEventSender::onService);
}

void DataSyncRequiredEventSender::sendToUsers(const FlatSet<qint64>& userIds)
{
    for (const qint64 userId : userIds)
        m_userIds.insert(userId);
    // Tests the pending set, not the argument: with users pending from 0 ms, an empty request at
    // 60 ms still moves the service to 160 ms.
    if (!m_userIds.isEmpty())
        m_serviceTimer->start(ServiceDelayMillis);
}

void DataSyncRequiredEventSender::onService()
{
    const client_server_protocol::DataSyncRequiredEvent event(false);
    const ConnectionSelector selector(m_server);
    // Connections are looked up now, not when the request came.
    for (const qint64 userId : std::as_const(m_userIds))
        selector.connectionsByUserId(userId).sendToAll(event);
    m_userIds.clear();
}
