/*
 * Answers a text message update with the request id, an error and the id of the updated message.
 * The shorter constructors delegate to the full one and fill in what they lack, -1 for the id or a
 * default ResponseError. toArgs() writes the three parts whether or not there is an error, and
 * fromArgs() expects to find them in that order.
 */
#include "client_server_protocol/src/text_message/update/UpdateTextMessageResponse.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

UpdateTextMessageResponse::UpdateTextMessageResponse()
    : Response(NetworkMessageType::UpdateTextMessageResponse)
    , m_updatedTextMessageId(-1)
{ }

UpdateTextMessageResponse::UpdateTextMessageResponse(
    int requestId, const ResponseError& error, qint64 updatedTextMessageId)
    : Response(NetworkMessageType::UpdateTextMessageResponse, requestId, error)
    , m_updatedTextMessageId(updatedTextMessageId)
{ }

// With no updated message to name, -1 takes the id's place.
UpdateTextMessageResponse::UpdateTextMessageResponse(int requestId, const ResponseError& error)
    : UpdateTextMessageResponse(requestId, error, -1)
{ }

UpdateTextMessageResponse::UpdateTextMessageResponse(int requestId, qint64 updatedTextMessageId)
    : UpdateTextMessageResponse(requestId, ResponseError(), updatedTextMessageId)
{ }

UpdateTextMessageResponse::~UpdateTextMessageResponse() = default;

ArgList UpdateTextMessageResponse::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendByteArray(error().toByteArray());
    args.appendInt64(m_updatedTextMessageId);
    return args;
}

QString UpdateTextMessageResponse::toString() const
{
    // The text from Response::toString() is passed in, so the base class describes its own part
    // and this one adds just the id.
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), Response::toString());
    helper.append(QStringLiteral("m_updatedTextMessageId"), m_updatedTextMessageId);
    return helper.toString();
}

UpdateTextMessageResponse UpdateTextMessageResponse::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    const QByteArray serializedError = reader.nextByteArray();
    const qint64 updatedTextMessageId = reader.nextInt64();
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return UpdateTextMessageResponse();
    }
    // The error bytes are parsed after the reader check has shown that they were read.
    return UpdateTextMessageResponse(
        requestId, ResponseError::fromByteArray(serializedError), updatedTextMessageId);
}

} // namespace client_server_protocol
