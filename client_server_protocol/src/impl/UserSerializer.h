#pragma once

#include <QByteArray>
#include <QList>

class User;

namespace client_server_protocol_impl {

/// Writes users into the bytes of an argument list and reads them back. A null user is zero
/// bytes. A reader returns false, logging the reader's error text, and leaves its output
/// untouched when the bytes do not hold what it expects.
class UserSerializer
{
public:
    static QByteArray toByteArray(const User& user);
    static bool fromByteArray(const QByteArray& serializedUser, User* user);
    /// One ByteArray element per user, in list order.
    static QByteArray toByteArray(const QList<User>& users);
    /// Keeps order and repeats.
    static bool fromByteArray(const QByteArray& serializedUsers, QList<User>* users);
};

} // namespace client_server_protocol_impl
