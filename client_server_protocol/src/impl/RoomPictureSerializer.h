#pragma once

#include <QByteArray>

class RoomPicture;

namespace client_server_protocol_impl {

/// Writes a room picture into the bytes of an argument list and reads it back. A null picture
/// is zero bytes. The reader returns false, logging the reader's error text, and leaves its
/// output untouched when the bytes do not hold a picture.
class RoomPictureSerializer
{
public:
    static QByteArray toByteArray(const RoomPicture& picture);
    static bool fromByteArray(const QByteArray& serializedPicture, RoomPicture* picture);
};

} // namespace client_server_protocol_impl
