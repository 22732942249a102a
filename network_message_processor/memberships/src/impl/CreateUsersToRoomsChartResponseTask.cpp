#include "network_message_processor/memberships/src/impl/CreateUsersToRoomsChartResponseTask.h"

#include "client_server_protocol/src/user_to_room_relation/UsersToRoomsChartResponse.h"
#include "foundation/execution_monitor/src/ExecutionMonitor.h"

namespace network_message_processor_impl {

using namespace client_server_protocol;

CreateUsersToRoomsChartResponseTask::CreateUsersToRoomsChartResponseTask(
    const UsersToRoomsChartRequest& request, const UsersToRoomsChart& chart)
    : m_request(request)
    , m_chart(chart)
{
    setAutoDelete(true);
}

void CreateUsersToRoomsChartResponseTask::run()
{
    if (ExecutionMonitor::execute([this] { runMonitored(); }) != 0) {
        // Without an answer the client would wait for ever and the handler would never end;
        // the full chart is always a correct answer, only a larger one.
        emit done(new UsersToRoomsChartResponse(m_request.requestId(), m_chart));
    }
}

void CreateUsersToRoomsChartResponseTask::runMonitored()
{
    // QByteArray compares length and bytes; two empty values are equal.
    const bool isClientCopyCurrent = m_chart.checksum() == m_request.slaveChartChecksum();
    emit done(new UsersToRoomsChartResponse(
        m_request.requestId(), isClientCopyCurrent ? UsersToRoomsChart() : m_chart));
}

} // namespace network_message_processor_impl
