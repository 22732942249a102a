#pragma once

#include "engine/src/UserPictureEngine.h"

#include <QByteArray>
#include <QHash>

class Engine;
class EngineEvent;
class Storage;

namespace engine_impl {

/// User pictures over the storage's user picture table, and their 64 by 64 JPEG thumbnails,
/// made on first demand and kept until the user's picture changes through this engine. Main
/// thread only.
class UserPictureEngineImpl : public UserPictureEngine
{
    Q_OBJECT

public:
    UserPictureEngineImpl(Storage* storage, Engine* engine);

    void createOrUpdateUserPicture(qint64 userId, const QByteArray& imageData,
        const UserPictureProperties& properties) override;
    void createOrUpdateUserPicture(const UserPicture& userPicture) override;
    void deleteUserPictureByUserId(qint64 userId) override;
    UserPicture findUserPictureByUserId(qint64 userId) const override;
    QByteArray findUserThumbnailByUserId(qint64 userId) const override;
    bool isUserThumbnailCached(qint64 userId) const override;
    qint64 pictureChangeCount() const override { return m_pictureChangeCount; }
    void rememberUserThumbnail(
        qint64 userId, const QByteArray& thumbnail, qint64 changeCount) override;
    QByteArray usersPicturesChecksumByUsersIds(const FlatSet<qint64>& userIds) const override;
    qint64 userPictureLastModifiedUtcMillisByUserId(qint64 userId) const override;
    qint64 userPictureCount() const override;

signals:
    void engineEvent(const EngineEvent& event);

private:
    /// Drops the user's thumbnail and counts a picture change.
    void forgetThumbnail(qint64 userId);

    Storage* m_storage;
    Engine* m_engine;
    // Empty bytes record a user without a usable picture.
    mutable QHash<qint64, QByteArray> m_thumbnailCache;
    qint64 m_pictureChangeCount = 0;
};

} // namespace engine_impl
