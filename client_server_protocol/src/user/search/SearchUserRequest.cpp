/*
 * Carries the phrase of a user search as a request id and one string. toArgs() and fromArgs() have
 * to agree on the order of the two, because nothing else marks them. The phrase goes through as
 * given: its length and content are not checked here, so that is left to the code that handles the
 * request.
 */
#include "client_server_protocol/src/user/search/SearchUserRequest.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

SearchUserRequest::SearchUserRequest()
    : Request(NetworkMessageType::SearchUserRequest)
{ }

SearchUserRequest::SearchUserRequest(int requestId, const QString& searchPhrase)
    : Request(NetworkMessageType::SearchUserRequest, requestId)
    , m_searchPhrase(searchPhrase)
{ }

SearchUserRequest::~SearchUserRequest() = default;

ArgList SearchUserRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendString(m_searchPhrase);
    return args;
}

SearchUserRequest SearchUserRequest::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const QString searchPhrase = reader.nextString();
    // One check covers both reads, so it relies on the reader keeping a failure of the first even
    // when the second succeeds.
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return SearchUserRequest();
    }
    return SearchUserRequest(requestId, searchPhrase);
}

QString SearchUserRequest::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("m_searchPhrase"), m_searchPhrase);
    return helper.toString();
}

} // namespace client_server_protocol
