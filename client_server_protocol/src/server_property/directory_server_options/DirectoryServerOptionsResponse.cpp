/*
 * Answers a DirectoryServerOptionsRequest with an error value and the options. The list holds
 * request id, error and options in that order, the last two each packed into one byte array by
 * their own class. The options are sent whatever the error says, so the list has three elements
 * for a failed request too.
 */
#include "client_server_protocol/src/server_property/directory_server_options/DirectoryServerOptionsResponse.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

// This null response holds default options, not options that a server sent.
DirectoryServerOptionsResponse::DirectoryServerOptionsResponse()
    : Response(NetworkMessageType::DirectoryServerOptionsResponse)
{ }

DirectoryServerOptionsResponse::DirectoryServerOptionsResponse(
    int requestId, const ResponseError& error, const DirectoryServerOptions& directoryServerOptions)
    : Response(NetworkMessageType::DirectoryServerOptionsResponse, requestId, error)
    , m_directoryServerOptions(directoryServerOptions)
{ }

DirectoryServerOptionsResponse::~DirectoryServerOptionsResponse() = default;

ArgList DirectoryServerOptionsResponse::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendByteArray(error().toByteArray());
    args.appendByteArray(m_directoryServerOptions.toByteArray());
    return args;
}

DirectoryServerOptionsResponse DirectoryServerOptionsResponse::fromArgs(const ArgList& args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.nextInt32();
    // The error is decoded before the reader is checked, so this call also runs on whatever a
    // failed read returns; the result is then thrown away.
    const ResponseError error = ResponseError::fromByteArray(reader.nextByteArray());
    const QByteArray directoryServerOptionsElement = reader.nextByteArray();
    if (reader.hasError()) {
        // Counting from 0, the request id is at 0, the error at 1 and the options at 2, so only
        // the options are masked and the other two stay readable in the log.
        qCritical() << "Wrong args:" << args.toStringMaskedBounded({ 2 });
        return DirectoryServerOptionsResponse();
    }
    const DirectoryServerOptions directoryServerOptions
        = DirectoryServerOptions::fromByteArray(directoryServerOptionsElement);
    return DirectoryServerOptionsResponse(requestId, error, directoryServerOptions);
}

QString DirectoryServerOptionsResponse::toString() const
{
    // Starts from the base class text, where the requests and events pass an empty string, and
    // adds just the field that this class introduces.
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), Response::toString());
    helper.append(
        QStringLiteral("m_directoryServerOptions.toString()"), m_directoryServerOptions.toString());
    return helper.toString();
}

} // namespace client_server_protocol
