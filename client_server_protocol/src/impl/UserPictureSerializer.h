#pragma once

#include <QByteArray>

class UserPicture;

namespace client_server_protocol_impl {

/// Writes a user picture into the bytes of an argument list and reads it back. A null picture
/// is zero bytes. The reader returns false, logging the reader's error text, and leaves its
/// output untouched when the bytes do not hold a picture.
class UserPictureSerializer
{
public:
    static QByteArray toByteArray(const UserPicture& picture);
    static bool fromByteArray(const QByteArray& serializedPicture, UserPicture* picture);
};

} // namespace client_server_protocol_impl
