#pragma once

#include "email_kit/src/SmtpClientConfig.h"
#include "model/permissions_options/src/SmtpServerOptions.h"

#include <QString>

namespace network_message_processor_impl {

/// What the handlers that mail or show the stored SMTP options share.
class SmtpServerOptionsUtil
{
public:
    /// The same options with another password; a null record stays null.
    static SmtpServerOptions withPassword(
        const SmtpServerOptions& options, const QString& password);
    /// The client configuration the options ask for, their protocol (SMTP or SMTPS) and their
    /// permission of an unencrypted connection included.
    static SmtpClientConfig smtpClientConfig(const SmtpServerOptions& options);
};

} // namespace network_message_processor_impl
