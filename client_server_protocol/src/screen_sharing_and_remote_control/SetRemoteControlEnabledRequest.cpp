/*
 * Encodes and decodes the request that sets who may control the sender's screen. The user ids are
 * held as a set in memory but read back from the argument list as a plain list, so fromArgs()
 * builds the set anew. The list order is request id, room id, user ids, and toArgs() and
 * fromArgs() have to agree on it.
 */
#include "client_server_protocol/src/screen_sharing_and_remote_control/SetRemoteControlEnabledRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

namespace {

// Grants print their id sets in square brackets, as in [3,7].
QString idsText(const FlatSet<long long>& ids)
{
    QStringList texts;
    for (const long long id : ids.list())
        texts.append(QString::number(id));
    // The brackets are added even when there are no ids, so an empty set prints as [] and not as a
    // blank value.
    return QLatin1Char('[') + texts.join(QLatin1Char(',')) + QLatin1Char(']');
}

} // namespace

// The null request has an empty user set, but so can a valid one, so an empty set alone does not
// mean that decoding failed.
SetRemoteControlEnabledRequest::SetRemoteControlEnabledRequest()
    : Request(NetworkMessageType::SetRemoteControlEnabledRequest)
    , m_roomId(-1)
{ }

SetRemoteControlEnabledRequest::SetRemoteControlEnabledRequest(
    int requestId, long long roomId, const FlatSet<long long>& enabledUserIds)
    : Request(NetworkMessageType::SetRemoteControlEnabledRequest, requestId)
    , m_roomId(roomId)
    , m_enabledUserIds(enabledUserIds)
{ }

ArgList SetRemoteControlEnabledRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt64(m_roomId);
    args.appendInt64List(m_enabledUserIds);
    return args;
}

SetRemoteControlEnabledRequest SetRemoteControlEnabledRequest::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const qint64 roomId = reader.nextInt64();
    const QList<qint64> enabledUserIds = reader.nextInt64List();
    // The set is built only after this check, so ids from a list that failed to decode are not
    // used.
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return SetRemoteControlEnabledRequest();
    }
    return SetRemoteControlEnabledRequest(requestId, roomId, FlatSet<long long>(enabledUserIds));
}

QString SetRemoteControlEnabledRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("isNull()"), isNull());
    helper.append(QStringLiteral("requestId()"), requestId());
    helper.append(QStringLiteral("m_roomId"), m_roomId);
    // The set is turned into text first; ids 3 and 7, held in that order, are handed over as
    // [3,7].
    helper.append(QStringLiteral("m_enabledUserIds"), idsText(m_enabledUserIds));
    return helper.toString();
}

} // namespace client_server_protocol
