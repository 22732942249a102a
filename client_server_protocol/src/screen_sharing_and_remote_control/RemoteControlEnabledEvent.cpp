/*
 * Encodes and decodes an event that tells which users may control one user's shared screen in a
 * room. The allower's id, the room id and the list of enabled users are written in that order, and
 * the set is turned into a list and back on the way. An empty set is a normal value, meaning that
 * a grant ended, so it raises no error here. A failed read logs the reader's error text and gives
 * a null event.
 */
#include "client_server_protocol/src/screen_sharing_and_remote_control/RemoteControlEnabledEvent.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

namespace {

// Grants print their id sets in square brackets, as in [3,7].
QString idsText(const FlatSet<long long>& ids)
{
    // Ids 3 and 7 become the texts "3" and "7", joined to 3,7 and wrapped as [3,7]. An empty set
    // gives [], so an ended grant still shows in the log.
    QStringList texts;
    for (const long long id : ids.list())
        texts.append(QString::number(id));
    return QLatin1Char('[') + texts.join(QLatin1Char(',')) + QLatin1Char(']');
}

} // namespace

// The enabled set is empty here too, just as when a grant ended; isNull() is what separates the
// two.
RemoteControlEnabledEvent::RemoteControlEnabledEvent()
    : NetworkMessage(NetworkMessageType::RemoteControlEnabledEvent, true)
    , m_allowerUserId(-1)
    , m_roomId(-1)
{ }

RemoteControlEnabledEvent::RemoteControlEnabledEvent(
    long long allowerUserId, long long roomId, const FlatSet<long long>& enabledUserIds)
    : NetworkMessage(NetworkMessageType::RemoteControlEnabledEvent, false)
    , m_allowerUserId(allowerUserId)
    , m_roomId(roomId)
    , m_enabledUserIds(enabledUserIds)
{ }

ArgList RemoteControlEnabledEvent::toArgs() const
{
    ArgList args;
    args.appendInt64(m_allowerUserId);
    args.appendInt64(m_roomId);
    args.appendInt64List(m_enabledUserIds);
    return args;
}

RemoteControlEnabledEvent RemoteControlEnabledEvent::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint64 allowerUserId = reader.nextInt64();
    const qint64 roomId = reader.nextInt64();
    const QList<qint64> enabledUserIds = reader.nextInt64List();
    if (reader.hasError()) {
        qCritical() << reader.errorText();
        return RemoteControlEnabledEvent();
    }
    // The set is rebuilt from the list after the check, so a partly read list does not become a
    // grant.
    return RemoteControlEnabledEvent(allowerUserId, roomId, FlatSet<long long>(enabledUserIds));
}

QString RemoteControlEnabledEvent::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("isNull()"), isNull());
    helper.append(QStringLiteral("m_allowerUserId"), m_allowerUserId);
    helper.append(QStringLiteral("m_roomId"), m_roomId);
    helper.append(QStringLiteral("m_enabledUserIds"), idsText(m_enabledUserIds));
    return helper.toString();
}

} // namespace client_server_protocol
