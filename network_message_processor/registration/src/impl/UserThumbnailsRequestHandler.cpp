#include "network_message_processor/registration/src/impl/UserThumbnailsRequestHandler.h"

#include "client_server_protocol/src/user_picture/UserThumbnailsResponse.h"
#include "engine/src/Engine.h"
#include "engine/src/UserPictureEngine.h"
#include "server/src/OrlimoServer.h"

#include <QMap>

namespace network_message_processor_impl {

using namespace client_server_protocol;

UserThumbnailsRequestHandler::UserThumbnailsRequestHandler(const UserThumbnailsRequest& request)
    : m_request(request)
{ }

Response* UserThumbnailsRequestHandler::handle()
{
    const UserPictureEngine* pictures = server()->engine()->userPictureEngine();
    QMap<qint64, QByteArray> thumbnails;
    for (const qint64 userId : m_request.userIds()) {
        thumbnails.insert(userId, pictures->findUserThumbnailByUserId(userId));
    }
    return new UserThumbnailsResponse(m_request.requestId(), thumbnails);
}

} // namespace network_message_processor_impl
