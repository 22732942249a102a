#pragma once

#include "client_server_protocol/src/core/Request.h"

class ArgList;

namespace client_server_protocol {

class UserPictureRequest : public Request
{
public:
    UserPictureRequest();
    UserPictureRequest(int requestId, qint64 userId, qint64 userPictureLastModifiedUtcMillis);
    ~UserPictureRequest() override;

    ArgList toArgs() const override;
    /// The null message, after one critical "Wrong args:" log, when the list does not decode.
    static UserPictureRequest fromArgs(const ArgList& args);
    QString toString() const override;

    qint64 userId() const { return m_userId; }
    qint64 userPictureLastModifiedUtcMillis() const { return m_userPictureLastModifiedUtcMillis; }

private:
    qint64 m_userId = 0;
    qint64 m_userPictureLastModifiedUtcMillis = 0;
};

} // namespace client_server_protocol
