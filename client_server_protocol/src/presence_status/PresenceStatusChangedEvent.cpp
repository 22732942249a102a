/*
 * Codes the event that carries changed presence statuses, keyed by user id. NetworkMessageUtil
 * packs the map into one byte array, the only element of the list, and unpacks it again in
 * fromArgs. The log text borrows its map format from PresenceStatusesResponse, so both messages
 * print statuses alike.
 */
#include "client_server_protocol/src/presence_status/PresenceStatusChangedEvent.h"

#include "client_server_protocol/src/impl/NetworkMessageUtil.h"
#include "client_server_protocol/src/presence_status/PresenceStatusesResponse.h"
#include "serialization/src/ArgList.h"

#include <QDebug>

namespace client_server_protocol {

using client_server_protocol_impl::NetworkMessageUtil;

PresenceStatusChangedEvent::PresenceStatusChangedEvent()
    : NetworkMessage(NetworkMessageType::PresenceStatusChangedEvent, true)
{ }

PresenceStatusChangedEvent::PresenceStatusChangedEvent(
    const QMap<long long, PresenceStatus>& presenceStatuses)
    : NetworkMessage(NetworkMessageType::PresenceStatusChangedEvent, false)
    , m_presenceStatuses(presenceStatuses)
{ }

ArgList PresenceStatusChangedEvent::toArgs() const
{
    ArgList args;
    args.appendByteArray(NetworkMessageUtil::toByteArray(m_presenceStatuses));
    return args;
}

PresenceStatusChangedEvent PresenceStatusChangedEvent::fromArgs(const ArgList& args)
{
    QByteArray serializedStatuses;
    QMap<long long, PresenceStatus> presenceStatuses;
    // The order matters: the bytes are unpacked only if element zero could be read. Either failure
    // leads to the same log and the null event.
    if (!args.getByteArray(0, &serializedStatuses)
        || !NetworkMessageUtil::fromByteArray(serializedStatuses, &presenceStatuses)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return PresenceStatusChangedEvent();
    }
    return PresenceStatusChangedEvent(presenceStatuses);
}

QString PresenceStatusChangedEvent::toString() const
{
    const QString typeName = type().name();
    // A null event is printed without its map, which would otherwise look like a real event with
    // no changes.
    if (isNull())
        return typeName + QLatin1String("[Null]");
    return typeName + QLatin1String("[m_presenceStatuses=")
        + PresenceStatusesResponse::presenceStatusesText(m_presenceStatuses) + QLatin1Char(']');
}

} // namespace client_server_protocol
