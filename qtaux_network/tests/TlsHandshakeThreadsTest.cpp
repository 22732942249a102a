#include "qtaux_network/src/impl/TlsHandshakeThreads.h"

#include "foundation/prime/src/ThreadSanitizer.h"
#include "qtaux_network/src/SilentHolderBound.h"
#include "qtaux_network/src/TlsSocket.h"
#include "qtaux_network/src/impl/TlsServerContext.h"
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

#include <array>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include <sys/socket.h>
#include <unistd.h>

namespace {

using test_support::LogCapture;
using test_support::waitUntil;

namespace {

// Throws from its thread's event dispatch, as a failing handler would; or holds the thread
// until released.
class Thrower : public QObject
{
public:
    static constexpr QEvent::Type ThrowEvent = QEvent::User;
    static constexpr QEvent::Type HoldEvent = QEvent::Type(QEvent::User + 1);

    bool event(QEvent* event) override
    {
        // Qt's queue hands the event over under locks the sanitizer does not see.
        ThreadSanitizer::acquire(event);
        if (event->type() == ThrowEvent) {
            throw std::runtime_error("failure in a handshake");
        }
        if (event->type() == HoldEvent) {
            while (!released.load())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return true;
        }
        return QObject::event(event);
    }

    std::atomic<bool> released { false };
};

void post(QObject* receiver, QEvent::Type type)
{
    // An event, not a posted functor: Qt frees it in its own code, which the sanitizer leaves
    // unchecked, where a functor would be freed in ours.
    auto* event = new QEvent(type);
    ThreadSanitizer::release(event);
    QCoreApplication::postEvent(receiver, event);
}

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
    auto bound = std::make_shared<SilentHolderBound>(SilentHolderBound::Limits {});
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
    LogCapture log;
    {
        qtaux_network_impl::TlsHandshakeThreads threads(
            [](QTcpSocket* socket, TcpSocketProtocolResolver::Protocol) { delete socket; }, bound);
        auto* socket = new TlsSocket(pair[0], QByteArray(), context);
        threads.startServerEncryption(socket, bound->admit(QByteArrayLiteral("peer")).id);
        QThread* thread = socket->thread();
        ASSERT_NE(thread, QThread::currentThread());
        auto* thrower = new Thrower;
        thrower->moveToThread(thread);
        post(thrower, Thrower::ThrowEvent);
        EXPECT_TRUE(waitUntil([&] { return thread->isFinished(); }));
        EXPECT_TRUE(log.contains("failure in a handshake"));
        // The socket in its handshake went with the thread's gate, and gave its place back.
        EXPECT_EQ(threads.unresolvedCount(), 0);
        EXPECT_EQ(bound->count(QByteArrayLiteral("peer")), 0);
        delete thrower;
    }
    ::close(pair[1]);
}

// A socket whose queued start never ran, its thread ended by an exception first, is closed and
// gives back its place and its count all the same; the sockets on the other threads keep theirs
// until those threads stop.
TEST(TlsHandshakeThreadsTest, SocketWhoseStartNeverRanGivesItsPlaceBack)
{
    const auto& certificate = test_support::TestCertificate::instance();
    ASSERT_TRUE(certificate.isValid());
    const auto context
        = qtaux_network_impl::TlsServerContext::create(certificate.certificate, certificate.key);
    ASSERT_NE(context, nullptr);
    auto bound = std::make_shared<SilentHolderBound>(SilentHolderBound::Limits {});
    const int threadCount = std::max(1, QThread::idealThreadCount());
    std::vector<std::array<int, 2>> pairs(size_t(threadCount) + 1);
    for (auto& pair : pairs)
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair.data()), 0);
    LogCapture log;
    {
        qtaux_network_impl::TlsHandshakeThreads threads(
            [](QTcpSocket* socket, TcpSocketProtocolResolver::Protocol) { delete socket; }, bound);
        const auto start = [&](size_t i) {
            auto* socket = new TlsSocket(pairs.at(i)[0], QByteArray(), context);
            threads.startServerEncryption(socket, bound->admit(QByteArrayLiteral("peer")).id);
            return socket->thread();
        };
        QThread* thread = start(0);
        Thrower thrower;
        thrower.moveToThread(thread);
        post(&thrower, Thrower::HoldEvent);
        post(&thrower, Thrower::ThrowEvent);
        // One to each thread, the last to the held one again: its start waits behind the throw.
        for (int i = 1; i <= threadCount; ++i)
            start(size_t(i));
        thrower.released = true;
        EXPECT_TRUE(waitUntil([&] { return thread->isFinished(); }));
        EXPECT_TRUE(log.contains("failure in a handshake"));
        // Both sockets of the ended thread are closed, the one never started among them.
        for (const size_t i : { size_t(0), size_t(threadCount) }) {
            EXPECT_TRUE(waitUntil([&] {
                char byte;
                return ::recv(pairs.at(i)[1], &byte, 1, MSG_DONTWAIT) == 0;
            })) << i;
        }
        EXPECT_EQ(threads.unresolvedCount(), threadCount - 1);
        EXPECT_EQ(bound->count(), threadCount - 1);
    }
    EXPECT_EQ(bound->count(), 0);
    for (const auto& pair : pairs)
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
