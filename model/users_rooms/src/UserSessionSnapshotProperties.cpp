/*
 * Converts the client and push data of a session to bytes and back, and compares and prints it.
 * toByteArray writes every field into an ArgMap under its number from the key enum; fromByteArray
 * reads the same numbers and has a fallback for each absent one. A new field therefore has to be
 * added to the constructors, the comparison, toString and both byte methods together.
 */
#include "model/users_rooms/src/UserSessionSnapshotProperties.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgMap.h"

namespace {

// These numbers are part of the byte form: bytes written earlier stay readable only while each
// number keeps its field and its type. A new field takes a new number.
enum UserSessionSnapshotPropertiesKey : qint16 {
    ClientTypeKey = 1,
    ClientDeviceTokenKey = 2,
    VoIpDeviceTokenKey = 3,
    PushNotificationEncryptionKeyKey = 4,
    IsUseProductionAPNsKey = 5,
    UserPushNotificationOptionsKey = 6,
};

// Read for an absent client type, so that ClientType::fromInt reports the gap.
const qint8 kMissingClientType = -1;

} // namespace

UserSessionSnapshotProperties::UserSessionSnapshotProperties()
    : m_clientType(ClientType::Unknown)
    , m_isUseProductionAPNs(false)
{ }

UserSessionSnapshotProperties::UserSessionSnapshotProperties(const ClientType& clientType,
    const QString& clientDeviceToken, const QString& voIpDeviceToken,
    const QByteArray& pushNotificationEncryptionKey, bool isUseProductionAPNs,
    const UserPushNotificationOptions& userPushNotificationOptions)
    : m_clientType(clientType)
    , m_clientDeviceToken(clientDeviceToken)
    , m_voIpDeviceToken(voIpDeviceToken)
    , m_pushNotificationEncryptionKey(pushNotificationEncryptionKey)
    , m_isUseProductionAPNs(isUseProductionAPNs)
    , m_userPushNotificationOptions(userPushNotificationOptions)
{ }

bool UserSessionSnapshotProperties::operator==(const UserSessionSnapshotProperties& other) const
{
    return m_clientType == other.m_clientType && m_clientDeviceToken == other.m_clientDeviceToken
        && m_voIpDeviceToken == other.m_voIpDeviceToken
        && m_pushNotificationEncryptionKey == other.m_pushNotificationEncryptionKey
        && m_isUseProductionAPNs == other.m_isUseProductionAPNs
        && m_userPushNotificationOptions == other.m_userPushNotificationOptions;
}

QString UserSessionSnapshotProperties::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_clientType"), QString::number(int(m_clientType.value())));
    helper.append(QStringLiteral("m_clientDeviceToken"), m_clientDeviceToken);
    helper.append(QStringLiteral("m_voIpDeviceToken"), m_voIpDeviceToken);
    helper.append(QStringLiteral("m_pushNotificationEncryptionKey.size()"),
        QString::number(m_pushNotificationEncryptionKey.size()));
    helper.append(QStringLiteral("m_isUseProductionAPNs"), m_isUseProductionAPNs);
    helper.append(QStringLiteral("m_userPushNotificationOptions.toString()"),
        m_userPushNotificationOptions.toString());
    return helper.toString();
}

QByteArray UserSessionSnapshotProperties::toByteArray() const
{
    ArgMap map;
    // The type travels as one signed byte, so its values must lie within -128 to 127, and the
    // reader has to use getInt8 to match.
    map.insertInt8(ClientTypeKey, static_cast<qint8>(m_clientType.value()));
    map.insertString(ClientDeviceTokenKey, m_clientDeviceToken);
    map.insertString(VoIpDeviceTokenKey, m_voIpDeviceToken);
    map.insertByteArray(PushNotificationEncryptionKeyKey, m_pushNotificationEncryptionKey);
    map.insertBool(IsUseProductionAPNsKey, m_isUseProductionAPNs);
    // The options go in as their own byte form, nested as one entry, so their layout can change
    // without touching the keys of this map.
    map.insertByteArray(
        UserPushNotificationOptionsKey, m_userPushNotificationOptions.toByteArray());
    return map.toByteArray();
}

UserSessionSnapshotProperties UserSessionSnapshotProperties::fromByteArray(const QByteArray& bytes)
{
    // Starts from the default record, which is what the early return below hands back when the
    // bytes do not parse.
    UserSessionSnapshotProperties result;
    ArgMap map;
    if (!ArgMap::fromByteArray(bytes, &map))
        return result;
    // A map that parses but lacks this key does not keep the default Unknown set above: fromInt
    // gets -1, and whatever it returns for that is stored.
    result.m_clientType = ClientType::fromInt(map.getInt8(ClientTypeKey, kMissingClientType));
    result.m_clientDeviceToken = map.getString(ClientDeviceTokenKey, QString());
    result.m_voIpDeviceToken = map.getString(VoIpDeviceTokenKey, QString());
    result.m_pushNotificationEncryptionKey
        = map.getByteArray(PushNotificationEncryptionKeyKey, QByteArray());
    result.m_isUseProductionAPNs = map.getBool(IsUseProductionAPNsKey, false);
    // An absent entry passes an empty array on, so the options' own parser decides what they
    // become.
    result.m_userPushNotificationOptions = UserPushNotificationOptions::fromByteArray(
        map.getByteArray(UserPushNotificationOptionsKey, QByteArray()));
    return result;
}
