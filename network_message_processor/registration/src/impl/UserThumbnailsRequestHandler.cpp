#include "network_message_processor/registration/src/impl/UserThumbnailsRequestHandler.h"

#include "client_server_protocol/src/user_picture/UserThumbnailsResponse.h"
#include "engine/src/Engine.h"
#include "engine/src/UserEngine.h"
#include "engine/src/UserPictureEngine.h"
#include "foundation/execution_monitor/src/ExecutionMonitor.h"
#include "model/users_rooms/src/User.h"
#include "model/users_rooms/src/UserPicture.h"
#include "server/src/OrlimoServer.h"
#include "server/tcp_connection/src/TcpConnection.h"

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

template <typename Step> void UserThumbnailsRequestHandler::closeOnFault(Step step)
{
    try {
        step();
    } catch (...) {
        if (isHoldingConnection()) {
            if (TcpConnection* connection = findRequesterConnection()) {
                connection->closeAfterFlush();
            }
            // Gone, it holds the connection no more.
            deleteLater();
        }
        throw;
    }
}

void UserThumbnailsRequestHandler::takeNextEntries()
{
    UserPictureEngine* const pictures = server()->engine()->userPictureEngine();
    const UserEngine* const users = server()->engine()->userEngine();
    const QList<qint64>& ids = m_request.userIds().list();
    int pictureCount = 0;
    qint64 pictureBytes = 0;
    while (m_next < ids.size() && m_gathered.size() < MaxIdsPerTurn
        && pictureCount < MaxPicturesPerRound && pictureBytes < MaxPictureBytesPerRound) {
        const qint64 userId = ids.at(m_next++);
        Entry entry;
        entry.userId = userId;
        if (pictures->isUserThumbnailCached(userId)) {
            entry.thumbnail = pictures->findUserThumbnailByUserId(userId);
        } else if (!users->findUserByUserId(userId).isNull()) {
            // An unknown id costs a lookup in memory, not a read of the picture table, and is
            // not remembered, so that a user created later gets a thumbnail.
            const UserPicture picture = pictures->findUserPictureByUserId(userId);
            if (!picture.isNull() && !picture.imageData().isEmpty()) {
                entry.pictureToDecode = picture.imageData();
                ++pictureCount;
                pictureBytes += entry.pictureToDecode.size();
            } else {
                // Nothing to decode: remembered as having no thumbnail.
                pictures->rememberUserThumbnail(
                    userId, QByteArray(), pictures->pictureChangeCount());
            }
        }
        m_gathered.append(std::move(entry));
    }

    if (pictureCount == 0) {
        if (!addGathered() || m_next == ids.size()) {
            answer();
            return;
        }
        // A long run of ids that need no decoding: the rest on a later turn.
        QMetaObject::invokeMethod(
            this, [this] { closeOnFault([this] { takeNextEntries(); }); }, Qt::QueuedConnection);
        return;
    }

    // Each picture on a pool thread of its own: a round takes as long as its slowest picture.
    m_changeCount = pictures->pictureChangeCount();
    m_picturesBeingMade = pictureCount;
    const QPointer<UserThumbnailsRequestHandler> handler(this);
    for (qsizetype i = 0; i < m_gathered.size(); ++i) {
        if (m_gathered.at(i).pictureToDecode.isEmpty()) {
            continue;
        }
        QThreadPool::globalInstance()->start(
            [handler, i, picture = std::exchange(m_gathered[i].pictureToDecode, {})] {
                // A picture that makes the decoder throw is logged and answered without a
                // thumbnail, and the round still ends.
                QByteArray thumbnail;
                ExecutionMonitor::execute(
                    [&] { thumbnail = UserPictureEngine::makeThumbnail(picture); });
                // Back on the main thread, where the handler is checked before it is touched.
                // The application waits for the pool before it goes.
                QCoreApplication* const application = QCoreApplication::instance();
                if (!application) {
                    return;
                }
                QMetaObject::invokeMethod(
                    application,
                    [handler, i, thumbnail = std::move(thumbnail)]() mutable {
                        if (handler) {
                            handler->closeOnFault(
                                [&] { handler->onThumbnailMade(i, std::move(thumbnail)); });
                        }
                    },
                    Qt::QueuedConnection);
            });
    }
}

void UserThumbnailsRequestHandler::onThumbnailMade(qsizetype index, QByteArray thumbnail)
{
    Entry& entry = m_gathered[index];
    server()->engine()->userPictureEngine()->rememberUserThumbnail(
        entry.userId, thumbnail, m_changeCount);
    entry.thumbnail = std::move(thumbnail);
    if (--m_picturesBeingMade > 0) {
        return;
    }
    if (!addGathered() || m_next == m_request.userIds().list().size()) {
        answer();
        return;
    }
    takeNextEntries();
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
