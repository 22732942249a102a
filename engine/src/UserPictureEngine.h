#pragma once

#include <QByteArray>
#include <QObject>
#include <QtGlobal>

class UserPicture;
class UserPictureProperties;
template <typename T> class FlatSet;

/// The users' pictures and their thumbnails.
/// Main thread only; a failed check logs one critical line and changes nothing.
class UserPictureEngine : public QObject
{
public:
    explicit UserPictureEngine(QObject* parent);

    virtual void createOrUpdateUserPicture(
        qint64 userId, const QByteArray& imageData, const UserPictureProperties& properties)
        = 0;
    virtual void createOrUpdateUserPicture(const UserPicture& userPicture) = 0;
    virtual void deleteUserPictureByUserId(qint64 userId) = 0;
    virtual UserPicture findUserPictureByUserId(qint64 userId) const = 0;
    virtual QByteArray findUserThumbnailByUserId(qint64 userId) const = 0;
    /// Whether findUserThumbnailByUserId answers from memory, without decoding a picture.
    virtual bool isUserThumbnailCached(qint64 userId) const = 0;
    /// The 64 by 64 JPEG thumbnail of a picture's bytes; empty when they hold no image. Touches
    /// nothing else, so that thumbnails may be made on other threads.
    static QByteArray makeThumbnail(const QByteArray& imageData);
    /// Counts the changes of pictures made through this engine.
    virtual qint64 pictureChangeCount() const = 0;
    /// Keeps a thumbnail made elsewhere (makeThumbnail) of the user's picture as it was read
    /// while pictureChangeCount() was changeCount; dropped when a picture changed since.
    virtual void rememberUserThumbnail(
        qint64 userId, const QByteArray& thumbnail, qint64 changeCount)
        = 0;
    virtual QByteArray usersPicturesChecksumByUsersIds(const FlatSet<qint64>& userIds) const = 0;
    virtual qint64 userPictureLastModifiedUtcMillisByUserId(qint64 userId) const = 0;
    virtual qint64 userPictureCount() const = 0;
};
