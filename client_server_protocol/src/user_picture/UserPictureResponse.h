#pragma once

#include "client_server_protocol/src/core/Response.h"
#include "model/users_rooms/src/UserPicture.h"

class ArgList;

namespace client_server_protocol {

/// Carries no error on the wire. The null response holds StatusNotModified and user id -1.
class UserPictureResponse : public Response
{
public:
    /// Signed 8-bit on the wire.
    enum Status : qint8 {
        StatusNotFound = 0,
        StatusNotModified = 1,
        CreatedOrUpdated = 2,
    };

    /// A value outside the enumeration logs critical and gives StatusNotModified.
    static Status castToStatus(qint8 statusValue);
    static QString displayName(Status status);

    UserPictureResponse();
    UserPictureResponse(
        int requestId, Status status, qint64 userId, const UserPicture& userPicture);
    ~UserPictureResponse() override;

    ArgList toArgs() const override;
    /// The null message, after one critical "Wrong args:" log, when the list does not decode.
    static UserPictureResponse fromArgs(const ArgList& args);
    QString toString() const override;

    const Status& status() const { return m_status; }
    qint64 userId() const { return m_userId; }
    const UserPicture& userPicture() const { return m_userPicture; }

private:
    Status m_status = StatusNotModified;
    qint64 m_userId = -1;
    UserPicture m_userPicture;
};

} // namespace client_server_protocol
