/*
 * Gives a session its random id and first access time at construction, renews that time on touch,
 * and signals its own destruction.
 */
#include "http_server_core/src/HttpSession.h"

#include <QDateTime>
#include <QRandomGenerator>

HttpSession::HttpSession(QObject* parent)
    : QObject(parent)
    , m_sessionId(generateRandomSessionId())
    , m_lastAccessTime(QDateTime::currentMSecsSinceEpoch())
{ }

// Slots called directly can still read the id here, but a derived class's part is already
// destroyed.
HttpSession::~HttpSession() { emit isAboutToBeDestroyed(this); }

void HttpSession::touch() { m_lastAccessTime = QDateTime::currentMSecsSinceEpoch(); }

QByteArray HttpSession::generateRandomSessionId()
{
    QByteArray bytes(20, Qt::Uninitialized);
    QRandomGenerator* generator = QRandomGenerator::system();
    for (char& byte : bytes)
        byte = static_cast<char>(generator->generate() & 0xff);
    return bytes.toHex();
}
