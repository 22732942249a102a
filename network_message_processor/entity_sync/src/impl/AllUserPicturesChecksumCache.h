#pragma once

#include <QByteArray>
#include <QObject>

class EngineEvent;
class OrlimoServer;

namespace network_message_processor_impl {

/// The picture checksum over all users, kept between requests: computing it walks every user,
/// and it changes only when a user or a user picture comes or goes or a picture changes. One
/// per server, made on first use as the server's child. Main thread only.
class AllUserPicturesChecksumCache : public QObject
{
public:
    static AllUserPicturesChecksumCache* instance(OrlimoServer* server);

    QByteArray checksum();

private:
    explicit AllUserPicturesChecksumCache(OrlimoServer* server);
    void onEngineEvent(const EngineEvent& event);

    OrlimoServer* m_server;
    QByteArray m_checksum;
    bool m_isValid = false;
};

} // namespace network_message_processor_impl
