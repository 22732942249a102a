#include "network_message_processor/memberships/src/impl/UsersToRoomsChartRequestHandler.h"

#include "client_server_protocol/src/user_to_room_relation/UsersToRoomsChartResponse.h"
#include "engine/src/Engine.h"
#include "engine/src/TextMessageEngine.h"
#include "engine/src/UserEngine.h"
#include "engine/src/UserToRoomRelationEngine.h"
#include "model/users_rooms/src/User.h"
#include "network_message_processor/memberships/src/impl/CreateUsersToRoomsChartResponseTask.h"
#include "permissions/src/UsersToRoomsChartBuilder.h"
#include "server/src/OrlimoServer.h"

#include <QElapsedTimer>
#include <QMetaType>
#include <QThreadPool>
#include <QTimer>

namespace network_message_processor_impl {

using namespace client_server_protocol;

UsersToRoomsChartRequestHandler::UsersToRoomsChartRequestHandler(
    const UsersToRoomsChartRequest& request)
    : m_request(request)
{ }

void UsersToRoomsChartRequestHandler::startAndDeleteLater()
{
    Engine* const engine = server()->engine();
    // An administrator's chart holds every user: no room's authors are needed for it.
    if (!engine->userEngine()->findUserByUserId(userId()).isAdmin())
        m_roomIds = engine->userToRoomRelationEngine()->roomIdsByUserId(userId());
    readAuthorsThenAnswer();
}

void UsersToRoomsChartRequestHandler::readAuthorsThenAnswer()
{
    try {
        TextMessageEngine* const textMessages = server()->engine()->textMessageEngine();
        QElapsedTimer elapsed;
        elapsed.start();
        // Each read leaves the room's authors in the cache, where the chart's builder finds them.
        while (m_nextRoom < m_roomIds.size() && elapsed.elapsed() < MillisPerTurn) {
            textMessages->userIdsWhoCreatedTextMessagesInRoom(m_roomIds.list().at(m_nextRoom));
            ++m_nextRoom;
        }
        if (m_nextRoom < m_roomIds.size()) {
            QTimer::singleShot(0, this, &UsersToRoomsChartRequestHandler::readAuthorsThenAnswer);
            return;
        }
        answer();
    } catch (...) {
        // A storage failure on a later turn reaches no caller that could answer: the client
        // learns of it by the close and asks again once connected. The failure goes on, so that
        // the pass is lost.
        finalizeByClosing();
        throw;
    }
}

void UsersToRoomsChartRequestHandler::answer()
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
