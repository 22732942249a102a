#include "network_message_processor/memberships/src/impl/UsersToRoomsChartRequestHandler.h"

#include "client_server_protocol/src/user_to_room_relation/UsersToRoomsChartResponse.h"
#include "network_message_processor/memberships/src/impl/CreateUsersToRoomsChartResponseTask.h"
#include "permissions/src/UsersToRoomsChartBuilder.h"
#include "server/src/OrlimoServer.h"

#include <QMetaType>
#include <QThreadPool>

namespace network_message_processor_impl {

using namespace client_server_protocol;

UsersToRoomsChartRequestHandler::UsersToRoomsChartRequestHandler(
    const UsersToRoomsChartRequest& request)
    : m_request(request)
{ }

void UsersToRoomsChartRequestHandler::startAndDeleteLater()
{
    // The engine is read here, on the main thread; the pool thread sees only copies.
    const UsersToRoomsChart chart
        = UsersToRoomsChartBuilder(userId(), server()->engine()).buildMasterChart();
    auto* task = new CreateUsersToRoomsChartResponseTask(m_request, chart);
    // The answer crosses from the pool thread in a queued call, which needs its type known.
    qRegisterMetaType<UsersToRoomsChartResponse*>();
    connect(task, &CreateUsersToRoomsChartResponseTask::done, this,
        &UsersToRoomsChartRequestHandler::finalize);
    QThreadPool::globalInstance()->start(task);
}

} // namespace network_message_processor_impl
