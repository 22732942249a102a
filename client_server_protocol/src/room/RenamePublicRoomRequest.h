/*
 * Declares the rename request and its answer. The request pairs a room id with the new name, while
 * the answer only reports an error state through ErrorOnlyResponse.
 */
#pragma once

#include "client_server_protocol/src/core/ErrorOnlyResponse.h"
#include "client_server_protocol/src/core/Request.h"

#include <QString>

namespace client_server_protocol {

class RenamePublicRoomRequest : public Request
{
public:
    RenamePublicRoomRequest();
    RenamePublicRoomRequest(int requestId, qint64 roomId, const QString& roomName);
    ~RenamePublicRoomRequest() override;

    qint64 roomId() const { return m_roomId; }
    // Valid only as long as the request lives, since it refers to the member.
    const QString& roomName() const { return m_roomName; }

    ArgList toArgs() const override;
    QString toString() const override;

    static RenamePublicRoomRequest fromArgs(const ArgList& args);

private:
    qint64 m_roomId;
    QString m_roomName;
};

class RenamePublicRoomResponse : public ErrorOnlyResponse<RenamePublicRoomResponse,
                                     NetworkMessageType::RenamePublicRoomResponse>
{
public:
    using ErrorOnlyResponse::ErrorOnlyResponse;
    static RenamePublicRoomResponse fromArgs(const ArgList& args)
    {
        // Hands decode the location of this call site, which Qt's macros supply only where message
        // log context is enabled.
        return decode(args, QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, QT_MESSAGELOG_FUNC);
    }
};

} // namespace client_server_protocol
