#pragma once

#include "client_server_protocol/src/user/update/SetUserPasswordRequest.h"
#include "network_message_processor/src/RequestHandler.h"

#include <QString>

namespace network_message_processor_impl {

/// Sets a user's password and clears the forced-change flag. Anyone but an active administrator
/// must prove the current password first. The user's sessions end shortly after.
///
/// The check of the current password and the stretch of the new one run as one job on the
/// engine's password pool; the answer is decided when it is back, for the users as they are
/// then. Holds its connection meanwhile.
class SetUserPasswordRequestHandler : public RequestHandler
{
public:
    explicit SetUserPasswordRequestHandler(
        const client_server_protocol::SetUserPasswordRequest& request);

    void startAndDeleteLater() override;

private:
    struct PasswordWork
    {
        bool isCurrentPasswordAccepted = false;
        /// Empty when the current password was refused or the new one is invalid.
        QString storedNewPasswordHash;
    };

    client_server_protocol::Response* answer(const QString& errorText) const;
    /// The refusal for the users as they are now (missing target or requester); null otherwise.
    client_server_protocol::Response* refusalOfMissingUser() const;
    bool isRequesterActiveAdmin() const;
    bool isSamePassword() const;
    void onPasswordWorkDone(const PasswordWork& work);

    client_server_protocol::SetUserPasswordRequest m_request;
    bool m_isCurrentPasswordChecked = false;
    /// The target's stored hash the current password was checked against.
    QString m_checkedPasswordHash;
};

} // namespace network_message_processor_impl
