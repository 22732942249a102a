/*
 * Carries the outcome of a request as either a response or an error text, depending on the
 * constructor used, and renders both fields as text.
 */
#include "network_message_processor/src/RequestResult.h"

#include "client_server_protocol/src/core/Response.h"
#include "foundation/prime/src/ToStringHelper.h"

RequestResult::RequestResult(const QSharedPointer<client_server_protocol::Response>& response)
    : m_response(response)
{ }

RequestResult::RequestResult(const QString& errorText)
    : m_errorText(errorText)
{ }

// A missing response is printed as the word nullptr instead of being dereferenced.
QString RequestResult::toString() const
{
    ToStringHelper helper(QStringLiteral("RequestResult"), QString());
    helper.append(QStringLiteral("m_response"),
        m_response ? m_response->toString() : QStringLiteral("nullptr"));
    helper.append(QStringLiteral("m_errorText"), m_errorText);
    return helper.toString();
}
