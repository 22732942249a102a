/*
 * Asks for intercom summaries with nothing but a request id, so there is no user or room to filter
 * by. The id is still written to and read from an argument list, as in messages with more fields.
 * A list whose first element cannot be read yields the default-built request.
 */
#include "client_server_protocol/src/user_intercom/UserIntercomSummariesRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

UserIntercomSummariesRequest::UserIntercomSummariesRequest()
    : Request(NetworkMessageType::UserIntercomSummariesRequest)
{ }

UserIntercomSummariesRequest::UserIntercomSummariesRequest(int requestId)
    : Request(NetworkMessageType::UserIntercomSummariesRequest, requestId)
{ }

UserIntercomSummariesRequest::~UserIntercomSummariesRequest() = default;

ArgList UserIntercomSummariesRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    return args;
}

UserIntercomSummariesRequest UserIntercomSummariesRequest::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        // With no payload fields to look at, a caller has to use the null flag to recognise this
        // result as a failure.
        return UserIntercomSummariesRequest();
    }
    return UserIntercomSummariesRequest(requestId);
}

QString UserIntercomSummariesRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("requestId()"), requestId());
    return helper.toString();
}

} // namespace client_server_protocol
