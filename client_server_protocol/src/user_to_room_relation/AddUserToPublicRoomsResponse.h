#pragma once

#include "client_server_protocol/src/core/Response.h"

#include <QList>

namespace client_server_protocol {

/// The rooms the user was added to, in the order the server added them.
class AddUserToPublicRoomsResponse : public Response
{
public:
    AddUserToPublicRoomsResponse();
    AddUserToPublicRoomsResponse(
        int requestId, const ResponseError& error, const QList<qint64>& userAddedToRoomIds);
    AddUserToPublicRoomsResponse(int requestId, const ResponseError& error);
    ~AddUserToPublicRoomsResponse() override;

    const QList<qint64>& userAddedToRoomIds() const { return m_userAddedToRoomIds; }

    ArgList toArgs() const override;
    QString toString() const override;

    static AddUserToPublicRoomsResponse fromArgs(const ArgList& args);

private:
    QList<qint64> m_userAddedToRoomIds;
};

} // namespace client_server_protocol
