/*
 * Spools the bytes of one part to disk: `putChar` gathers them in a fixed buffer, `flush` charges
 * the shared budget and then writes, and `take` flushes the rest and hands over the named file.
 * Once the file object is gone, after a failed open or a successful `take`, `putChar` and `flush`
 * return false and `take` returns null.
 */
#include "http_server_core/src/impl/HttpContentMultipartFormBodyPartTemporaryFile.h"

#include "http_server_core/src/impl/UnbufferedTemporaryFile.h"

namespace http_server_core_impl {

HttpContentMultipartFormBodyPartTemporaryFile::HttpContentMultipartFormBodyPartTemporaryFile()
    : m_file(new UnbufferedTemporaryFile())
    , m_spooled(std::make_unique<HttpMultipartSpooledFile>())
    , m_buffer(new char[BufferSize])
{
    if (!m_file->open()) {
        delete m_file;
        m_file = nullptr;
    }
}

HttpContentMultipartFormBodyPartTemporaryFile::~HttpContentMultipartFormBodyPartTemporaryFile()
{
    if (m_file) {
        flush();
        m_file->close();
        delete m_file;
    }
}

bool HttpContentMultipartFormBodyPartTemporaryFile::putChar(const char* c)
{
    if (!m_file) {
        return false;
    }
    m_buffer[m_size++] = *c;
    // Flushing exactly at the full size keeps `m_size` a valid index for the next byte, as `flush`
    // sets it back to 0 on failure too.
    if (m_size == BufferSize) {
        return flush();
    }
    return true;
}

bool HttpContentMultipartFormBodyPartTemporaryFile::flush()
{
    if (!m_file) {
        return false;
    }
    // Charged before the write, so bytes that the budget refuses never reach the disk.
    if (!m_spooled->reserve(m_size)) {
        m_overBudget = true;
        m_size = 0;
        return false;
    }
    qint64 written = 0;
    // `write` may take fewer bytes than asked for; the loop goes on from there.
    while (written < m_size) {
        const qint64 n = m_file->write(m_buffer.get() + written, m_size - written);
        if (n <= 0) {
            m_size = 0;
            return false;
        }
        written += n;
    }
    m_size = 0;
    return true;
}

HttpMultipartSpooledFile* HttpContentMultipartFormBodyPartTemporaryFile::take()
{
    if (!m_file || !flush()) {
        return nullptr;
    }
    // Named only now: a part still being written has no name on disk, so nothing is left of it
    // should the process end. Deleting the file object is what closes its descriptor.
    m_spooled->setFileName(m_file->fileName());
    // Otherwise the delete below would remove the file whose name is being handed over.
    m_file->setAutoRemove(false);
    delete m_file;
    m_file = nullptr;
    return m_spooled.release();
}

} // namespace http_server_core_impl
