/*
 * Creates the implementation behind the interface, so callers need not include its header.
 */
#include "email_kit/src/SmtpClient.h"

#include "email_kit/src/impl/SmtpClientImpl.h"

SmtpClient* SmtpClient::createInstance(
    const SmtpClientConfig& config, const QString& sessionName, QObject* parent)
{
    return new email_kit_impl::SmtpClientImpl(config, sessionName, parent);
}
