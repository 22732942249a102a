/*
 * Turns the event that carries basic private room permissions into an argument list and back.
 * toArgs writes a single element, the permissions as bytes; fromArgs takes that element out,
 * parses it, and falls back to the null event if either step fails. There is no request id in the
 * list.
 */
#include "client_server_protocol/src/permissions/private_room/BasicPrivateRoomPermissionsChangedEvent.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

BasicPrivateRoomPermissionsChangedEvent::BasicPrivateRoomPermissionsChangedEvent()
    : NetworkMessage(NetworkMessageType::BasicPrivateRoomPermissionsChangedEvent, true)
{ }

BasicPrivateRoomPermissionsChangedEvent::BasicPrivateRoomPermissionsChangedEvent(
    const RoomPermissions& basicPrivateRoomPermissions)
    : NetworkMessage(NetworkMessageType::BasicPrivateRoomPermissionsChangedEvent, false)
    , m_basicPrivateRoomPermissions(basicPrivateRoomPermissions)
{ }

BasicPrivateRoomPermissionsChangedEvent::~BasicPrivateRoomPermissionsChangedEvent() = default;

ArgList BasicPrivateRoomPermissionsChangedEvent::toArgs() const
{
    ArgList args;
    // The null flag is not written, so a null event is encoded like an ordinary one that holds
    // default permissions.
    args.appendByteArray(m_basicPrivateRoomPermissions.toByteArray());
    return args;
}

BasicPrivateRoomPermissionsChangedEvent BasicPrivateRoomPermissionsChangedEvent::fromArgs(
    const ArgList& args)
{
    ArgReader reader(args);
    const QByteArray basicPrivateRoomPermissionsElement = reader.nextByteArray();
    // The bytes may be used only after this check, because a failed read is reported here and not
    // by nextByteArray itself.
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return BasicPrivateRoomPermissionsChangedEvent();
    }
    RoomPermissions basicPrivateRoomPermissions;
    // An element that was read without error can still fail to parse as permissions, so this needs
    // its own check.
    if (!RoomPermissions::fromByteArray(
            basicPrivateRoomPermissionsElement, &basicPrivateRoomPermissions)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return BasicPrivateRoomPermissionsChangedEvent();
    }
    return BasicPrivateRoomPermissionsChangedEvent(basicPrivateRoomPermissions);
}

QString BasicPrivateRoomPermissionsChangedEvent::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_basicPrivateRoomPermissions.toString()"),
        m_basicPrivateRoomPermissions.toString());
    return helper.toString();
}

} // namespace client_server_protocol
