#include "qtaux_network/src/impl/TlsHandshakeThreads.h"

#include "foundation/prime/src/ThreadSanitizer.h"
#include "qtaux_network/src/TlsSocket.h"
#include "qtaux_network/src/impl/TlsServerContext.h"
#include "qtaux_network/src/impl/UnclassifiedShares.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/TestCertificate.h"
#include "test_support/src/WaitUntil.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>

#include <gtest/gtest.h>

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <stdexcept>

#include <sys/socket.h>
#include <unistd.h>

namespace {

using test_support::LogCapture;
using test_support::waitUntil;

namespace {

// Throws from its thread's event dispatch, as a failing handler would.
class Thrower : public QObject
{
public:
    static constexpr QEvent::Type ThrowEvent = QEvent::User;

    bool event(QEvent* event) override
    {
        // Qt's queue hands the event over under locks the sanitizer does not see.
        ThreadSanitizer::acquire(event);
        if (event->type() == ThrowEvent) {
            throw std::runtime_error("failure in a handshake");
        }
        return QObject::event(event);
    }
};

} // namespace

// An exception that escapes work on a handshake thread is logged like one on any other thread
// of the server, and the process lives on; the threads still stop when their owner goes.
TEST(TlsHandshakeThreadsTest, ExceptionOnAHandshakeThreadIsLoggedAndTheProcessLivesOn)
{
    const auto& certificate = test_support::TestCertificate::instance();
    ASSERT_TRUE(certificate.isValid());
    const auto context
        = qtaux_network_impl::TlsServerContext::create(certificate.certificate, certificate.key);
    ASSERT_NE(context, nullptr);
    auto shares = std::make_shared<qtaux_network_impl::UnclassifiedShares>();
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
    LogCapture log;
    {
        qtaux_network_impl::TlsHandshakeThreads threads(
            [](QTcpSocket* socket, TcpSocketProtocolResolver::Protocol) { delete socket; }, shares);
        auto* socket = new TlsSocket(pair[0], QByteArray(), context);
        threads.startServerEncryption(socket, QByteArrayLiteral("peer"));
        QThread* thread = socket->thread();
        ASSERT_NE(thread, QThread::currentThread());
        auto* thrower = new Thrower;
        thrower->moveToThread(thread);
        // An event, not a posted functor: Qt frees it in its own code, which the sanitizer
        // leaves unchecked, where a functor would be freed in ours.
        auto* throwEvent = new QEvent(Thrower::ThrowEvent);
        ThreadSanitizer::release(throwEvent);
        QCoreApplication::postEvent(thrower, throwEvent);
        EXPECT_TRUE(waitUntil([&] { return thread->isFinished(); }));
        EXPECT_TRUE(log.contains("failure in a handshake"));
        // The socket in its handshake went with the thread's gate, and gave its slot back.
        EXPECT_EQ(threads.unresolvedCount(), 0);
        EXPECT_EQ(shares->count(QByteArrayLiteral("peer")), 0);
        delete thrower;
    }
    ::close(pair[1]);
}

// A context that cannot be made leaves nothing in the library's error queue of the thread, where
// it would be taken for the cause of the thread's next TLS failure.
TEST(TlsServerContextTest, FailedSetUpLeavesTheErrorQueueEmpty)
{
    const auto& certificate = test_support::TestCertificate::instance();
    ASSERT_TRUE(certificate.isValid());
    EVP_PKEY* other = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
    ASSERT_NE(other, nullptr);
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_PrivateKey(bio, other, nullptr, nullptr, 0, nullptr, nullptr);
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    const QSslKey otherKey(QByteArray(data, int(size)), QSsl::Ec);
    BIO_free(bio);
    EVP_PKEY_free(other);
    ASSERT_FALSE(otherKey.isNull());

    ERR_clear_error();
    EXPECT_EQ(
        qtaux_network_impl::TlsServerContext::create(certificate.certificate, otherKey), nullptr);
    EXPECT_EQ(ERR_peek_error(), 0u);
    EXPECT_NE(
        qtaux_network_impl::TlsServerContext::create(certificate.certificate, certificate.key),
        nullptr);
    EXPECT_EQ(ERR_peek_error(), 0u);
}

} // namespace
