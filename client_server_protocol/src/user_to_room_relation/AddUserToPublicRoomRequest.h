/*
 * Declares the request to add one user to one public room, together with its reply, which adds no
 * data of its own to ErrorOnlyResponse.
 */
#pragma once

#include "client_server_protocol/src/core/ErrorOnlyResponse.h"
#include "client_server_protocol/src/core/Request.h"

namespace client_server_protocol {

class AddUserToPublicRoomRequest : public Request
{
public:
    AddUserToPublicRoomRequest();
    // Both ids are qint64, so the compiler won't notice if they are swapped: the user comes first.
    AddUserToPublicRoomRequest(int requestId, qint64 userId, qint64 roomId);
    ~AddUserToPublicRoomRequest() override;

    qint64 userId() const { return m_userId; }
    qint64 roomId() const { return m_roomId; }

    ArgList toArgs() const override;
    QString toString() const override;

    static AddUserToPublicRoomRequest fromArgs(const ArgList& args);

private:
    qint64 m_userId;
    qint64 m_roomId;
};

class AddUserToPublicRoomResponse : public ErrorOnlyResponse<AddUserToPublicRoomResponse,
                                        NetworkMessageType::AddUserToPublicRoomResponse>
{
public:
    using ErrorOnlyResponse::ErrorOnlyResponse;
    static AddUserToPublicRoomResponse fromArgs(const ArgList& args)
    {
        // The macros expand at this spot, so with Qt's message log context enabled decode is given
        // this location rather than its own.
        return decode(args, QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, QT_MESSAGELOG_FUNC);
    }
};

} // namespace client_server_protocol
