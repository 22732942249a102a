/*
 * Carries the basic global permissions to and from an argument list with a single byte array
 * element. As an event it has no request id, so the permissions sit at the first position.
 * Decoding first reads the element and then interprets its bytes, and a failure in either step
 * gives the null event.
 */
#include "client_server_protocol/src/permissions/basic_global/BasicGlobalPermissionsChangedEvent.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

BasicGlobalPermissionsChangedEvent::BasicGlobalPermissionsChangedEvent()
    : NetworkMessage(NetworkMessageType::BasicGlobalPermissionsChangedEvent, true)
{ }

// The constructor is not explicit, so a GlobalPermissions converts implicitly to a non-null event.
BasicGlobalPermissionsChangedEvent::BasicGlobalPermissionsChangedEvent(
    const GlobalPermissions& basicGlobalPermissions)
    : NetworkMessage(NetworkMessageType::BasicGlobalPermissionsChangedEvent, false)
    , m_basicGlobalPermissions(basicGlobalPermissions)
{ }

BasicGlobalPermissionsChangedEvent::~BasicGlobalPermissionsChangedEvent() = default;

ArgList BasicGlobalPermissionsChangedEvent::toArgs() const
{
    ArgList args;
    args.appendByteArray(m_basicGlobalPermissions.toByteArray());
    return args;
}

BasicGlobalPermissionsChangedEvent BasicGlobalPermissionsChangedEvent::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const QByteArray basicGlobalPermissionsElement = reader.nextByteArray();
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return BasicGlobalPermissionsChangedEvent();
    }
    GlobalPermissions basicGlobalPermissions;
    // Reading the element only proves that a byte array was there; this call decides whether its
    // bytes form permissions. The event is built from the local object only after it returns true.
    if (!GlobalPermissions::fromByteArray(basicGlobalPermissionsElement, &basicGlobalPermissions)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return BasicGlobalPermissionsChangedEvent();
    }
    return BasicGlobalPermissionsChangedEvent(basicGlobalPermissions);
}

QString BasicGlobalPermissionsChangedEvent::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(
        QStringLiteral("m_basicGlobalPermissions.toString()"), m_basicGlobalPermissions.toString());
    return helper.toString();
}

} // namespace client_server_protocol
