/*
 * Base behaviour of requests: each carries an id, and new ids come from one counter shared by the
 * whole process.
 */
#include "client_server_protocol/src/core/Request.h"

#include "foundation/prime/src/ToStringHelper.h"

#include <atomic>

namespace client_server_protocol {

namespace {

// Signed atomic arithmetic is two's complement, so the counter wraps from INT_MAX to INT_MIN.
std::atomic<qint32> g_nextRequestId { 1 };

} // namespace

// The null form: id 0 and isNull() true, which the message factory's decoder rejects.
Request::Request(NetworkMessageType networkMessageType)
    : NetworkMessage(networkMessageType, true)
    , m_requestId(0)
{ }

Request::Request(NetworkMessageType networkMessageType, int requestId)
    : NetworkMessage(networkMessageType, false)
    , m_requestId(requestId)
{ }

Request::~Request() = default;

bool Request::isRequest() const { return true; }

QString Request::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("m_requestId"), QString::number(m_requestId));
    return helper.toString();
}

// Returns the value before the increment, so the first id is 1. Relaxed order is enough because
// the counter guards no other data.
int Request::nextRequestId() { return g_nextRequestId.fetch_add(1, std::memory_order_relaxed); }

} // namespace client_server_protocol
