/*
 * Declares the bulk form of adding a user to public rooms, with the rooms held as a set of ids.
 */
#pragma once

#include "client_server_protocol/src/core/Request.h"
#include "serialization/src/FlatSet.h"

namespace client_server_protocol {

class AddUserToPublicRoomsRequest : public Request
{
public:
    AddUserToPublicRoomsRequest();
    AddUserToPublicRoomsRequest(int requestId, qint64 userId, const FlatSet<qint64>& roomIds);
    ~AddUserToPublicRoomsRequest() override;

    qint64 userId() const { return m_userId; }
    // The reference points at the member, so it is valid only as long as this request lives.
    const FlatSet<qint64>& roomIds() const { return m_roomIds; }

    ArgList toArgs() const override;
    QString toString() const override;

    static AddUserToPublicRoomsRequest fromArgs(const ArgList& args);

private:
    qint64 m_userId;
    FlatSet<qint64> m_roomIds;
};

} // namespace client_server_protocol
