/*
 * Holds seven permission states for one level and converts them to bytes and back. Writing uses a
 * map with fixed numeric keys; reading first tries an older list of two Bools and then the map.
 * What the map lacks becomes Inherited, whereas what the old list lacks becomes Granted. The
 * states are only stored here; combining several levels is done by GlobalPermissionsChain.
 */
#include "model/permissions_options/src/GlobalPermissions.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgMap.h"

#include <QDebug>

namespace {

// Gives all seven fields the same state; allGranted() and allDenied() build their shared values
// with it.
GlobalPermissions uniformGlobalPermissions(PermissionState::Value value)
{
    const PermissionState state(value);
    return GlobalPermissions(state, state, state, state, state, state, state);
}

} // namespace

// All Inherited is the neutral level: appended to a GlobalPermissionsChain, it leaves the
// effective permissions as they were.
GlobalPermissions::GlobalPermissions()
    : GlobalPermissions(PermissionState::Inherited, PermissionState::Inherited,
        PermissionState::Inherited, PermissionState::Inherited, PermissionState::Inherited,
        PermissionState::Inherited, PermissionState::Inherited)
{ }

// All seven parameters have the same type, so the compiler does not notice swapped arguments. The
// calls in this class and in GlobalPermissionsChain::derivative() rely on this order.
GlobalPermissions::GlobalPermissions(const PermissionState& canCreatePrivateRoom,
    const PermissionState& canCreatePublicRoom,
    const PermissionState& canSeeOtherUsersPropertiesPersonalDetails,
    const PermissionState& canChangePassword, const PermissionState& uiCanSeeTaskBoard,
    const PermissionState& uiCanSeeMeetingBoard, const PermissionState& canRenewWebApiAccessToken)
    : m_canCreatePrivateRoom(canCreatePrivateRoom)
    , m_canCreatePublicRoom(canCreatePublicRoom)
    , m_canSeeOtherUsersPropertiesPersonalDetails(canSeeOtherUsersPropertiesPersonalDetails)
    , m_canChangePassword(canChangePassword)
    , m_uiCanSeeTaskBoard(uiCanSeeTaskBoard)
    , m_uiCanSeeMeetingBoard(uiCanSeeMeetingBoard)
    , m_canRenewWebApiAccessToken(canRenewWebApiAccessToken)
{ }

const GlobalPermissions& GlobalPermissions::allGranted()
{
    // Built on the first call and then shared, so callers get a reference that stays valid until
    // the program ends.
    static const GlobalPermissions value = uniformGlobalPermissions(PermissionState::Granted);
    return value;
}

const GlobalPermissions& GlobalPermissions::allDenied()
{
    static const GlobalPermissions value = uniformGlobalPermissions(PermissionState::Denied);
    return value;
}

bool GlobalPermissions::operator==(const GlobalPermissions& other) const
{
    return m_canCreatePrivateRoom == other.m_canCreatePrivateRoom
        && m_canCreatePublicRoom == other.m_canCreatePublicRoom
        && m_canSeeOtherUsersPropertiesPersonalDetails
        == other.m_canSeeOtherUsersPropertiesPersonalDetails
        && m_canChangePassword == other.m_canChangePassword
        && m_uiCanSeeTaskBoard == other.m_uiCanSeeTaskBoard
        && m_uiCanSeeMeetingBoard == other.m_uiCanSeeMeetingBoard
        && m_canRenewWebApiAccessToken == other.m_canRenewWebApiAccessToken;
}

QByteArray GlobalPermissions::toByteArray() const
{
    ArgMap map;
    // The numbers 1 to 7 are the only link between stored bytes and fields. A changed number would
    // make bytes written earlier load into another permission, so a new field needs an unused key,
    // here and in fromByteArray().
    map.insertInt8(1, m_canCreatePrivateRoom.value());
    map.insertInt8(2, m_canCreatePublicRoom.value());
    map.insertInt8(3, m_canSeeOtherUsersPropertiesPersonalDetails.value());
    map.insertInt8(4, m_canChangePassword.value());
    map.insertInt8(5, m_uiCanSeeTaskBoard.value());
    map.insertInt8(6, m_uiCanSeeMeetingBoard.value());
    map.insertInt8(7, m_canRenewWebApiAccessToken.value());
    return map.toByteArray();
}

bool GlobalPermissions::fromByteArray(const QByteArray& bytes, GlobalPermissions* result)
{
    // The old form goes first and refuses silently, as bytes in the map form are expected to fail
    // there. Only when the map cannot be read either is a message logged.
    if (tryFromOldByteArrayFormat(bytes, result))
        return true;
    ArgMap map;
    if (!ArgMap::fromByteArray(bytes, &map)) {
        qCritical() << "ArgMap::fromByteArray failed";
        return false;
    }
    // A key that is absent counts as Inherited, and fromInt() turns a number outside 0 to 2 into
    // Inherited as well, so one odd entry does not make the whole level fail.
    const auto read = [&map](qint16 key) {
        return PermissionState::fromInt(map.getInt8(key, PermissionState::Inherited));
    };
    *result = GlobalPermissions(read(1), read(2), read(3), read(4), read(5), read(6), read(7));
    return true;
}

GlobalPermissions GlobalPermissions::fromByteArray(const QByteArray& bytes)
{
    GlobalPermissions result;
    // The return value is not needed: on failure `result` keeps the all Inherited state from its
    // constructor.
    fromByteArray(bytes, &result);
    return result;
}

bool GlobalPermissions::tryFromOldByteArrayFormat(
    const QByteArray& bytes, GlobalPermissions* result)
{
    ArgList list;
    if (!ArgList::fromByteArray(bytes, &list))
        return false;
    bool canCreatePrivateRoom = false;
    bool canCreatePublicRoom = false;
    // Both Bools must be present before `result` is touched, so a refusal leaves it unchanged for
    // the map attempt.
    if (!list.getBool(0, &canCreatePrivateRoom) || !list.getBool(1, &canCreatePublicRoom))
        return false;
    // A Bool cannot express Inherited, so false becomes a fixed Denied.
    const auto toState = [](bool granted) {
        return PermissionState(granted ? PermissionState::Granted : PermissionState::Denied);
    };
    // The old form has no entry for the other five permissions, and they are taken as Granted. For
    // example, the list (true, false) gives Granted, Denied and then five times Granted.
    const PermissionState granted(PermissionState::Granted);
    *result = GlobalPermissions(toState(canCreatePrivateRoom), toState(canCreatePublicRoom),
        granted, granted, granted, granted, granted);
    return true;
}

QString GlobalPermissions::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_canCreatePrivateRoom.name()"), m_canCreatePrivateRoom.name());
    helper.append(QStringLiteral("m_canCreatePublicRoom.name()"), m_canCreatePublicRoom.name());
    helper.append(QStringLiteral("m_canSeeOtherUsersPropertiesPersonalDetails.name()"),
        m_canSeeOtherUsersPropertiesPersonalDetails.name());
    helper.append(QStringLiteral("m_canChangePassword.name()"), m_canChangePassword.name());
    helper.append(QStringLiteral("m_uiCanSeeTaskBoard.name()"), m_uiCanSeeTaskBoard.name());
    helper.append(QStringLiteral("m_uiCanSeeMeetingBoard.name()"), m_uiCanSeeMeetingBoard.name());
    helper.append(
        QStringLiteral("m_canRenewWebApiAccessToken.name()"), m_canRenewWebApiAccessToken.name());
    return helper.toString();
}
