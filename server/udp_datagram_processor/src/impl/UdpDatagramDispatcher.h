#pragma once

#include "serialization/src/FlatSet.h"

#include <QHash>
#include <QList>
#include <QObject>

class UserToRoomRelationSet;

namespace udp_datagram_processor_impl {

class UdpConnection;
class UdpConnectionPool;

/// Knows the members of every room and picks the receivers of an audio frame. Relay thread only.
class UdpDatagramDispatcher : public QObject
{
public:
    UdpDatagramDispatcher(UdpConnectionPool* pool, QObject* parent);
    ~UdpDatagramDispatcher() override;

    /// Replaces the whole membership map.
    void setUserToRoomRelations(const UserToRoomRelationSet& relations);

    /// The connections of every member of the rooms, each once, room by room in ascending order.
    QList<UdpConnection*> udpConnectionsByRoomIds(const FlatSet<qint64>& roomIds) const;
    /// Those of udpConnectionsByRoomIds() that listen in one of the rooms; the sender's own
    /// connection only with its voice echo on.
    QList<UdpConnection*> audioReceivers(
        const UdpConnection* sender, const FlatSet<qint64>& roomIds) const;

private:
    UdpConnectionPool* const m_pool;
    QHash<qint64, FlatSet<qint64>> m_userIdsByRoomId;
};

} // namespace udp_datagram_processor_impl
