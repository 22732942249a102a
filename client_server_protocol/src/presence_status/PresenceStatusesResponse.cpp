/*
 * Codes the reply that maps user ids to presence statuses, and supplies the text form of such a
 * map. The list holds the request id, then the map packed into bytes by NetworkMessageUtil.
 * fromArgs reads by position and unpacks last, giving the null reply if any step fails.
 */
#include "client_server_protocol/src/presence_status/PresenceStatusesResponse.h"

#include "client_server_protocol/src/impl/NetworkMessageUtil.h"
#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"

#include <QDebug>

namespace client_server_protocol {

using client_server_protocol_impl::NetworkMessageUtil;

PresenceStatusesResponse::PresenceStatusesResponse()
    : Response(NetworkMessageType::PresenceStatusesResponse)
{ }

PresenceStatusesResponse::PresenceStatusesResponse(
    int requestId, const QMap<long long, PresenceStatus>& presenceStatuses)
    : Response(NetworkMessageType::PresenceStatusesResponse, requestId, ResponseError())
    , m_presenceStatuses(presenceStatuses)
{ }

ArgList PresenceStatusesResponse::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendByteArray(NetworkMessageUtil::toByteArray(m_presenceStatuses));
    return args;
}

PresenceStatusesResponse PresenceStatusesResponse::fromArgs(const ArgList& args)
{
    qint32 requestId = 0;
    QByteArray serializedStatuses;
    QMap<long long, PresenceStatus> presenceStatuses;
    // The conditions run from left to right and stop at the first failure, so the bytes are
    // unpacked only after both elements were read.
    if (!args.getInt32(0, &requestId) || !args.getByteArray(1, &serializedStatuses)
        || !NetworkMessageUtil::fromByteArray(serializedStatuses, &presenceStatuses)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return PresenceStatusesResponse();
    }
    return PresenceStatusesResponse(requestId, presenceStatuses);
}

QString PresenceStatusesResponse::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), Response::toString());
    helper.append(QStringLiteral("m_presenceStatuses"), presenceStatusesText(m_presenceStatuses));
    return helper.toString();
}

// Needs no instance, so PresenceStatusChangedEvent can use it too. QMap iterates in ascending key
// order, which keeps the text stable: ids 7 and 3 with statuses named A and B give {3:B, 7:A}, and
// an empty map gives {}.
QString PresenceStatusesResponse::presenceStatusesText(
    const QMap<long long, PresenceStatus>& presenceStatuses)
{
    QString text = QStringLiteral("{");
    for (auto it = presenceStatuses.cbegin(); it != presenceStatuses.cend(); ++it) {
        // Puts the separator before every entry but the first, so none is left at the end.
        if (it != presenceStatuses.cbegin())
            text += QLatin1String(", ");
        text += QString::number(it.key()) + QLatin1Char(':') + it.value().name();
    }
    text += QLatin1Char('}');
    return text;
}

} // namespace client_server_protocol
