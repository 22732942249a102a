/*
 * Codes a user as eight typed elements, and a list of users as one byte array element per user,
 * built with the single-user functions. Some neighbours share a type, such as the name and the
 * password hash or the two times, so swapping them on one side would still read without an error
 * and give wrong users.
 */
#include "client_server_protocol/src/impl/UserSerializer.h"

#include "client_server_protocol/src/impl/EntitySerializer.h"
#include "model/users_rooms/src/User.h"

namespace client_server_protocol_impl {

QByteArray UserSerializer::toByteArray(const User& user)
{
    return EntitySerializer::toByteArray(user, [&](ArgList* args) {
        args->appendInt64(user.userId());
        args->appendString(user.userName());
        args->appendString(user.passwordHash());
        args->appendInt8(qint8(user.status().value()));
        args->appendBool(user.isAdmin());
        args->appendByteArray(user.properties().toByteArray());
        args->appendInt64(user.createdUtcMillis());
        args->appendInt64(user.lastModifiedUtcMillis());
    });
}

bool UserSerializer::fromByteArray(const QByteArray& serializedUser, User* user)
{
    return EntitySerializer::fromByteArray(serializedUser, user, Q_FUNC_INFO, [](ArgReader& it) {
        // Separate statements keep the reads in wire order; as constructor arguments they could
        // run in another order.
        const qint64 userId = it.nextInt64();
        const QString userName = it.nextString();
        const QString passwordHash = it.nextString();
        const qint8 status = it.nextInt8();
        const bool isAdmin = it.nextBool();
        const QByteArray properties = it.nextByteArray();
        const qint64 createdUtcMillis = it.nextInt64();
        const qint64 lastModifiedUtcMillis = it.nextInt64();
        return [=] {
            return User(userId, userName, passwordHash, UserStatus::fromInt(status), isAdmin,
                UserProperties::fromByteArray(properties), createdUtcMillis, lastModifiedUtcMillis);
        };
    });
}

QByteArray UserSerializer::toByteArray(const QList<User>& users)
{
    // toByteArray is overloaded; the parameter type of listToByteArray selects the single-user
    // form, so this call does not lead back into itself.
    return EntitySerializer::listToByteArray(users, &UserSerializer::toByteArray);
}

bool UserSerializer::fromByteArray(const QByteArray& serializedUsers, QList<User>* users)
{
    return EntitySerializer::listFromByteArray<User>(
        serializedUsers, users, Q_FUNC_INFO, &UserSerializer::fromByteArray);
}

} // namespace client_server_protocol_impl
