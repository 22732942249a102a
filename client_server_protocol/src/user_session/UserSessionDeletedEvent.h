#pragma once

#include "client_server_protocol/src/core/NetworkMessage.h"

#include <QByteArray>

namespace client_server_protocol {

/// Tells the connections of a user that one of the user's sessions ended.
class UserSessionDeletedEvent : public NetworkMessage
{
public:
    UserSessionDeletedEvent();
    explicit UserSessionDeletedEvent(const QByteArray& userSessionIdHash);

    ArgList toArgs() const override;
    static UserSessionDeletedEvent fromArgs(const ArgList& args);
    QString toString() const override;

    const QByteArray& userSessionIdHash() const { return m_userSessionIdHash; }

private:
    QByteArray m_userSessionIdHash;
};

} // namespace client_server_protocol
