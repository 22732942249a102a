/*
 * Converts an event with a single WebClientOptions payload to and from a one-element argument
 * list. The event has no request id, so the null state is passed explicitly to the base class:
 * true in the default constructor, false in the one that takes options.
 */
#include "client_server_protocol/src/server_property/web_client_options/WebClientOptionsChangedEvent.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

WebClientOptionsChangedEvent::WebClientOptionsChangedEvent()
    : NetworkMessage(NetworkMessageType::WebClientOptionsChangedEvent, true)
{ }

// An event built from default options is still not null, because the flag is fixed here and not
// derived from the value.
WebClientOptionsChangedEvent::WebClientOptionsChangedEvent(const WebClientOptions& webClientOptions)
    : NetworkMessage(NetworkMessageType::WebClientOptionsChangedEvent, false)
    , m_webClientOptions(webClientOptions)
{ }

WebClientOptionsChangedEvent::~WebClientOptionsChangedEvent() = default;

ArgList WebClientOptionsChangedEvent::toArgs() const
{
    ArgList args;
    args.appendByteArray(m_webClientOptions.toByteArray());
    return args;
}

WebClientOptionsChangedEvent WebClientOptionsChangedEvent::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const QByteArray webClientOptionsElement = reader.nextByteArray();
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return WebClientOptionsChangedEvent();
    }
    // Runs after the reader check, so the event built from this value is not null, whatever
    // fromByteArray() makes of the bytes.
    const WebClientOptions webClientOptions
        = WebClientOptions::fromByteArray(webClientOptionsElement);
    return WebClientOptionsChangedEvent(webClientOptions);
}

QString WebClientOptionsChangedEvent::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("webClientOptions().toString()"), webClientOptions().toString());
    return helper.toString();
}

} // namespace client_server_protocol
