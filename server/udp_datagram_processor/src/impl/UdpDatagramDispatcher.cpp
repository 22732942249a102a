/*
 * Turns a set of target rooms into the connections that should get an audio frame. The membership
 * map leads from rooms to user ids, the pool from user ids to connections, and the result is then
 * filtered by what each connection listens to and by the sender's echo switch. The map changes
 * only by whole replacement, while connections are looked up afresh on every call.
 */
#include "server/udp_datagram_processor/src/impl/UdpDatagramDispatcher.h"

#include "model/users_rooms/src/UserToRoomRelationSet.h"
#include "server/udp_datagram_processor/src/impl/UdpConnection.h"
#include "server/udp_datagram_processor/src/impl/UdpConnectionPool.h"

#include <QSet>

namespace udp_datagram_processor_impl {

namespace {

// A merge over two ascending lists that stops at the first common value.
bool intersects(const QList<qint64>& a, const QList<qint64>& b)
{
    auto i = a.cbegin();
    auto j = b.cbegin();
    // Drops the smaller head each time, so both lists must be ascending: for {2, 5} and {3, 5} it
    // passes 2, then 3, and stops at 5. An empty list gives false.
    while (i != a.cend() && j != b.cend()) {
        if (*i < *j) {
            ++i;
        } else if (*j < *i) {
            ++j;
        } else {
            return true;
        }
    }
    return false;
}

} // namespace

UdpDatagramDispatcher::UdpDatagramDispatcher(UdpConnectionPool* pool, QObject* parent)
    : QObject(parent)
    , m_pool(pool)
{ }

UdpDatagramDispatcher::~UdpDatagramDispatcher() = default;

void UdpDatagramDispatcher::setUserToRoomRelations(const UserToRoomRelationSet& relations)
{
    const QMap<qint64, FlatSet<qint64>> map = relations.roomIdToUserIdsMap();
    QHash<qint64, FlatSet<qint64>> userIdsByRoomId;
    userIdsByRoomId.reserve(map.size());
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        userIdsByRoomId.insert(it.key(), it.value());
    }
    m_userIdsByRoomId = std::move(userIdsByRoomId);
}

QList<UdpConnection*> UdpDatagramDispatcher::udpConnectionsByRoomIds(
    const FlatSet<qint64>& roomIds) const
{
    QList<UdpConnection*> connections;
    // A user in several target rooms is met once per room; the set keeps that linear.
    QSet<const UdpConnection*> seen;
    for (const qint64 roomId : roomIds.list()) {
        const auto roomIt = m_userIdsByRoomId.constFind(roomId);
        // A target room absent from the membership map adds nobody; the other rooms still count.
        if (roomIt == m_userIdsByRoomId.cend()) {
            continue;
        }
        for (const qint64 userId : roomIt.value().list()) {
            const QList<UdpConnection*> userConnections = m_pool->udpConnectionsByUserId(userId);
            for (UdpConnection* connection : userConnections) {
                // One room lists a user once, so the set is skipped. With rooms 3 and 7 and a user
                // in both, room 3 adds the connection and room 7 finds it seen.
                if (roomIds.size() == 1 || !seen.contains(connection)) {
                    if (roomIds.size() > 1) {
                        seen.insert(connection);
                    }
                    connections.append(connection);
                }
            }
        }
    }
    return connections;
}

QList<UdpConnection*> UdpDatagramDispatcher::audioReceivers(
    const UdpConnection* sender, const FlatSet<qint64>& roomIds) const
{
    QList<UdpConnection*> receivers;
    const QList<UdpConnection*> candidates = udpConnectionsByRoomIds(roomIds);
    receivers.reserve(candidates.size());
    for (UdpConnection* connection : candidates) {
        // Membership is not enough: the summary belongs to the session, so one session of a user
        // may receive while another does not.
        if (!intersects(connection->userIntercomSummary().roomIdsToReceiveAudioFrom().list(),
                roomIds.list())) {
            continue;
        }
        // Compares connections, not users, so the sender's other sessions still hear the frame.
        // Echo does not bypass the listening test above.
        if (connection == sender && !connection->isVoiceEchoEnabled()) {
            continue;
        }
        receivers.append(connection);
    }
    return receivers;
}

} // namespace udp_datagram_processor_impl
