#include "server/udp_datagram_processor/src/impl/UdpDatagramProcessorThread.h"

#include "foundation/misc/src/HostPort.h"
#include "foundation/prime/src/StringUtil.h"
#include "foundation/prime/src/ThreadSanitizer.h"
#include "model/media_attachments/src/UserIntercomSummary.h"
#include "model/users_rooms/src/UserToRoomRelationSet.h"
#include "server/udp_datagram_processor/src/impl/UdpDatagramProcessorImpl.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>

#include <openssl/crypto.h>

#include <utility>

namespace udp_datagram_processor_impl {

UdpDatagramProcessorThread::UdpDatagramProcessorThread(QObject* parent)
    : QThread(parent)
    , m_worker(new UdpDatagramProcessorImpl())
{
    setObjectName(StringUtil::fullClassNameFromFullMethodName(QString::fromLatin1(Q_FUNC_INFO)));
    m_worker->moveToThread(this);
    // The socket and its notifiers must go on the thread they belong to, after the loop has
    // stopped taking calls: the last thing the thread does.
    UdpDatagramProcessorImpl* worker = m_worker;
    connect(
        this, &QThread::finished, this,
        [this, worker] {
            {
                const ThreadSanitizer::LockGuard quitDone(m_quitMutex);
            }
            // Calls posted before the end still run, so that none of them is lost or leaked.
            worker->runPostedCalls();
            delete worker;
            // The cryptographic library's state of this thread goes now, inside the order the
            // mark below gives, rather than at the thread's very end, after Qt has let wait()
            // return: the process's exit may otherwise tear the library down meanwhile.
            OPENSSL_thread_stop();
            ThreadSanitizer::release(this);
        },
        Qt::DirectConnection);
    ThreadSanitizer::release(m_worker);
    // The thread's event dispatcher exists before `started`: waiting for it here means no call
    // is posted before the relay's wake-up exists, an ordering ThreadSanitizer sees.
    connect(
        this, &QThread::started, this,
        [this] {
            m_isStarted.store(true, std::memory_order_release);
            m_isStarted.notify_all();
        },
        Qt::DirectConnection);
    start(QThread::InheritPriority);
    m_isStarted.wait(false, std::memory_order_acquire);
}

UdpDatagramProcessorThread::~UdpDatagramProcessorThread()
{
    {
        const ThreadSanitizer::LockGuard quitting(m_quitMutex);
        quit();
    }
    wait();
    // wait() returns on Qt's own state, an ordering ThreadSanitizer cannot see.
    ThreadSanitizer::acquire(this);
}

template <typename Call> void UdpDatagramProcessorThread::post(Call&& call)
{
    m_worker->enqueuePostedCall(std::forward<Call>(call));
    // By name and without arguments: only the wake-up travels through the event queue.
    QMetaObject::invokeMethod(m_worker, "runPostedCalls", Qt::QueuedConnection);
}

void UdpDatagramProcessorThread::restartUdpListener(const HostPort& hostPort)
{
    post([hostPort](UdpDatagramProcessorImpl* worker) { worker->restartUdpListener(hostPort); });
}

void UdpDatagramProcessorThread::onUserSessionCreated(
    qint64 userId, const QByteArray& userSessionId, const QByteArray& userSessionIdHash)
{
    post([userId, userSessionId, userSessionIdHash](UdpDatagramProcessorImpl* worker) {
        worker->onUserSessionCreated(userId, userSessionId, userSessionIdHash);
    });
}

void UdpDatagramProcessorThread::onUserSessionIsAboutToBeDestroyed(const QByteArray& userSessionId)
{
    post([userSessionId](UdpDatagramProcessorImpl* worker) {
        worker->onUserSessionIsAboutToBeDestroyed(userSessionId);
    });
}

void UdpDatagramProcessorThread::onUserSessionUserIntercomSummaryChanged(
    const QByteArray& userSessionId, const UserIntercomSummary& summary)
{
    post([userSessionId, summary](UdpDatagramProcessorImpl* worker) {
        worker->onUserSessionUserIntercomSummaryChanged(userSessionId, summary);
    });
}

void UdpDatagramProcessorThread::onUserSessionIsVoiceEchoEnabledChanged(
    const QByteArray& userSessionId, bool isEnabled)
{
    post([userSessionId, isEnabled](UdpDatagramProcessorImpl* worker) {
        worker->onUserSessionIsVoiceEchoEnabledChanged(userSessionId, isEnabled);
    });
}

void UdpDatagramProcessorThread::onUserSessionUdpCryptKeyChanged(
    const QByteArray& userSessionId, const QByteArray& udpCryptKey)
{
    post([userSessionId, udpCryptKey](UdpDatagramProcessorImpl* worker) {
        worker->onUserSessionUdpCryptKeyChanged(userSessionId, udpCryptKey);
    });
}

void UdpDatagramProcessorThread::onUserToRoomRelationsChanged(
    const UserToRoomRelationSet& relations)
{
    post([relations](UdpDatagramProcessorImpl* worker) {
        worker->onUserToRoomRelationsChanged(relations);
    });
}

} // namespace udp_datagram_processor_impl
