#include "http_server_core/src/impl/HttpBodyMemoryBudget.h"

#include "http_server_core/src/HttpServer.h"

#include <atomic>

namespace http_server_core_impl {

namespace {

// A body goes with its request, which an application may hand to another thread.
std::atomic<qint64> s_limit { HttpServer::DefaultBodyMemoryLimit };
std::atomic<qint64> s_inUse { 0 };

} // namespace

HttpBodyMemoryBudget::Share::~Share() { s_inUse.fetch_sub(m_bytes); }

bool HttpBodyMemoryBudget::Share::take(qint64 bytes)
{
    const qint64 limit = s_limit.load();
    qint64 inUse = s_inUse.load();
    do {
        if (bytes > limit - inUse) {
            return false;
        }
    } while (!s_inUse.compare_exchange_weak(inUse, inUse + bytes));
    m_bytes += bytes;
    return true;
}

void HttpBodyMemoryBudget::setLimit(qint64 bytes) { s_limit.store(bytes); }

qint64 HttpBodyMemoryBudget::inUse() { return s_inUse.load(); }

} // namespace http_server_core_impl
