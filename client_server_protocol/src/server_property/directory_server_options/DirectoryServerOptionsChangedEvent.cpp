/*
 * Wraps the directory server options in an event and converts it to and from an argument list. The
 * list has a single element, the options serialized to bytes by their own class, so changes to the
 * option fields do not touch the code here. fromArgs() works in two steps: it takes the element
 * from the list, then lets the options class decode it.
 */
#include "client_server_protocol/src/server_property/directory_server_options/DirectoryServerOptionsChangedEvent.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

// The options keep their default values here, which look like real ones, so check isNull() before
// using them.
DirectoryServerOptionsChangedEvent::DirectoryServerOptionsChangedEvent()
    : NetworkMessage(NetworkMessageType::DirectoryServerOptionsChangedEvent, true)
{ }

DirectoryServerOptionsChangedEvent::DirectoryServerOptionsChangedEvent(
    const DirectoryServerOptions& directoryServerOptions)
    : NetworkMessage(NetworkMessageType::DirectoryServerOptionsChangedEvent, false)
    , m_directoryServerOptions(directoryServerOptions)
{ }

DirectoryServerOptionsChangedEvent::~DirectoryServerOptionsChangedEvent() = default;

ArgList DirectoryServerOptionsChangedEvent::toArgs() const
{
    ArgList args;
    args.appendByteArray(m_directoryServerOptions.toByteArray());
    return args;
}

DirectoryServerOptionsChangedEvent DirectoryServerOptionsChangedEvent::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const QByteArray directoryServerOptionsElement = reader.nextByteArray();
    if (reader.hasError()) {
        // Position 0 is the options element, the only one expected, and it is masked to keep its
        // content out of the log.
        qCritical() << "Wrong args:" << args.toStringMaskedBounded({ 0 });
        return DirectoryServerOptionsChangedEvent();
    }
    // Decoding the bytes waits until the reader has reported no error, so a missing element does
    // not turn into default options.
    const DirectoryServerOptions directoryServerOptions
        = DirectoryServerOptions::fromByteArray(directoryServerOptionsElement);
    return DirectoryServerOptionsChangedEvent(directoryServerOptions);
}

QString DirectoryServerOptionsChangedEvent::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(
        QStringLiteral("m_directoryServerOptions.toString()"), m_directoryServerOptions.toString());
    return helper.toString();
}

} // namespace client_server_protocol
