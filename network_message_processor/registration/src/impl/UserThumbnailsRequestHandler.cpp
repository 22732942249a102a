#include "network_message_processor/registration/src/impl/UserThumbnailsRequestHandler.h"

#include "client_server_protocol/src/user_picture/UserThumbnailsResponse.h"
#include "engine/src/Engine.h"
#include "engine/src/UserEngine.h"
#include "engine/src/UserPictureEngine.h"
#include "model/users_rooms/src/User.h"
#include "model/users_rooms/src/UserPicture.h"
#include "server/src/OrlimoServer.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

#include <utility>

namespace network_message_processor_impl {

using namespace client_server_protocol;

UserThumbnailsRequestHandler::UserThumbnailsRequestHandler(const UserThumbnailsRequest& request)
    : m_request(request)
{
    // The answer may take several turns: the connection's later requests wait behind it.
    setHoldsConnection();
}

void UserThumbnailsRequestHandler::startAndDeleteLater() { takeNextEntries(); }

void UserThumbnailsRequestHandler::takeNextEntries()
{
    UserPictureEngine* const pictures = server()->engine()->userPictureEngine();
    const UserEngine* const users = server()->engine()->userEngine();
    const QList<qint64>& ids = m_request.userIds().list();
    int pictureCount = 0;
    qint64 pictureBytes = 0;
    while (m_next < ids.size() && m_gathered.size() < MaxIdsPerTurn
        && pictureCount < MaxPicturesPerBatch && pictureBytes < MaxPictureBytesPerBatch) {
        const qint64 userId = ids.at(m_next++);
        Entry entry;
        entry.userId = userId;
        // An unknown id costs a lookup in memory, not a read of the picture table.
        if (!pictures->isUserThumbnailCached(userId) && !users->findUserByUserId(userId).isNull()) {
            const UserPicture picture = pictures->findUserPictureByUserId(userId);
            if (!picture.isNull()) {
                entry.pictureToDecode = picture.imageData();
                ++pictureCount;
                pictureBytes += entry.pictureToDecode.size();
                m_gathered.append(std::move(entry));
                continue;
            }
        }
        // Cached, or nothing to decode: the engine answers from memory or records the absence.
        entry.thumbnail = pictures->findUserThumbnailByUserId(userId);
        m_gathered.append(std::move(entry));
    }

    if (pictureCount == 0) {
        if (!addGathered() || m_next == ids.size()) {
            answer();
            return;
        }
        // A long run of ids that need no decoding: the rest on a later turn.
        QMetaObject::invokeMethod(
            this, [this] { takeNextEntries(); }, Qt::QueuedConnection);
        return;
    }

    const qint64 changeCount = pictures->pictureChangeCount();
    QList<Entry> batch = std::exchange(m_gathered, {});
    QPointer<UserThumbnailsRequestHandler> handler(this);
    QThreadPool::globalInstance()->start([batch = std::move(batch), handler,
                                             changeCount]() mutable {
        for (Entry& entry : batch) {
            if (!entry.pictureToDecode.isEmpty()) {
                entry.thumbnail = UserPictureEngine::makeThumbnail(entry.pictureToDecode);
                entry.pictureToDecode = QByteArray();
                entry.isMadeInBatch = true;
            }
        }
        // Back on the main thread, where the handler is checked before it is touched.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [batch = std::move(batch), handler, changeCount]() mutable {
                if (!handler) {
                    return;
                }
                UserPictureEngine* const pictures
                    = handler->server()->engine()->userPictureEngine();
                for (const Entry& entry : batch) {
                    if (entry.isMadeInBatch) {
                        pictures->rememberUserThumbnail(entry.userId, entry.thumbnail, changeCount);
                    }
                }
                handler->m_gathered = std::move(batch);
                if (!handler->addGathered()
                    || handler->m_next == handler->m_request.userIds().list().size()) {
                    handler->answer();
                    return;
                }
                handler->takeNextEntries();
            },
            Qt::QueuedConnection);
    });
}

bool UserThumbnailsRequestHandler::addGathered()
{
    const QList<Entry> gathered = std::exchange(m_gathered, {});
    for (const Entry& entry : gathered) {
        if (!m_budget.trySpend(
                EncodedSize::Int64 + EncodedSize::byteArray(entry.thumbnail.size()))) {
            return false;
        }
        m_thumbnails.insert(m_thumbnails.cend(), entry.userId, entry.thumbnail);
    }
    return true;
}

void UserThumbnailsRequestHandler::answer()
{
    finalize(new UserThumbnailsResponse(m_request.requestId(), m_thumbnails));
}

} // namespace network_message_processor_impl
