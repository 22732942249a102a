/*
 * Turns the reply to a create-message request into an argument list and back, carrying an error
 * and the id of the created message. toArgs() and fromArgs() mirror each other: three elements are
 * read in exactly the order in which they were written, so a change to one needs the same change
 * to the other. The two shorter constructors delegate to the three-argument one, which is where
 * the id is stored.
 */
#include "client_server_protocol/src/text_message/create/CreateTextMessageResponse.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

CreateTextMessageResponse::CreateTextMessageResponse()
    : Response(NetworkMessageType::CreateTextMessageResponse)
    , m_createdTextMessageId(-1)
{ }

CreateTextMessageResponse::CreateTextMessageResponse(
    int requestId, const ResponseError& error, qint64 createdTextMessageId)
    : Response(NetworkMessageType::CreateTextMessageResponse, requestId, error)
    , m_createdTextMessageId(createdTextMessageId)
{ }

// An error given without an id stores -1, the same value that a default-constructed response
// holds.
CreateTextMessageResponse::CreateTextMessageResponse(int requestId, const ResponseError& error)
    : CreateTextMessageResponse(requestId, error, -1)
{ }

CreateTextMessageResponse::CreateTextMessageResponse(int requestId, qint64 createdTextMessageId)
    : CreateTextMessageResponse(requestId, ResponseError(), createdTextMessageId)
{ }

CreateTextMessageResponse::~CreateTextMessageResponse() = default;

ArgList CreateTextMessageResponse::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendByteArray(error().toByteArray());
    args.appendInt64(m_createdTextMessageId);
    return args;
}

QString CreateTextMessageResponse::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), Response::toString());
    helper.append(QStringLiteral("m_createdTextMessageId"), m_createdTextMessageId);
    return helper.toString();
}

CreateTextMessageResponse CreateTextMessageResponse::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const QByteArray serializedError = reader.nextByteArray();
    const qint64 createdTextMessageId = reader.nextInt64();
    // One check covers the three reads above, and none of the values is used before it. A list
    // that the reader rejects therefore gives a plain default response with id -1, not a partly
    // filled one.
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return CreateTextMessageResponse();
    }
    return CreateTextMessageResponse(
        requestId, ResponseError::fromByteArray(serializedError), createdTextMessageId);
}

} // namespace client_server_protocol
