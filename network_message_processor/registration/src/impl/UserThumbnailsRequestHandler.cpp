#include "network_message_processor/registration/src/impl/UserThumbnailsRequestHandler.h"

#include "client_server_protocol/src/user_picture/UserThumbnailsResponse.h"
#include "engine/src/Engine.h"
#include "engine/src/UserPictureEngine.h"
#include "network_message_processor/src/impl/AnswerSizeBudget.h"
#include "server/src/OrlimoServer.h"

namespace network_message_processor_impl {

using namespace client_server_protocol;

UserThumbnailsRequestHandler::UserThumbnailsRequestHandler(const UserThumbnailsRequest& request)
    : m_request(request)
{ }

Response* UserThumbnailsRequestHandler::handle()
{
    const UserPictureEngine* pictures = server()->engine()->userPictureEngine();
    const qint64 madeBefore = pictures->madeThumbnailCount();
    return new UserThumbnailsResponse(m_request.requestId(),
        idToBytesWithinAnswerSize(
            m_request.userIds(),
            [pictures](qint64 userId) { return pictures->findUserThumbnailByUserId(userId); },
            [pictures, madeBefore](qint64 userId) {
                return pictures->isUserThumbnailCached(userId)
                    || pictures->madeThumbnailCount() - madeBefore < MaxThumbnailsMadePerAnswer;
            }));
}

} // namespace network_message_processor_impl
