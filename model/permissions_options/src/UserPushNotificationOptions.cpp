/*
 * Holds the push choice of one session and converts it to and from bytes. The default choice has
 * push enabled, and it also stands in for empty or unreadable bytes, so there is no null state and
 * a caller cannot tell from the result that a read failed.
 */
#include "model/permissions_options/src/UserPushNotificationOptions.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace {

// Available, Away, BusyWorking, Sleeping, BusyMeeting.
const FlatSet<qint8>& defaultPresenceStatusesWithPushEnabled()
{
    // Built on the first call and shared afterwards; the numbers are presence statuses in the form
    // in which they are stored, so they have to stay in step with the status numbering.
    static const FlatSet<qint8> statuses { 2, 3, 5, 6, 7 };
    return statuses;
}

} // namespace

UserPushNotificationOptions::UserPushNotificationOptions()
    : m_isPushNotificationsEnabled(true)
    , m_presenceStatusesWithPushEnabled(defaultPresenceStatusesWithPushEnabled())
{ }

UserPushNotificationOptions::UserPushNotificationOptions(
    bool isPushNotificationsEnabled, const FlatSet<qint8>& presenceStatusesWithPushEnabled)
    : m_isPushNotificationsEnabled(isPushNotificationsEnabled)
    , m_presenceStatusesWithPushEnabled(presenceStatusesWithPushEnabled)
{ }

QByteArray UserPushNotificationOptions::toByteArray() const
{
    ArgList args;
    args.appendBool(m_isPushNotificationsEnabled);
    // The set is written as a plain list and becomes a set again in fromByteArray().
    args.appendInt8List(m_presenceStatusesWithPushEnabled.list());
    return args.data();
}

UserPushNotificationOptions UserPushNotificationOptions::fromByteArray(const QByteArray& bytes)
{
    // Returning before the reader is created keeps empty input, which counts as "nothing stored",
    // out of the critical log.
    if (bytes.isEmpty())
        return UserPushNotificationOptions();
    ArgReader reader(bytes);
    const bool isPushNotificationsEnabled = reader.nextBool();
    const QList<qint8> presenceStatuses = reader.nextInt8List();
    // One bad element discards the whole record: a flag that was read as false is dropped too, and
    // the default has push enabled.
    if (reader.hasError()) {
        qCritical() << reader.errorText();
        return UserPushNotificationOptions();
    }
    // An empty status list is kept as it is and not replaced by the default statuses.
    return UserPushNotificationOptions(
        isPushNotificationsEnabled, FlatSet<qint8>(presenceStatuses));
}

bool UserPushNotificationOptions::operator==(const UserPushNotificationOptions& other) const
{
    // Equality goes by content alone, so a record filled explicitly with the default values equals
    // a default-constructed one.
    return m_isPushNotificationsEnabled == other.m_isPushNotificationsEnabled
        && m_presenceStatusesWithPushEnabled == other.m_presenceStatusesWithPushEnabled;
}

QString UserPushNotificationOptions::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isPushNotificationsEnabled"), m_isPushNotificationsEnabled);
    helper.append(
        QStringLiteral("m_presenceStatusesWithPushEnabled"), m_presenceStatusesWithPushEnabled);
    return helper.toString();
}
