/*
 * Turns a numeric status code into its identifier and its reason phrase by searching one static
 * table. Codes missing from the table still get a usable text: `name` falls back to the number,
 * `reasonPhrase` to the class of the code. `toString` builds on `name` for log output.
 */
#include "http_server_core/src/HttpResponseStatusCode.h"

#include <QDebug>

namespace {

// One table row. The pointers refer to string literals, which live as long as the program, so rows
// can be handed out by address. A new enum constant needs a row as well, otherwise its name and
// phrase come from the fallbacks.
struct StatusText
{
    int code;
    const char* name;
    const char* reasonPhrase;
};

// The reason phrases are the HTTP/1.1 ones that clients of this server have always seen.
constexpr StatusText statusTexts[] = {
    { 100, "Continue", "Continue" },
    { 101, "SwitchingProtocols", "Switching Protocols" },
    { 200, "Ok", "OK" },
    { 201, "Created", "Created" },
    { 202, "Accepted", "Accepted" },
    { 203, "NonAuthoritativeInformation", "Non-Authoritative Information" },
    { 204, "NoContent", "No Content" },
    { 205, "ResetContent", "Reset Content" },
    { 206, "PartialContent", "Partial Content" },
    { 300, "MultipleChoices", "Multiple Choices" },
    { 301, "MovedPermanently", "Moved Permanently" },
    { 302, "Found", "Found" },
    { 303, "SeeOther", "See Other" },
    { 304, "NotModified", "Not Modified" },
    { 305, "UseProxy", "Use Proxy" },
    { 307, "TemporaryRedirect", "Temporary Redirect" },
    { 400, "BadRequest", "Bad Request" },
    { 401, "Unauthorized", "Unauthorized" },
    { 402, "PaymentRequired", "Payment Required" },
    { 403, "Forbidden", "Forbidden" },
    { 404, "NotFound", "Not Found" },
    { 405, "MethodNotAllowed", "Method Not Allowed" },
    { 406, "NotAcceptable", "Not Acceptable" },
    { 407, "ProxyAuthenticationRequired", "Proxy Authentication Required" },
    { 408, "RequestTimeout", "Request Time-out" },
    { 409, "Conflict", "Conflict" },
    { 410, "Gone", "Gone" },
    { 411, "LengthRequired", "Length Required" },
    { 412, "PreconditionFailed", "Precondition Failed" },
    { 413, "RequestEntityTooLarge", "Request Entity Too Large" },
    { 414, "RequestUriTooLarge", "Request-URI Too Large" },
    { 415, "UnsupportedMediaType", "Unsupported Media Type" },
    { 416, "RequestedRangeNotSatisfiable", "Requested range not satisfiable" },
    { 417, "ExpectationFailed", "Expectation Failed" },
    { 429, "TooManyRequests", "Too Many Requests" },
    { 500, "InternalServerError", "Internal Server Error" },
    { 501, "NotImplemented", "Not Implemented" },
    { 502, "BadGateway", "Bad Gateway" },
    { 503, "ServiceUnavailable", "Service Unavailable" },
    { 504, "GatewayTimeout", "Gateway Time-out" },
    { 505, "HttpVersionNotSupported", "HTTP Version not supported" },
};

// Null means the code has no row. The scan is linear over a few dozen entries, so the order of the
// rows does not affect the result.
const StatusText* findStatusText(int code)
{
    for (const StatusText& entry : statusTexts) {
        if (entry.code == code) {
            return &entry;
        }
    }
    return nullptr;
}

} // namespace

// Gives the identifier, not the phrase: 408 is "RequestTimeout" here and "Request Time-out" in
// `reasonPhrase`. A code without a row, such as 418, logs a warning and yields "418".
QString HttpResponseStatusCode::name() const
{
    const int code = static_cast<int>(m_value);
    if (const StatusText* entry = findStatusText(code)) {
        return QLatin1String(entry->name);
    }
    qWarning() << "Unexpected m_value:" << code;
    return QString::number(code);
}

// The table comes first, then the hundreds class: 404 gives "Not Found", 418 gives "Client-Error"
// and 308 gives "Redirection". The result is never empty, so a status line always has a phrase.
QString HttpResponseStatusCode::reasonPhrase() const
{
    const int code = static_cast<int>(m_value);
    if (const StatusText* entry = findStatusText(code)) {
        return QLatin1String(entry->reasonPhrase);
    }
    if (isInformational()) {
        return QStringLiteral("Informational");
    }
    if (isSuccess()) {
        return QStringLiteral("Success");
    }
    if (isRedirection()) {
        return QStringLiteral("Redirection");
    }
    if (isClientError()) {
        return QStringLiteral("Client-Error");
    }
    if (isServerError()) {
        return QStringLiteral("Server-Error");
    }
    // Reached just for codes below 100 or above 599; 600 is logged and returned as "600".
    qCritical() << "Unexpected m_value:" << QString::number(code);
    return QString::number(code);
}

// Code 404 reads "HttpResponseStatusCode[m_value=404 (NotFound)]". For a code without a row the
// call also logs the warning of `name`.
QString HttpResponseStatusCode::toString() const
{
    return QStringLiteral("HttpResponseStatusCode[m_value=")
        + QString::number(static_cast<int>(m_value)) + QStringLiteral(" (") + name()
        + QStringLiteral(")]");
}
