#include "client_server_protocol/src/impl/UserSerializer.h"

#include "model/users_rooms/src/User.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol_impl {

QByteArray UserSerializer::toByteArray(const User& user)
{
    if (user.isNull()) {
        return QByteArray();
    }
    ArgList args;
    args.appendInt64(user.userId());
    args.appendString(user.userName());
    args.appendString(user.passwordHash());
    args.appendInt8(qint8(user.status().value()));
    args.appendBool(user.isAdmin());
    args.appendByteArray(user.properties().toByteArray());
    args.appendInt64(user.createdUtcMillis());
    args.appendInt64(user.lastModifiedUtcMillis());
    return args.data();
}

bool UserSerializer::fromByteArray(const QByteArray& serializedUser, User* user)
{
    if (serializedUser.isEmpty()) {
        *user = User();
        return true;
    }
    ArgReader it(serializedUser);
    if (it.hasError()) {
        qCritical() << it.errorText();
        return false;
    }
    const qint64 userId = it.nextInt64();
    const QString userName = it.nextString();
    const QString passwordHash = it.nextString();
    const qint8 status = it.nextInt8();
    const bool isAdmin = it.nextBool();
    const QByteArray properties = it.nextByteArray();
    const qint64 createdUtcMillis = it.nextInt64();
    const qint64 lastModifiedUtcMillis = it.nextInt64();
    if (it.hasError()) {
        qCritical() << it.errorText();
        return false;
    }
    *user = User(userId, userName, passwordHash, UserStatus::fromInt(status), isAdmin,
        UserProperties::fromByteArray(properties), createdUtcMillis, lastModifiedUtcMillis);
    return true;
}

QByteArray UserSerializer::toByteArray(const QList<User>& users)
{
    ArgList args;
    for (const User& user : users) {
        args.appendByteArray(toByteArray(user));
    }
    return args.data();
}

bool UserSerializer::fromByteArray(const QByteArray& serializedUsers, QList<User>* users)
{
    ArgReader it(serializedUsers);
    if (it.hasError()) {
        qCritical() << it.errorText();
        return false;
    }
    QList<User> result;
    while (it.hasNext()) {
        const QByteArray serializedUser = it.nextByteArray();
        if (it.hasError()) {
            qCritical() << it.errorText();
            return false;
        }
        User user;
        if (!fromByteArray(serializedUser, &user)) {
            return false;
        }
        result.append(user);
    }
    *users = result;
    return true;
}

} // namespace client_server_protocol_impl
