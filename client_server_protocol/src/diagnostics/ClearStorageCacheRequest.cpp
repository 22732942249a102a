/*
 * Encodes and decodes a request whose only argument is its id, written as an Int32.
 */
#include "client_server_protocol/src/diagnostics/ClearStorageCacheRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

ClearStorageCacheRequest::ClearStorageCacheRequest()
    : Request(NetworkMessageType::ClearStorageCacheRequest)
{ }

ClearStorageCacheRequest::ClearStorageCacheRequest(int requestId)
    : Request(NetworkMessageType::ClearStorageCacheRequest, requestId)
{ }

ArgList ClearStorageCacheRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    return args;
}

ClearStorageCacheRequest ClearStorageCacheRequest::fromArgs(const ArgList& args)
{
    // The reader is not asked for errors. A list without a readable id therefore gives a request
    // with id 0 that is not null, whereas the default constructor gives one with id 0 that is
    // null.
    ArgReader reader(args);
    return ClearStorageCacheRequest(reader.nextInt32());
}

QString ClearStorageCacheRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("requestId()"), requestId());
    return helper.toString();
}

} // namespace client_server_protocol
