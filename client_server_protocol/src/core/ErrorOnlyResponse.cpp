/*
 * Implements the body format and text form shared by responses that carry only a request id and an
 * error. toArgs writes the pair, and readArgs, which the template's decode() calls, reads it back.
 */
#include "client_server_protocol/src/core/ErrorOnlyResponse.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

ErrorOnlyResponseBase::ErrorOnlyResponseBase(NetworkMessageType networkMessageType)
    : Response(networkMessageType)
{ }

ErrorOnlyResponseBase::ErrorOnlyResponseBase(
    NetworkMessageType networkMessageType, int requestId, const ResponseError& error)
    : Response(networkMessageType, requestId, error)
{ }

ErrorOnlyResponseBase::~ErrorOnlyResponseBase() = default;

ArgList ErrorOnlyResponseBase::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendByteArray(error().toByteArray());
    return args;
}

QString ErrorOnlyResponseBase::toString() const
{
    // The name comes from the message type because Q_FUNC_INFO would name this base class for
    // every derived response.
    ToStringHelper helper(type().name(), Response::toString());
    return helper.toString();
}

bool ErrorOnlyResponseBase::readArgs(const ArgList& args, const char* file, int line,
    const char* function, qint32* requestId, ResponseError* error)
{
    ArgReader reader(args);
    const qint32 readRequestId = reader.nextInt32();
    const QByteArray serializedError = reader.nextByteArray();
    if (reader.hasError()) {
        // What qCritical() gives, but with the context of the class's own fromArgs.
        QMessageLogger(file, line, function).critical() << "Wrong args:" << args.toStringBounded();
        // Leaves before either output is written, so on failure the caller's variables keep their
        // values.
        return false;
    }
    *requestId = readRequestId;
    *error = ResponseError::fromByteArray(serializedError);
    // True means the list had the right shape; interpreting the error bytes is left to
    // ResponseError::fromByteArray.
    return true;
}

} // namespace client_server_protocol
