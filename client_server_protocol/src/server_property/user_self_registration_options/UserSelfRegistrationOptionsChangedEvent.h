/*
 * Announces a UserSelfRegistrationOptions value in a message built from that value alone, with no
 * request id. toArgs() and fromArgs() convert it to and from an ArgList.
 */
#pragma once

#include "client_server_protocol/src/core/NetworkMessage.h"
#include "model/permissions_options/src/UserSelfRegistrationOptions.h"

class ArgList;

namespace client_server_protocol {

class UserSelfRegistrationOptionsChangedEvent : public NetworkMessage
{
public:
    UserSelfRegistrationOptionsChangedEvent();
    // Not explicit, so an options value converts implicitly to this event wherever one is
    // expected.
    UserSelfRegistrationOptionsChangedEvent(
        const UserSelfRegistrationOptions& userSelfRegistrationOptions);
    ~UserSelfRegistrationOptionsChangedEvent() override;

    ArgList toArgs() const override;
    /// The null message, after one critical "Wrong args:" log, when the list does not decode.
    static UserSelfRegistrationOptionsChangedEvent fromArgs(const ArgList& args);
    QString toString() const override;

    const UserSelfRegistrationOptions& userSelfRegistrationOptions() const
    {
        return m_userSelfRegistrationOptions;
    }

private:
    UserSelfRegistrationOptions m_userSelfRegistrationOptions;
};

} // namespace client_server_protocol
