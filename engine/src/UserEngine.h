#pragma once

#include <QObject>
#include <QString>
#include <QtGlobal>

class User;
class UserSet;
template <typename T> class FlatSet;

/// The users: creation, update, deletion with its cascade, and look-ups.
/// Main thread only; a failed check logs one critical line and changes nothing.
class UserEngine : public QObject
{
public:
    explicit UserEngine(QObject* parent);

    virtual qint64 nextUserId() = 0;
    virtual void createUser(const User& user) = 0;
    virtual void updateUser(const User& user) = 0;
    virtual void deleteUserByUserId(qint64 userId) = 0;
    virtual UserSet allUsers() const = 0;
    virtual User findUserByUserId(qint64 userId) const = 0;
    virtual User findUserByUserName(const QString& userName) const = 0;
    virtual User findUserByEmailAddress(const QString& emailAddress) const = 0;
    virtual UserSet usersByUserIds(const FlatSet<qint64>& userIds) const = 0;
    virtual UserSet usersByRoomId(qint64 roomId) const = 0;
    virtual FlatSet<qint64> userIdsByRoomId(qint64 roomId) const = 0;
    virtual FlatSet<qint64> usersToNotifyAboutUserEvent(qint64 userId) const = 0;
};
