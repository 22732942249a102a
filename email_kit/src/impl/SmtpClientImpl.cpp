/*
 * Takes messages from callers, holds them in order and hands them one by one to a SmtpMailSender
 * over a shared socket. send(), a Ready socket and a finished message all lead to
 * handlePendingMailMessageQueue(), which starts the next one if it can. When the socket changes to
 * a state other than Ready, the message in progress returns to the head of the queue; an
 * unrecoverable error then empties the queue and reports each entry.
 */
#include "email_kit/src/impl/SmtpClientImpl.h"

#include "email_kit/src/impl/MailMessageChecker.h"
#include "email_kit/src/impl/MailMessageQueueBackupper.h"
#include "email_kit/src/impl/SmtpMailSender.h"
#include "email_kit/src/impl/SmtpSocket.h"

namespace email_kit_impl {

SmtpClientImpl::SmtpClientImpl(
    const SmtpClientConfig& config, const QString& sessionName, QObject* parent)
    : SmtpClient(parent)
    , m_config(config)
    , m_sessionName(sessionName)
    , m_socket(new SmtpSocket(config, this))
{
    // Restored messages go ahead of those that send() adds later.
    m_queue = MailMessageQueueBackupper::restore(sessionName);
    connect(m_socket, &SmtpSocket::stateChanged, this, &SmtpClientImpl::onSmtpSocketStateChanged);
}

SmtpClientImpl::~SmtpClientImpl()
{
    MailMessageQueueBackupper::backup(m_sessionName, m_queue);
    destroySender();
    // Cut first, so that a state change during the socket's deletion cannot call back into this
    // half-destroyed object.
    m_socket->disconnect(this);
    delete m_socket;
}

bool SmtpClientImpl::send(const EmailMessage& message, const QString& id)
{
    if (message.isNull()) {
        qWarning() << "Mail message is null";
        return false;
    }
    if (m_config.isNull()) {
        qCritical() << "SMTP config is is null";
        return false;
    }
    if (!MailMessageChecker::accepts(message)) {
        return false;
    }
    // True from here on means queued, not sent; the outcome comes through
    // mailMessageSendingFinished() with this id.
    m_queue.append(MailMessageQueueEntry(message, id));
    handlePendingMailMessageQueue();
    return true;
}

void SmtpClientImpl::handlePendingMailMessageQueue()
{
    if (m_socket->state() != SmtpSocket::Ready || m_sender || m_queue.isEmpty()) {
        return;
    }
    m_currentEntry = m_queue.takeFirst();
    m_sender = new SmtpMailSender(m_socket, m_currentEntry, this);
    connect(m_sender, &SmtpMailSender::stateChanged, this,
        &SmtpClientImpl::onMailMessageSenderStateChanged);
}

void SmtpClientImpl::destroySender()
{
    if (m_sender) {
        m_sender->disconnect(this);
        // Deleted later because this can run inside the sender's own stateChanged signal.
        m_sender->deleteLater();
        m_sender = nullptr;
    }
}

void SmtpClientImpl::onMailMessageSenderStateChanged()
{
    if (!m_sender) {
        return;
    }
    const SmtpMailSender::State state = m_sender->state();
    if (state != SmtpMailSender::Sent && state != SmtpMailSender::Failed) {
        return;
    }
    // Copied and cleared, and the sender dropped, before the signal: a receiver may call send(),
    // which can start the next message and overwrite m_currentEntry.
    const MailMessageQueueEntry entry = m_currentEntry;
    m_currentEntry = MailMessageQueueEntry();
    destroySender();
    emit mailMessageSendingFinished(entry.id(),
        state == SmtpMailSender::Sent ? SmtpClientError::NoError
                                      : SmtpClientError::SmtpServerError);
    handlePendingMailMessageQueue();
}

void SmtpClientImpl::onSmtpSocketStateChanged()
{
    if (m_socket->state() == SmtpSocket::Ready) {
        handlePendingMailMessageQueue();
        return;
    }
    if (m_sender) {
        destroySender();
        // Back to the head with its id, so it is sent again from MAIL FROM before the others, or
        // reported with them below.
        m_queue.prepend(m_currentEntry);
        m_currentEntry = MailMessageQueueEntry();
    }
    const SmtpSocketError error = m_socket->error();
    if (error.isNull() || error.isRecoverable()) {
        return;
    }
    // Emptied before the signals go out, so that a message queued by a receiver is not in the list
    // being walked.
    const QList<MailMessageQueueEntry> failed = m_queue.takeAll();
    for (const MailMessageQueueEntry& entry : failed) {
        emit mailMessageSendingFinished(entry.id(), error.toSmtpClientError());
    }
}

} // namespace email_kit_impl
