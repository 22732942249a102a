/*
 * Answers a request for one user's picture by handing the stored time, the client's time and a
 * loader to pictureResponse(), which picks the answer and calls the loader only if the times
 * differ and a picture exists.
 */
#include "network_message_processor/entity_sync/src/impl/UserPictureRequestHandler.h"

#include "client_server_protocol/src/user_picture/UserPictureResponse.h"
#include "engine/src/Engine.h"
#include "engine/src/UserPictureEngine.h"
#include "model/users_rooms/src/UserPicture.h"
#include "network_message_processor/entity_sync/src/impl/PictureResponse.h"
#include "server/src/OrlimoServer.h"

namespace network_message_processor_impl {

using namespace client_server_protocol;

UserPictureRequestHandler::UserPictureRequestHandler(const UserPictureRequest& request)
    : m_request(request)
{ }

Response* UserPictureRequestHandler::handle()
{
    UserPictureEngine* const pictures = server()->engine()->userPictureEngine();
    const qint64 ownerId = m_request.userId();
    // The response takes ownerId, the user whose picture is asked for, not the requester's
    // userId(). The lambda is called before pictureResponse() returns, so its captured engine
    // pointer is not kept beyond this call.
    return pictureResponse<UserPictureResponse>(m_request.requestId(), ownerId,
        pictures->userPictureLastModifiedUtcMillisByUserId(ownerId),
        m_request.userPictureLastModifiedUtcMillis(),
        [pictures, ownerId] { return pictures->findUserPictureByUserId(ownerId); });
}

} // namespace network_message_processor_impl
