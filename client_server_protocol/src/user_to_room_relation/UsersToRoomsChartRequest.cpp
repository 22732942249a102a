/*
 * Sends a chart checksum along with a request id. toArgs and fromArgs agree on two elements, the
 * id at 0 and the checksum at 1, and the checksum bytes pass through without being interpreted
 * here.
 */
#include "client_server_protocol/src/user_to_room_relation/UsersToRoomsChartRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"

#include <QDebug>

namespace client_server_protocol {

// Leaves the checksum as an empty QByteArray; fromArgs returns such an object when decoding fails.
UsersToRoomsChartRequest::UsersToRoomsChartRequest()
    : Request(NetworkMessageType::UsersToRoomsChartRequest)
{ }

UsersToRoomsChartRequest::UsersToRoomsChartRequest(
    int requestId, const QByteArray& slaveChartChecksum)
    : Request(NetworkMessageType::UsersToRoomsChartRequest, requestId)
    , m_slaveChartChecksum(slaveChartChecksum)
{ }

UsersToRoomsChartRequest::~UsersToRoomsChartRequest() = default;

ArgList UsersToRoomsChartRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendByteArray(m_slaveChartChecksum);
    return args;
}

QString UsersToRoomsChartRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("requestId()"), requestId());
    helper.append(QStringLiteral("m_slaveChartChecksum"), m_slaveChartChecksum);
    return helper.toString();
}

UsersToRoomsChartRequest UsersToRoomsChartRequest::fromArgs(const ArgList& args)
{
    qint32 requestId = 0;
    QByteArray slaveChartChecksum;
    // The test concerns only whether both elements can be read; the length and content of the
    // checksum are not checked.
    if (!args.getInt32(0, &requestId) || !args.getByteArray(1, &slaveChartChecksum)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return UsersToRoomsChartRequest();
    }
    return UsersToRoomsChartRequest(requestId, slaveChartChecksum);
}

} // namespace client_server_protocol
