/*
 * Reads this process's memory use, clears the engine's storage cache, reads the memory use again
 * and answers with both figures.
 */
#include "network_message_processor/diagnostics/src/impl/ClearStorageCacheRequestHandler.h"

#include "client_server_protocol/src/diagnostics/ClearStorageCacheResponse.h"
#include "engine/src/Engine.h"
#include "foundation/system_info_kit/src/RamInfo.h"
#include "server/src/OrlimoServer.h"

namespace network_message_processor_impl {

using namespace client_server_protocol;

ClearStorageCacheRequestHandler::ClearStorageCacheRequestHandler(
    const ClearStorageCacheRequest& request)
    : m_request(request)
{ }

Response* ClearStorageCacheRequestHandler::handle()
{
    const qint64 before = RamInfo::fetch().currentProcessRamUseInBytes();
    server()->engine()->clearStorageCache();
    // The figure covers the whole process, so it also reflects whatever else was allocated or
    // released in between; do not count on it being below the first.
    const qint64 after = RamInfo::fetch().currentProcessRamUseInBytes();
    return new ClearStorageCacheResponse(m_request.requestId(), before, after);
}

} // namespace network_message_processor_impl
