/*
 * Turns bytes from a device into SmtpLine values. Each readyRead signal drains the complete lines
 * at hand, parseLine() takes them apart, and valid ones go out through ready() while others are
 * dropped silently. Once a line exceeds the limit, m_isStopped ends all reading.
 */
#include "email_kit/src/impl/SmtpLineReader.h"

#include <QIODevice>
#include <QPointer>

namespace email_kit_impl {

SmtpLineReader::SmtpLineReader(QIODevice* device, QObject* parent)
    : QObject(parent)
    , m_device(device)
{
    connect(device, &QIODevice::readyRead, this, &SmtpLineReader::onReadyRead);
}

// "250-SIZE 1000" gives code 250, keyword "SIZE", text "1000" and isLast false; "250 OK" gives
// isLast true.
SmtpLine SmtpLineReader::parseLine(const QByteArray& line)
{
    if (line.size() <= 2) {
        return SmtpLine();
    }
    bool ok = false;
    const int code = QString::fromUtf8(line.left(3)).toInt(&ok, 10);
    if (!ok || code < 200 || code > 599) {
        return SmtpLine();
    }
    if (line.size() == 3) {
        return SmtpLine(true, code, QString(), QString());
    }
    const char separator = line.at(3);
    qsizetype end = 4;
    while (end < line.size()) {
        const char c = line.at(end);
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f') {
            break;
        }
        ++end;
    }
    const QString keyword = QString::fromLatin1(line.mid(4, end - 4));
    const QString text = end < line.size() ? QString::fromLatin1(line.mid(end + 1)) : QString();
    if (separator == ' ') {
        return SmtpLine(true, code, keyword, text);
    }
    // A '-' means more lines of the reply follow; without a keyword such a line is ignored.
    if (separator == '-' && !keyword.isEmpty()) {
        return SmtpLine(false, code, keyword, text);
    }
    return SmtpLine();
}

void SmtpLineReader::onReadyRead()
{
    // A receiver may destroy the device (and this reader with it) while a line is delivered.
    QPointer<SmtpLineReader> self(this);
    // self is tested first because m_isStopped belongs to an object that may be gone.
    while (self && !m_isStopped) {
        if (!m_device->canReadLine()) {
            // No line feed yet: up to 4096 bytes may still become a line, so wait for more.
            if (m_device->bytesAvailable() > MaxLineLength) {
                m_isStopped = true;
                emit overlongLine();
            }
            return;
        }
        QByteArray line = m_device->readLine(MaxLineLength + 1);
        // A line cut off at the limit has no line feed; reading on would take its remainder for a
        // reply.
        if (!line.endsWith('\n')) {
            m_isStopped = true;
            emit overlongLine();
            return;
        }
        line.chop(2);
        const SmtpLine parsed = parseLine(line);
        if (parsed.isValid()) {
            emit ready(parsed);
        }
    }
}

} // namespace email_kit_impl
