/*
 * Turns a users-to-rooms chart answer into an argument list and back. The public constructor
 * encodes the chart at once, and toArgs() just hands out the stored bytes. fromArgs() decodes
 * received bytes and keeps them beside the chart, so both members describe the same chart.
 */
#include "client_server_protocol/src/user_to_room_relation/UsersToRoomsChartResponse.h"

#include "client_server_protocol/src/impl/NetworkMessageUtil.h"
#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"

#include <QDebug>

#include <utility>

namespace client_server_protocol {

UsersToRoomsChartResponse::UsersToRoomsChartResponse()
    : Response(NetworkMessageType::UsersToRoomsChartResponse)
{ }

// A null chart gets an empty byte array instead of an encoding. fromArgs() relies on this: empty
// bytes skip the decoder and leave the chart default-constructed.
UsersToRoomsChartResponse::UsersToRoomsChartResponse(int requestId, const UsersToRoomsChart& chart)
    : UsersToRoomsChartResponse(requestId, chart,
        chart.isNull() ? QByteArray()
                       : client_server_protocol_impl::NetworkMessageUtil::toByteArray(chart))
{ }

// The bytes must be the encoding of this very chart, because toArgs() sends m_chartBytes and does
// not look at m_chart. Nothing here checks that the two agree.
UsersToRoomsChartResponse::UsersToRoomsChartResponse(
    int requestId, const UsersToRoomsChart& chart, QByteArray chartBytes)
    : Response(NetworkMessageType::UsersToRoomsChartResponse, requestId, ResponseError())
    , m_chart(chart)
    , m_chartBytes(std::move(chartBytes))
{ }

UsersToRoomsChartResponse::~UsersToRoomsChartResponse() = default;

ArgList UsersToRoomsChartResponse::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendByteArray(m_chartBytes);
    return args;
}

QString UsersToRoomsChartResponse::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), Response::toString());
    helper.append(QStringLiteral("m_chart.toString()"), m_chart.toString());
    return helper.toString();
}

UsersToRoomsChartResponse UsersToRoomsChartResponse::fromArgs(const ArgList& args)
{
    qint32 requestId = 0;
    QByteArray chartValue;
    // The indexes follow the append order in toArgs(): id at 0, chart bytes at 1.
    if (!args.getInt32(0, &requestId) || !args.getByteArray(1, &chartValue)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return UsersToRoomsChartResponse();
    }
    UsersToRoomsChart chart;
    // Empty bytes are a valid answer without a chart, so the test for them comes first and the
    // decoder runs just for non-empty input. Bytes that fail to decode reject the whole message.
    if (!(chartValue.isEmpty()
            || client_server_protocol_impl::NetworkMessageUtil::fromByteArray(
                chartValue, &chart))) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return UsersToRoomsChartResponse();
    }
    return UsersToRoomsChartResponse(requestId, chart, chartValue);
}

} // namespace client_server_protocol
