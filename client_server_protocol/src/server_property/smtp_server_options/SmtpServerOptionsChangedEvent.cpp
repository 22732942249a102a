/*
 * Announces changed SMTP server options. Being an event and not an answer, it has no request ID,
 * and its list holds just the packed options. The two constructors set the null flag explicitly:
 * true for the default one, which fromArgs() also returns on a failed decode, and false whenever
 * options are supplied.
 */
#include "client_server_protocol/src/server_property/smtp_server_options/SmtpServerOptionsChangedEvent.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

SmtpServerOptionsChangedEvent::SmtpServerOptionsChangedEvent()
    : NetworkMessage(NetworkMessageType::SmtpServerOptionsChangedEvent, true)
{ }

// The class does not mark this constructor explicit, so SmtpServerOptions converts to a non-null
// event implicitly.
SmtpServerOptionsChangedEvent::SmtpServerOptionsChangedEvent(
    const SmtpServerOptions& smtpServerOptions)
    : NetworkMessage(NetworkMessageType::SmtpServerOptionsChangedEvent, false)
    , m_smtpServerOptions(smtpServerOptions)
{ }

SmtpServerOptionsChangedEvent::~SmtpServerOptionsChangedEvent() = default;

ArgList SmtpServerOptionsChangedEvent::toArgs() const
{
    ArgList args;
    args.appendByteArray(m_smtpServerOptions.toByteArray());
    return args;
}

SmtpServerOptionsChangedEvent SmtpServerOptionsChangedEvent::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const QByteArray smtpServerOptionsElement = reader.nextByteArray();
    if (reader.hasError()) {
        // With no ID ahead of them the options sit at index 0, unlike in the set request, where
        // they are at 1.
        qCritical() << "Wrong args:" << args.toStringMaskedBounded({ 0 });
        return SmtpServerOptionsChangedEvent();
    }
    const SmtpServerOptions smtpServerOptions
        = SmtpServerOptions::fromByteArray(smtpServerOptionsElement);
    return SmtpServerOptionsChangedEvent(smtpServerOptions);
}

QString SmtpServerOptionsChangedEvent::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    // Lets a log reader tell a null event from one that carries default options.
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("m_smtpServerOptions.toString()"), m_smtpServerOptions.toString());
    return helper.toString();
}

} // namespace client_server_protocol
