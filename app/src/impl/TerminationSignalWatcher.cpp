/*
 * Carries SIGTERM and SIGINT from signal context into the Qt event loop. The handler writes the
 * signal number to one end of a socket pair, a notifier wakes on the other end, and its slot ends
 * the loop with exit code 0.
 */
#include "app/src/impl/TerminationSignalWatcher.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace app_impl {

namespace {

// Global because a signal handler receives no object pointer. The handler writes to index 0, the
// notifier watches index 1, and -1 means not open.
int signalSockets[2] = { -1, -1 };

void onTerminationSignal(int signalNumber)
{
    const char byte = static_cast<char>(signalNumber);
    // Only async-signal-safe work here; a full pipe means an end is already on its way.
    [[maybe_unused]] const ssize_t written = ::write(signalSockets[0], &byte, 1);
}

} // namespace

TerminationSignalWatcher::TerminationSignalWatcher(QObject* parent)
    : QObject(parent)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalSockets) != 0) {
        qCritical() << "Cannot create the socket pair for termination signals";
        return;
    }
    m_notifier = new QSocketNotifier(signalSockets[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignalWatcher::onSignalByte);

    // Installed last, so the handler finds the sockets already open.
    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    if (::sigaction(SIGTERM, &action, nullptr) != 0 || ::sigaction(SIGINT, &action, nullptr) != 0)
        qCritical() << "Cannot install the termination signal handlers";
}

TerminationSignalWatcher::~TerminationSignalWatcher()
{
    // Default handling returns before the sockets close, so a late signal does not write to a
    // closed descriptor.
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
    delete m_notifier;
    for (int& socket : signalSockets) {
        if (socket >= 0)
            ::close(socket);
        socket = -1;
    }
}

void TerminationSignalWatcher::onSignalByte()
{
    char byte = 0;
    if (::read(signalSockets[1], &byte, 1) != 1)
        return;
    qInfo().noquote() << "Termination signal" << int(byte) << "received, shutting down";
    QCoreApplication::exit(0);
}

} // namespace app_impl
