#pragma once

#include <QByteArray>
#include <QtGlobal>

template <typename T> class FlatSet;
class UserPicture;

/// The USER_PICTURE table: at most one picture per stored user. Main thread only; database
/// failures raise DataLayerException.
class UserPictureDao
{
public:
    virtual ~UserPictureDao() { }

    virtual void insertOrReplaceUserPicture(const UserPicture& userPicture) = 0;
    virtual void deleteUserPictureByUserId(qint64 userId) = 0;
    /// The null picture when the user has none.
    virtual UserPicture findUserPictureByUserId(qint64 userId) = 0;
    /// The raw 20-byte SHA-1 over (user id, last-modified time) of the listed users' pictures,
    /// 8 bytes little-endian each, in ascending id; ids without a picture add nothing.
    virtual QByteArray usersPicturesChecksumByUsersIds(const FlatSet<qint64>& userIds) = 0;
    /// -1 when the user has no picture.
    virtual qint64 userPictureLastModifiedUtcMillisByUserId(qint64 userId) = 0;
    virtual qint64 userPictureCount() = 0;
};
