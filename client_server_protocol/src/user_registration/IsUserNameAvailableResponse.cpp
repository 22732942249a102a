/*
 * Answers a user name check with one flag, sent after the request id. The null response holds
 * false for the flag too, so a caller has to rule out the null response before it takes false as a
 * real answer.
 */
#include "client_server_protocol/src/user_registration/IsUserNameAvailableResponse.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

IsUserNameAvailableResponse::IsUserNameAvailableResponse()
    : Response(NetworkMessageType::IsUserNameAvailableResponse)
{ }

// The default-built ResponseError stands for no error: a name that is taken is a normal answer
// with the flag false, not a failure.
IsUserNameAvailableResponse::IsUserNameAvailableResponse(int requestId, bool isUserNameAvailable)
    : Response(NetworkMessageType::IsUserNameAvailableResponse, requestId, ResponseError())
    , m_isUserNameAvailable(isUserNameAvailable)
{ }

IsUserNameAvailableResponse::~IsUserNameAvailableResponse() = default;

ArgList IsUserNameAvailableResponse::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendBool(m_isUserNameAvailable);
    return args;
}

IsUserNameAvailableResponse IsUserNameAvailableResponse::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    // Read into a named constant so that the id is taken from the list first; as constructor
    // arguments the two reads could run in either order.
    const bool isUserNameAvailable = reader.nextBool();
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return IsUserNameAvailableResponse();
    }
    return IsUserNameAvailableResponse(requestId, isUserNameAvailable);
}

QString IsUserNameAvailableResponse::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), Response::toString());
    helper.append(QStringLiteral("m_isUserNameAvailable"), m_isUserNameAvailable);
    return helper.toString();
}

} // namespace client_server_protocol
