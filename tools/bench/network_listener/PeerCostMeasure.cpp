// What flooding peers cost the listener's process, measured from outside its threads: the
// listener serves in this process, the peers run in a child, and the figures are the CPU time
// all threads of the listener's process spend per second of wall time and the ping of another
// client (p50/p99) meanwhile. Not a test: run by hand, it ends after the given seconds.
//   network_peer_cost <keyupdate|keyupdate-once|headerlines|idle> [seconds]
// keyupdate-once: two connections that are not opened again once closed.
#include "qtaux_network/src/TcpListener.h"
#include "test_support/src/TestCertificate.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTcpSocket>

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

int connectTo(quint16 port)
{
    const int descriptor = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Without this, small writes could be held back and merged, and the header lines would not go
    // one per segment.
    const int flag = 1;
    ::setsockopt(descriptor, IPPROTO_TCP, TCP_NODELAY, &flag, sizeof flag);
    const timeval timeout { 5, 0 };
    ::setsockopt(descriptor, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(descriptor);
        return -1;
    }
    return descriptor;
}

// Owns both handles. SSL_set_fd does not hand the descriptor over to the SSL object, so the
// destructor frees the one and closes the other, also after an open that failed halfway. One open
// per object.
struct TlsPeer
{
    SSL* ssl = nullptr;
    int descriptor = -1;
    ~TlsPeer()
    {
        if (ssl)
            SSL_free(ssl);
        if (descriptor != -1)
            ::close(descriptor);
    }
    bool open(SSL_CTX* context, quint16 port)
    {
        descriptor = connectTo(port);
        if (descriptor == -1)
            return false;
        ssl = SSL_new(context);
        SSL_set_fd(ssl, descriptor);
        return SSL_connect(ssl) == 1 && SSL_write(ssl, "QLNARDF:", 8) == 8;
    }
};

// Pings every 20 ms until the end; the round trips in microseconds.
std::vector<double> ping(quint16 port, Clock::time_point end)
{
    std::vector<double> trips;
    SSL_CTX* context = SSL_CTX_new(TLS_client_method());
    TlsPeer peer;
    char buffer[64];
    // Reads the echo of the 8 opening bytes first; otherwise each trip would be ended by the reply
    // to the write before it.
    if (peer.open(context, port) && SSL_read(peer.ssl, buffer, 8) == 8) {
        while (Clock::now() < end) {
            const auto start = Clock::now();
            if (SSL_write(peer.ssl, "ping1234", 8) != 8 || SSL_read(peer.ssl, buffer, 8) != 8)
                break;
            trips.push_back(
                std::chrono::duration<double, std::micro>(Clock::now() - start).count());
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    // The peer's SSL object holds its own reference to the context, so it may still be alive here.
    SSL_CTX_free(context);
    return trips;
}

// Key updates as fast as the server takes them, reading its answers; a new connection when the
// server closes one, if `reconnect`.
void keyUpdates(quint16 port, Clock::time_point end, bool reconnect, std::atomic<long>* updates,
    std::atomic<long>* connections)
{
    SSL_CTX* context = SSL_CTX_new(TLS_client_method());
    char buffer[16384];
    // The connection count is shared by both threads and grows only after a successful open, so
    // without `reconnect` failed attempts are repeated until two have succeeded.
    while (Clock::now() < end && (reconnect || connections->load() < 2)) {
        TlsPeer peer;
        if (!peer.open(context, port))
            continue;
        ++*connections;
        // Set only after the TLS handshake, which could take longer: a read with nothing to fetch
        // now gives up after 1 ms instead of 5 s.
        const timeval timeout { 0, 1000 };
        ::setsockopt(peer.descriptor, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        bool open = true;
        while (open && Clock::now() < end) {
            for (int i = 0; i < 64 && open; ++i) {
                // SSL_key_update only schedules the update and SSL_do_handshake sends it. The
                // REQUESTED form asks the server to renew its keys too, so each one calls for an
                // answer.
                open = SSL_key_update(peer.ssl, SSL_KEY_UPDATE_REQUESTED) == 1
                    && SSL_do_handshake(peer.ssl) == 1;
                if (open)
                    ++*updates;
            }
            // Whatever the server answered, until a read would wait.
            for (;;) {
                // The server's key updates are processed inside SSL_read; left unread, they would
                // pile up in the socket buffers.
                const int size = SSL_read(peer.ssl, buffer, sizeof buffer);
                if (size > 0)
                    continue;
                // Running into the 1 ms timeout means only that nothing is left to read; another
                // error ends this connection, and the outer loop decides about a new one.
                const int error = SSL_get_error(peer.ssl, size);
                open = open
                    && (error == SSL_ERROR_WANT_READ
                        || (error == SSL_ERROR_SYSCALL && errno == EAGAIN));
                break;
            }
            // SSL_get_error also looks at the thread's error queue, so an old entry would spoil
            // the next verdict.
            ERR_clear_error();
        }
    }
    SSL_CTX_free(context);
}

// A GET whose header lines go one per segment, paced to `bytesPerSecond`; a new connection
// when the server closes one.
void headerLines(quint16 port, Clock::time_point end, int bytesPerSecond, std::atomic<long>* bytes,
    std::atomic<long>* connections)
{
    const std::string line = "X-Filler-Line: 0123456789abcdef\r\n";
    // The line has 33 bytes; at 4375 bytes per second the pause is 33000000 / 4375 = 7542
    // microseconds.
    const auto pause = std::chrono::microseconds(1000000L * long(line.size()) / bytesPerSecond);
    while (Clock::now() < end) {
        const int descriptor = connectTo(port);
        if (descriptor == -1)
            continue;
        ++*connections;
        const std::string first = "GET / HTTP/1.1\r\n";
        bool open = ::send(descriptor, first.data(), first.size(), MSG_NOSIGNAL) > 0;
        auto next = Clock::now();
        while (open && Clock::now() < end) {
            // Counted from the planned time, not from now, so a late wake-up is made up for and
            // the average rate holds.
            next += pause;
            std::this_thread::sleep_until(next);
            open = ::send(descriptor, line.data(), line.size(), MSG_NOSIGNAL) > 0;
            if (open)
                *bytes += long(line.size());
        }
        ::close(descriptor);
    }
}

double percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    // With 5 values, 0.5 gives index 2, the middle one; 1.0 would give 5 and is cut to 4.
    return values[std::min(values.size() - 1, size_t(fraction * double(values.size())))];
}

void runPeers(const std::string& mode, quint16 port, int seconds, int out)
{
    const auto end = Clock::now() + std::chrono::seconds(seconds);
    std::atomic<long> count = 0;
    std::atomic<long> connections = 0;
    std::vector<std::thread> threads;
    if (mode == "keyupdate" || mode == "keyupdate-once") {
        for (int i = 0; i < 2; ++i)
            threads.emplace_back(keyUpdates, port, end, mode == "keyupdate", &count, &connections);
    } else if (mode == "headerlines") {
        // 16 connections at 4375 bytes per second make 70000 together. A mode that matches neither
        // branch starts no threads and leaves the ping alone.
        for (int i = 0; i < 16; ++i)
            threads.emplace_back(headerLines, port, end, 70000 / 16, &count, &connections);
    }
    const std::vector<double> trips = ping(port, end);
    // The threads write to counters in this frame, so they must end before the totals are read and
    // the function returns.
    for (std::thread& thread : threads)
        thread.join();
    char text[256];
    const int size = std::snprintf(text, sizeof text,
        "%s: %.0f per second, %ld connections; ping p50 %.2f ms, p99 %.2f ms (%zu pings)\n",
        mode.c_str(), double(count.load()) / seconds, connections.load(),
        percentile(trips, 0.5) / 1000, percentile(trips, 0.99) / 1000, trips.size());
    (void)!::write(out, text, size_t(size));
}

// User plus kernel time of all threads of this process since its start. RUSAGE_SELF leaves out
// child processes, which keeps the peers' work out of the server's figure.
double cpuSeconds()
{
    rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "idle";
    const int seconds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 10;
    const auto& certificate = test_support::TestCertificate::instance();
    if (!certificate.isValid()) {
        std::fprintf(stderr, "no certificate: %s\n", qPrintable(certificate.error));
        return 1;
    }
    int pipe[2];
    if (::pipe(pipe) != 0)
        return 1;
    QCoreApplication app(argc, argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    TcpListener listener(
        HostPort("127.0.0.1", 0), certificate.certificate, certificate.key, nullptr);
    QObject::connect(&listener, &TcpListener::newDataFrameConnection, [](QTcpSocket* socket) {
        QObject::connect(
            socket, &QIODevice::readyRead, socket, [socket] { socket->write(socket->readAll()); });
        QObject::connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
        // Echoes bytes that arrived before readyRead was connected, for which that handler may get
        // no signal.
        socket->write(socket->readAll());
    });
    QObject::connect(&listener, &TcpListener::newHttpConnection,
        [](QTcpSocket* socket) { socket->deleteLater(); });
    const quint16 port = listener.serverPort();
    // The child gets only the calling thread and copies of the Qt objects. It leaves by _exit, so
    // their destructors and the exit handlers do not run there.
    const pid_t child = ::fork();
    if (child == 0) {
        // A peer the server closes is reconnected, not ended by the signal.
        ::signal(SIGPIPE, SIG_IGN);
        ::close(pipe[0]);
        runPeers(mode, port, seconds, pipe[1]);
        ::_exit(0);
    }
    ::close(pipe[1]);
    // The parent's write end is closed by now, so the end of the child wakes the notifier even
    // without a report. CPU and wall time both count from here, which leaves the setup out.
    const double cpuBefore = cpuSeconds();
    const auto start = Clock::now();
    QSocketNotifier done(pipe[0], QSocketNotifier::Read);
    QObject::connect(&done, &QSocketNotifier::activated, [&] {
        char text[256] = {};
        // Reading one byte less than the zeroed buffer holds keeps the text terminated; 0 bytes
        // mean that the child ended without a report.
        const ssize_t size = ::read(pipe[0], text, sizeof text - 1);
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        std::printf(
            "%sserver: %.3f CPU-s/s\n", size > 0 ? text : "", (cpuSeconds() - cpuBefore) / wall);
        app.quit();
    });
    app.exec();
    ::waitpid(child, nullptr, 0);
    return 0;
}
