/*
 * Converts the request for the current directory server options to and from an argument list. The
 * request has no parameters, so its id is the only element; the id ties the later
 * DirectoryServerOptionsResponse to it.
 */
#include "client_server_protocol/src/server_property/directory_server_options/DirectoryServerOptionsRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

// Leaves out the request id, which makes this the null request that fromArgs() returns on failure.
DirectoryServerOptionsRequest::DirectoryServerOptionsRequest()
    : Request(NetworkMessageType::DirectoryServerOptionsRequest)
{ }

DirectoryServerOptionsRequest::DirectoryServerOptionsRequest(int requestId)
    : Request(NetworkMessageType::DirectoryServerOptionsRequest, requestId)
{ }

DirectoryServerOptionsRequest::~DirectoryServerOptionsRequest() = default;

ArgList DirectoryServerOptionsRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    return args;
}

DirectoryServerOptionsRequest DirectoryServerOptionsRequest::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    // The id must be checked before use, since a response built from a wrong id could not be
    // matched to its request.
    if (reader.hasError()) {
        // The list is logged without a mask, as it is expected to hold no more than an id.
        qCritical() << "Wrong args:" << args.toStringBounded();
        return DirectoryServerOptionsRequest();
    }
    return DirectoryServerOptionsRequest(requestId);
}

QString DirectoryServerOptionsRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("requestId()"), requestId());
    return helper.toString();
}

} // namespace client_server_protocol
