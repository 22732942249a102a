/*
 * Pairs a request that carries one user's picture bytes and properties with a reply that adds no
 * field of its own. The request is filled by its constructor and read through const accessors,
 * while the reply takes its constructors and its decoding from a shared template.
 */
#pragma once

#include "client_server_protocol/src/core/ErrorOnlyResponse.h"
#include "client_server_protocol/src/core/Request.h"
#include "model/users_rooms/src/UserPictureProperties.h"

#include <QByteArray>

class ArgList;

namespace client_server_protocol {

class SetUserPictureRequest : public Request
{
public:
    SetUserPictureRequest();
    SetUserPictureRequest(int requestId, qint64 userId, const QByteArray& userPictureData,
        const UserPictureProperties& userPictureProperties);
    ~SetUserPictureRequest() override;

    ArgList toArgs() const override;
    /// The null message, after one critical "Wrong args:" log, when the list does not decode.
    static SetUserPictureRequest fromArgs(const ArgList& args);
    QString toString() const override;

    qint64 userId() const { return m_userId; }
    const QByteArray& userPictureData() const { return m_userPictureData; }
    const UserPictureProperties& userPictureProperties() const { return m_userPictureProperties; }

private:
    qint64 m_userId = 0;
    QByteArray m_userPictureData;
    UserPictureProperties m_userPictureProperties;
};

class SetUserPictureResponse
    : public ErrorOnlyResponse<SetUserPictureResponse, NetworkMessageType::SetUserPictureResponse>
{
public:
    using ErrorOnlyResponse::ErrorOnlyResponse;
    static SetUserPictureResponse fromArgs(const ArgList& args)
    {
        // The location macros expand here rather than inside the shared template, so a log written
        // by decode can point at this message's fromArgs.
        return decode(args, QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, QT_MESSAGELOG_FUNC);
    }
};

} // namespace client_server_protocol
