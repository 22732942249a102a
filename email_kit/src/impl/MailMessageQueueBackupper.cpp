/*
 * Saves a client's queued messages to a file named after its session and loads them again for a
 * later client of that name. backup() encodes each message as a nested ArgList; restore() decodes,
 * checks and queues it, then deletes the file. The two message functions share a layout by
 * position alone, so they must change together. Failures are logged and not returned to the
 * caller.
 */
#include "email_kit/src/impl/MailMessageQueueBackupper.h"

#include "email_kit/src/impl/MailMessageChecker.h"
#include "serialization/src/ArgList.h"

#include <QFile>
#include <QSaveFile>

#include <unistd.h>

namespace email_kit_impl {

namespace {

// Element order is the file format: 0 sender address, 1 sender name, 2 recipients, 3 subject, 4
// text, 5 content type, 6 attachments. The entry's id is no part of it.
ArgList encodeMessage(const EmailMessage& message)
{
    ArgList result;
    result.appendString(message.sender().address());
    result.appendString(message.sender().displayName());
    ArgList recipients;
    for (const EmailAddress& recipient : message.recipients()) {
        ArgList one;
        one.appendString(recipient.address());
        one.appendString(recipient.displayName());
        recipients.appendArgList(one);
    }
    result.appendArgList(recipients);
    result.appendString(message.subject());
    result.appendString(message.text());
    result.appendInt8(qint8(message.contentType()));
    ArgList attachments;
    for (const EmailAttachment& attachment : message.attachments()) {
        ArgList one;
        one.appendString(attachment.mimeType());
        one.appendString(attachment.fileName());
        one.appendByteArray(attachment.content());
        attachments.appendArgList(one);
    }
    result.appendArgList(attachments);
    return result;
}

// Fills *message only when the whole list decodes; on false it is left untouched.
bool decodeMessage(const ArgList& list, EmailMessage* message)
{
    QString senderAddress;
    QString senderName;
    ArgList recipientList;
    QString subject;
    QString text;
    qint8 contentType = 0;
    ArgList attachmentList;
    // The size must be exactly 7, so a message stored with a field more or less is rejected.
    if (list.size() != 7 || !list.getString(0, &senderAddress) || !list.getString(1, &senderName)
        || !list.getArgList(2, &recipientList) || !list.getString(3, &subject)
        || !list.getString(4, &text) || !list.getInt8(5, &contentType)
        || !list.getArgList(6, &attachmentList)) {
        return false;
    }
    QList<EmailAddress> recipients;
    for (qint64 i = 0; i < recipientList.size(); ++i) {
        ArgList one;
        QString address;
        QString displayName;
        if (!recipientList.getArgList(i, &one) || !one.getString(0, &address)
            || !one.getString(1, &displayName)) {
            return false;
        }
        recipients.append(EmailAddress(address, displayName));
    }
    EmailMessage result(EmailAddress(senderAddress, senderName), recipients, subject, text,
        static_cast<EmailMessage::ContentType>(contentType));
    for (qint64 i = 0; i < attachmentList.size(); ++i) {
        ArgList one;
        QString mimeType;
        QString fileName;
        QByteArray content;
        if (!attachmentList.getArgList(i, &one) || !one.getString(0, &mimeType)
            || !one.getString(1, &fileName) || !one.getByteArray(2, &content)) {
            return false;
        }
        // The constructor takes content, name and type, the reverse of the order in which they are
        // stored.
        result.addAttachment(EmailAttachment(content, fileName, mimeType));
    }
    *message = result;
    return true;
}

} // namespace

QString MailMessageQueueBackupper::backupFilePath(const QString& sessionName)
{
    // The session name serves as a path prefix: "a" gives "a.mail.backup" in the working
    // directory.
    return sessionName + QStringLiteral(".mail.backup");
}

void MailMessageQueueBackupper::backup(const QString& sessionName, const MailMessageQueue& queue)
{
    // Returns before touching the disk, so an empty queue leaves an existing backup file in place.
    if (queue.isEmpty() || sessionName.isEmpty()) {
        return;
    }
    const QString path = backupFilePath(sessionName);
    // The new backup replaces the old one only once it is whole on disk, so a failed write or a
    // crash while writing leaves the previous backup as it was. Queued mail is private: only the
    // server's own account may read it.
    QSaveFile file(path);
    // Permissions are narrowed before the first byte of mail is written, not after.
    if (!file.open(QIODevice::WriteOnly)
        || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        qCritical().noquote() << "Failed to create SMTP backup file: " + path;
        return;
    }
    ArgList list;
    for (const MailMessageQueueEntry& entry : queue.entries()) {
        list.appendArgList(encodeMessage(entry.message()));
    }
    qInfo().noquote() << QStringLiteral("Backupping ") + QString::number(queue.size())
            + QStringLiteral(" messages for session: ") + sessionName;
    const QByteArray bytes = list.data();
    // Order matters: flush() hands Qt's buffer to the system, fsync() brings it to the disk, and
    // commit() then renames the file over the old one. When an earlier step fails, commit() is not
    // reached and QSaveFile drops its temporary file.
    if (file.write(bytes) != bytes.size() || !file.flush() || ::fsync(file.handle()) != 0
        || !file.commit()) {
        qCritical().noquote() << "Failed to write SMTP backup file: " + path
                + QStringLiteral(", any previous backup is kept: ") + file.errorString();
    }
}

MailMessageQueue MailMessageQueueBackupper::restore(const QString& sessionName)
{
    if (sessionName.isEmpty()) {
        return MailMessageQueue();
    }
    const QString path = backupFilePath(sessionName);
    QFile file(path);
    if (!file.exists()) {
        return MailMessageQueue();
    }
    if (!file.open(QIODevice::ReadOnly)) {
        qCritical().noquote() << "Failed to open SMTP backup file: " + path;
        return MailMessageQueue();
    }
    const QByteArray bytes = file.readAll();
    file.close();
    ArgList list;
    QList<MailMessageQueueEntry> entries;
    bool ok = ArgList::fromByteArray(bytes, &list);
    // All or nothing: the first element that fails to decode ends the loop, and the messages
    // decoded before it are not returned either.
    for (qint64 i = 0; ok && i < list.size(); ++i) {
        ArgList element;
        EmailMessage message;
        ok = list.getArgList(i, &element) && decodeMessage(element, &message);
        // A backup may come from a build that checked less, or from another hand.
        if (ok && MailMessageChecker::accepts(message)) {
            // The id was not stored, so it comes back empty. A refused message skips this line but
            // leaves ok true: the rest is restored and the file is still removed.
            entries.append(MailMessageQueueEntry(message, QString()));
        }
    }
    if (!ok) {
        qCritical().noquote() << "Failed to parse serialized SMTP backup: " + path;
        return MailMessageQueue();
    }
    // The file must be gone before its messages are queued; if it stayed, a later client would
    // restore and send them again. So a failed removal gives an empty queue and the messages wait
    // in the file.
    if (!file.remove()) {
        qCritical().noquote() << "Failed to remove SMTP backup: " + path;
        return MailMessageQueue();
    }
    qInfo().noquote() << QStringLiteral("Restored ") + QString::number(entries.size())
            + QStringLiteral(" messages from previous session: ") + sessionName;
    return MailMessageQueue(entries);
}

} // namespace email_kit_impl
