#pragma once

#include <QtGlobal>

namespace http_server_core_impl {

/// Memory that request bodies of every connection of the process may hold together: what a
/// body of known size keeps in memory, taken as its bytes arrive, and the buffers a multipart
/// body streams through, taken before its first byte. A share is given back when its holder
/// goes.
class HttpBodyMemoryBudget
{
public:
    /// One holder's share; empty until `take` succeeds, given back on destruction.
    class Share
    {
    public:
        Share() = default;
        ~Share();
        Share(const Share&) = delete;
        Share& operator=(const Share&) = delete;

        /// Takes `bytes` from the budget; false, and nothing taken, when it cannot hold them.
        bool take(qint64 bytes);
        qint64 bytes() const { return m_bytes; }

    private:
        qint64 m_bytes = 0;
    };

    static void setLimit(qint64 bytes);
    static qint64 inUse();
};

} // namespace http_server_core_impl
