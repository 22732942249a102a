#pragma once

#include "client_server_protocol/src/core/NetworkMessage.h"
#include "model/users_rooms/src/UserPicture.h"

class ArgList;

namespace client_server_protocol {

/// A created, replaced or deleted picture; a deleted one comes with empty image data.
class UserPictureChangedEvent : public NetworkMessage
{
public:
    UserPictureChangedEvent();
    UserPictureChangedEvent(const UserPicture& userPicture);
    ~UserPictureChangedEvent() override;

    ArgList toArgs() const override;
    /// The null message, after one critical "Wrong args:" log, when the list does not decode.
    static UserPictureChangedEvent fromArgs(const ArgList& args);
    QString toString() const override;

    const UserPicture& userPicture() const { return m_userPicture; }

private:
    UserPicture m_userPicture;
};

} // namespace client_server_protocol
