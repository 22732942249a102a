#pragma once

#include <QByteArray>
#include <QHash>

#include <mutex>

class QHostAddress;

namespace qtaux_network_impl {

/// How many connections of each peer network wait for their classification: an IPv4 address, or
/// the /64 of an IPv6 address (what one site usually gets). Taken on the listener's thread,
/// given back on whichever thread the classification ends.
class UnclassifiedShares
{
public:
    /// The network a peer is counted under: 4 bytes for IPv4 (mapped ones included), the first
    /// 8 for IPv6.
    static QByteArray networkOf(const QHostAddress& address);

    /// Takes a slot unless the network already holds `max`.
    bool tryTake(const QByteArray& network, int max);
    /// Takes one whatever the count: a connection moving from one stage of classification on to
    /// the next.
    void take(const QByteArray& network);
    void give(const QByteArray& network);
    int count(const QByteArray& network) const;

private:
    mutable std::mutex m_mutex;
    QHash<QByteArray, int> m_counts;
};

} // namespace qtaux_network_impl
