/*
 * Encodes and decodes a request made of [Int32 request id, Int8 crash thread type]. Decoding has
 * no failure path: it always builds a non-null request, and the type may be left off the end of
 * the list.
 */
#include "client_server_protocol/src/diagnostics/SimulateServerCrashRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

SimulateServerCrashRequest::SimulateServerCrashRequest()
    : Request(NetworkMessageType::SimulateServerCrashRequest)
    , m_crashThreadType(CrashInCurrentThread)
{ }

SimulateServerCrashRequest::SimulateServerCrashRequest(
    int requestId, CrashThreadType crashThreadType)
    : Request(NetworkMessageType::SimulateServerCrashRequest, requestId)
    , m_crashThreadType(crashThreadType)
{ }

ArgList SimulateServerCrashRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt8(m_crashThreadType);
    return args;
}

SimulateServerCrashRequest SimulateServerCrashRequest::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    // Stays in force when the list ends after the id: [7] gives id 7 and CrashInCurrentThread.
    qint8 crashThreadType = CrashInCurrentThread;
    if (reader.hasNext())
        crashThreadType = reader.nextInt8();
    // The cast does not check the value. A 5 from the wire stays 5, which the enum can hold
    // because its underlying type is qint8.
    return SimulateServerCrashRequest(requestId, static_cast<CrashThreadType>(crashThreadType));
}

QString SimulateServerCrashRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("requestId()"), requestId());
    // Printed as a number, which also works for values that have no enumerator.
    helper.append(QStringLiteral("m_crashThreadType"), qint8(m_crashThreadType));
    return helper.toString();
}

} // namespace client_server_protocol
