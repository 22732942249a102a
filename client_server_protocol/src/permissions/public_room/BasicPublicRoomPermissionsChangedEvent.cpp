/*
 * Turns the event that carries basic public room permissions into an argument list and back. The
 * list has one element, the permissions in byte form, and no request id. fromArgs first reads the
 * element and then parses it; both steps must succeed, or the caller gets the null event and has
 * to test for it.
 */
#include "client_server_protocol/src/permissions/public_room/BasicPublicRoomPermissionsChangedEvent.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

BasicPublicRoomPermissionsChangedEvent::BasicPublicRoomPermissionsChangedEvent()
    : NetworkMessage(NetworkMessageType::BasicPublicRoomPermissionsChangedEvent, true)
{ }

// Passing false makes the event non-null whatever the permissions are, so default permissions are
// still a real event.
BasicPublicRoomPermissionsChangedEvent::BasicPublicRoomPermissionsChangedEvent(
    const RoomPermissions& basicPublicRoomPermissions)
    : NetworkMessage(NetworkMessageType::BasicPublicRoomPermissionsChangedEvent, false)
    , m_basicPublicRoomPermissions(basicPublicRoomPermissions)
{ }

BasicPublicRoomPermissionsChangedEvent::~BasicPublicRoomPermissionsChangedEvent() = default;

ArgList BasicPublicRoomPermissionsChangedEvent::toArgs() const
{
    ArgList args;
    args.appendByteArray(m_basicPublicRoomPermissions.toByteArray());
    return args;
}

BasicPublicRoomPermissionsChangedEvent BasicPublicRoomPermissionsChangedEvent::fromArgs(
    const ArgList& args)
{
    ArgReader reader(args);
    // Reads element zero, the one toArgs writes; an element added there would need a matching read
    // here in the same position.
    const QByteArray basicPublicRoomPermissionsElement = reader.nextByteArray();
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return BasicPublicRoomPermissionsChangedEvent();
    }
    RoomPermissions basicPublicRoomPermissions;
    // Parsing is a separate step with its own result, since the reader checks the element and not
    // the permissions inside it.
    if (!RoomPermissions::fromByteArray(
            basicPublicRoomPermissionsElement, &basicPublicRoomPermissions)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return BasicPublicRoomPermissionsChangedEvent();
    }
    return BasicPublicRoomPermissionsChangedEvent(basicPublicRoomPermissions);
}

QString BasicPublicRoomPermissionsChangedEvent::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_basicPublicRoomPermissions.toString()"),
        m_basicPublicRoomPermissions.toString());
    return helper.toString();
}

} // namespace client_server_protocol
