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
    /// How many pictures findUserThumbnailByUserId has decoded to make thumbnails so far.
    virtual qint64 madeThumbnailCount() const = 0;
    virtual QByteArray usersPicturesChecksumByUsersIds(const FlatSet<qint64>& userIds) const = 0;
    virtual qint64 userPictureLastModifiedUtcMillisByUserId(qint64 userId) const = 0;
    virtual qint64 userPictureCount() const = 0;
};
