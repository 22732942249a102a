/*
 * Helpers shared by the SMTP handlers: one exchanges the password in an options record, the other
 * turns a record into the SMTP client's configuration.
 */
#include "network_message_processor/server_settings/src/impl/SmtpServerOptionsUtil.h"

namespace network_message_processor_impl {

SmtpServerOptions SmtpServerOptionsUtil::withPassword(
    const SmtpServerOptions& options, const QString& password)
{
    if (options.isNull()) {
        return options;
    }
    // Values go in by position; a field added to the options must be passed on here too, or it is
    // lost.
    return SmtpServerOptions(options.smtpServerHost(), options.smtpServerPort(), options.userName(),
        password, options.senderEmail(), options.senderDisplayName(), options.useSmtpsProtocol(),
        options.isUnencryptedSmtpConnectionAllowed());
}

// Needs the record with its real password, not the blanked copy made for clients.
SmtpClientConfig SmtpServerOptionsUtil::smtpClientConfig(const SmtpServerOptions& options)
{
    return SmtpClientConfig(
        options.useSmtpsProtocol() ? SmtpClientConfig::SMTPS : SmtpClientConfig::SMTP,
        options.smtpServerHost(), options.smtpServerPort(), options.userName(), options.password(),
        options.isUnencryptedSmtpConnectionAllowed());
}

} // namespace network_message_processor_impl
