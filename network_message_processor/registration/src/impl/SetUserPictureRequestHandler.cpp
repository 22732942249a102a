/*
 * Replaces or deletes the stored picture of the user named in the request, after making sure that
 * this user exists. The work is done within handle(), and the picture engine does the storing.
 */
#include "network_message_processor/registration/src/impl/SetUserPictureRequestHandler.h"

#include "engine/src/Engine.h"
#include "engine/src/EngineError.h"
#include "engine/src/UserEngine.h"
#include "engine/src/UserPictureEngine.h"
#include "model/users_rooms/src/User.h"
#include "server/src/OrlimoServer.h"

namespace network_message_processor_impl {

using namespace client_server_protocol;

SetUserPictureRequestHandler::SetUserPictureRequestHandler(const SetUserPictureRequest& request)
    : m_request(request)
{ }

Response* SetUserPictureRequestHandler::handle()
{
    Engine* engine = server()->engine();
    // Checked before the picture engine is touched, so no picture is stored under an id that has
    // no user.
    if (engine->userEngine()->findUserByUserId(m_request.userId()).isNull()) {
        return new SetUserPictureResponse(m_request.requestId(),
            ResponseError(EngineError::msgUserNotFoundByUserId(m_request.userId())));
    }
    // Empty bytes are the request to remove the picture; the picture properties sent along are
    // then ignored.
    if (m_request.userPictureData().isEmpty()) {
        engine->userPictureEngine()->deleteUserPictureByUserId(m_request.userId());
    } else {
        engine->userPictureEngine()->createOrUpdateUserPicture(
            m_request.userId(), m_request.userPictureData(), m_request.userPictureProperties());
    }
    return new SetUserPictureResponse(m_request.requestId(), ResponseError());
}

} // namespace network_message_processor_impl
