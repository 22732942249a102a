/*
 * Turns one message into wire bytes lazily and keeps the results, so that concurrent callers share
 * them. The arguments are serialized first and feed both the compressed and the uncompressed form,
 * each of which has its own once-flag and its own ready flag. Large compressed forms can be filled
 * in from the global thread pool, after which callers find them ready.
 */
#include "server/tcp_connection/src/impl/OutgoingFrame.h"

#include "client_server_protocol/src/core/NetworkMessage.h"
#include "client_server_protocol/src/core/NetworkMessageFrame.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/DataFrame.h"

#include <QThreadPool>

namespace tcp_connection_impl {

namespace {

std::mutex s_hookMutex;
// Guarded by s_hookMutex.
std::function<void()> s_beforePooledEncoding;

} // namespace

OutgoingFrame::OutgoingFrame(QSharedPointer<const client_server_protocol::NetworkMessage> message)
    : m_message(std::move(message))
{ }

OutgoingFrame::~OutgoingFrame() = default;

const QByteArray& OutgoingFrame::argsData() const
{
    // A separate flag from those in bytes(), which calls this from inside its own call_once;
    // reusing one flag there would deadlock.
    std::call_once(m_isArgsWritten, [this] { m_argsData = m_message->toArgs().data(); });
    return m_argsData;
}

const QByteArray& OutgoingFrame::bytes(bool isCompressionAllowed) const
{
    const int form = isCompressionAllowed ? 1 : 0;
    std::call_once(m_isEncodedOnce[form], [this, form, isCompressionAllowed] {
        m_bytes[form] = DataFrame(client_server_protocol::NetworkMessageFrame::write(
                                      m_message->type(), argsData(), isCompressionAllowed))
                            .toByteArray();
        s_encodingCount.fetch_add(1, std::memory_order_relaxed);
        // Set last, so that a thread reading true with acquire also sees the finished bytes.
        m_isEncoded[form].store(true, std::memory_order_release);
    });
    return m_bytes[form];
}

bool OutgoingFrame::isEncoded(bool isCompressionAllowed) const
{
    return m_isEncoded[isCompressionAllowed ? 1 : 0].load(std::memory_order_acquire);
}

// Exactly 0x40000 (262144) argument bytes still returns false; 262145 returns true unless the
// compressed form is already encoded.
bool OutgoingFrame::needsPooledEncoding(bool isCompressionAllowed) const
{
    // Without compression the frame is the arguments with a few bytes around them: writing
    // them is the whole cost, and it is already paid by the time the size is known.
    return isCompressionAllowed && !isEncoded(true) && argsData().size() > PooledEncodingArgsSize;
}

void OutgoingFrame::setBeforePooledEncoding(std::function<void()> hook)
{
    const std::lock_guard lock(s_hookMutex);
    s_beforePooledEncoding = std::move(hook);
}

void OutgoingFrame::encodeInPool(QSharedPointer<const OutgoingFrame> frame,
    bool isCompressionAllowed, std::function<void()> done)
{
    QThreadPool::globalInstance()->start(
        [frame = std::move(frame), isCompressionAllowed, done = std::move(done)] {
            std::function<void()> hook;
            {
                // Copied under the lock but run outside it, so a hook that blocks does not hold up
                // setBeforePooledEncoding().
                const std::lock_guard lock(s_hookMutex);
                hook = s_beforePooledEncoding;
            }
            if (hook) {
                hook();
            }
            // Called only to fill the cache; if another thread is already encoding this form, it
            // waits for that, so done() always finds the bytes ready.
            frame->bytes(isCompressionAllowed);
            done();
        });
}

} // namespace tcp_connection_impl
