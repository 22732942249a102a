/*
 * Ties a part's file on disk to the life of an object and counts the bytes of such files for the
 * whole process. `reserve` notes what it took in `m_reserved`, so the destructor gives back
 * exactly that.
 */
#include "http_server_core/src/impl/HttpMultipartSpooledFile.h"

#include "http_server_core/src/HttpServer.h"

#include <QFile>

#include <atomic>

namespace http_server_core_impl {

namespace {

// A part file goes on whichever thread lets go of the last device made from it.
std::atomic<qint64> s_bytesLimit { HttpServer::DefaultTemporaryFileBytesLimit };
std::atomic<qint64> s_bytesInUse { 0 };

} // namespace

HttpMultipartSpooledFile::~HttpMultipartSpooledFile()
{
    if (!m_fileName.isEmpty()) {
        QFile::remove(m_fileName);
    }
    s_bytesInUse.fetch_sub(m_reserved);
}

bool HttpMultipartSpooledFile::reserve(qint64 bytes)
{
    const qint64 limit = s_bytesLimit.load();
    qint64 inUse = s_bytesInUse.load();
    // A failed exchange reloads `inUse` and the limit is checked again, so two threads cannot both
    // take the last free bytes.
    do {
        if (bytes > limit - inUse) {
            return false;
        }
    } while (!s_bytesInUse.compare_exchange_weak(inUse, inUse + bytes));
    m_reserved += bytes;
    return true;
}

void HttpMultipartSpooledFile::setBytesLimit(qint64 limit) { s_bytesLimit.store(limit); }

qint64 HttpMultipartSpooledFile::bytesLimit() { return s_bytesLimit.load(); }

qint64 HttpMultipartSpooledFile::bytesInUse() { return s_bytesInUse.load(); }

} // namespace http_server_core_impl
