/*
 * Encodes and decodes the request to store new directory server options. The options travel as one
 * byte array between the request id and the flag that says whether the admin password in them
 * counts. fromArgs() reads all three elements, checks once, and only then decodes the options
 * bytes.
 */
#include "client_server_protocol/src/server_property/directory_server_options/SetDirectoryServerOptionsRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

// The password flag is not set here and keeps the false from its declaration, so a null request
// does not ask for a password change.
SetDirectoryServerOptionsRequest::SetDirectoryServerOptionsRequest()
    : Request(NetworkMessageType::SetDirectoryServerOptionsRequest)
{ }

SetDirectoryServerOptionsRequest::SetDirectoryServerOptionsRequest(
    int requestId, const DirectoryServerOptions& directoryServerOptions, bool changeAdminPassword)
    : Request(NetworkMessageType::SetDirectoryServerOptionsRequest, requestId)
    , m_directoryServerOptions(directoryServerOptions)
    , m_changeAdminPassword(changeAdminPassword)
{ }

SetDirectoryServerOptionsRequest::~SetDirectoryServerOptionsRequest() = default;

ArgList SetDirectoryServerOptionsRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendByteArray(m_directoryServerOptions.toByteArray());
    // The flag is sent as its own element because the options carry a password field either way,
    // and the receiver could not tell from them whether to apply it.
    args.appendBool(m_changeAdminPassword);
    return args;
}

SetDirectoryServerOptionsRequest SetDirectoryServerOptionsRequest::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const QByteArray directoryServerOptionsElement = reader.nextByteArray();
    const bool changeAdminPassword = reader.nextBool();
    if (reader.hasError()) {
        // Position 1 is the options element, between the request id at 0 and the flag at 2. It can
        // contain the admin password, so it must stay masked; if an element is added before it,
        // this index has to move too.
        qCritical() << "Wrong args:" << args.toStringMaskedBounded({ 1 });
        return SetDirectoryServerOptionsRequest();
    }
    const DirectoryServerOptions directoryServerOptions
        = DirectoryServerOptions::fromByteArray(directoryServerOptionsElement);
    return SetDirectoryServerOptionsRequest(requestId, directoryServerOptions, changeAdminPassword);
}

QString SetDirectoryServerOptionsRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("requestId()"), requestId());
    helper.append(
        QStringLiteral("m_directoryServerOptions.toString()"), m_directoryServerOptions.toString());
    // Shows whether a password change was asked for, which the options text alone does not tell.
    helper.append(QStringLiteral("m_changeAdminPassword"), m_changeAdminPassword);
    return helper.toString();
}

} // namespace client_server_protocol
