#pragma once

#include <QByteArray>
#include <QThread>

#include <atomic>
#include <mutex>

class HostPort;
class UserIntercomSummary;
class UserToRoomRelationSet;

namespace udp_datagram_processor_impl {

class UdpDatagramProcessorImpl;

/// The relay's thread with its worker. Every operation posts a call with copies of its arguments
/// to the worker and returns at once; the calls run there one at a time, in posting order.
/// Created, called and destroyed on the main thread.
class UdpDatagramProcessorThread : public QThread
{
public:
    explicit UdpDatagramProcessorThread(QObject* parent);
    /// Ends the event loop and waits for the thread, which deletes the worker on its way out.
    ~UdpDatagramProcessorThread() override;

    void restartUdpListener(const HostPort& hostPort);
    void onUserSessionCreated(
        qint64 userId, const QByteArray& userSessionId, const QByteArray& userSessionIdHash);
    void onUserSessionIsAboutToBeDestroyed(const QByteArray& userSessionId);
    void onUserSessionUserIntercomSummaryChanged(
        const QByteArray& userSessionId, const UserIntercomSummary& summary);
    void onUserSessionIsVoiceEchoEnabledChanged(const QByteArray& userSessionId, bool isEnabled);
    void onUserSessionUdpCryptKeyChanged(
        const QByteArray& userSessionId, const QByteArray& udpCryptKey);
    void onUserToRoomRelationsChanged(const UserToRoomRelationSet& relations);

private:
    template <typename Call> void post(Call&& call);

    UdpDatagramProcessorImpl* m_worker;
    std::atomic<bool> m_isStarted { false };
    // Held around quit(): the thread takes it once its loop has ended, before Qt destroys the
    // loop's wake-up, which quit() writes to. Qt orders the two with a lock of its own that
    // ThreadSanitizer cannot see.
    std::mutex m_quitMutex;
};

} // namespace udp_datagram_processor_impl
