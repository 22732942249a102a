#pragma once

#include "network_message_processor/registration/src/impl/EmailAddressVerificationData.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QtGlobal>

#include <functional>

class GreenTimer;
class OrlimoServer;
class TcpConnection;

namespace network_message_processor_impl {

/// The server's issued e-mail verification codes, in memory only (a restart forgets them), with
/// the limits on the mails that carry them. No two records share a user name or an address; a
/// record lives 300,000 ms or until a newer one for its user name or address replaces it.
/// Main thread only.
class EmailAddressVerificationDataPool : public QObject
{
    Q_OBJECT

public:
    /// Milliseconds a code stays valid; a record exactly this old still counts.
    static constexpr qint64 MaxAgeInMillis = 300000;
    /// At most one mail per address within this many milliseconds.
    static constexpr qint64 MailIntervalPerAddressInMillis = 60000;
    /// Mails that one connection may ask for in its lifetime.
    static constexpr int MaxMailsPerConnection = 5;

    /// The server's pool, made on the first call as a direct child of the server.
    static EmailAddressVerificationDataPool* instance(OrlimoServer* server);

    explicit EmailAddressVerificationDataPool(QObject* parent);
    ~EmailAddressVerificationDataPool() override;

    /// Issues a new code for the pair, replacing every record of that user name or address.
    EmailAddressVerificationData insert(const QString& userName, const QString& emailAddress);
    /// The live record of that user name, else the null record.
    EmailAddressVerificationData findByUserName(const QString& userName) const;
    /// The live record of that address, else the null record.
    EmailAddressVerificationData findByEmailAddress(const QString& emailAddress) const;

    /// Counts a mail to the address asked for on the connection (null for a web-API request)
    /// and answers true, or answers false and counts nothing when the address had a mail within
    /// the last minute or the connection has used up its mails.
    bool admitMail(const QString& emailAddress, TcpConnection* connection);

    /// The clock of the records and limits; tests move it.
    void setCurrentTimeFunction(const std::function<qint64()>& currentTimeFunction);

public slots:
    /// Drops the expired records and the mail times older than a minute.
    void service();

private:
    QList<EmailAddressVerificationData> m_records;
    // By the lower-cased address, so that letter case does not open a second mailbox's limit.
    QHash<QString, qint64> m_lastMailUtcInMillisByAddress;
    QHash<QByteArray, int> m_mailCountByConnectionId;
    GreenTimer* m_sweepTimer;
    std::function<qint64()> m_currentTimeFunction;
};

} // namespace network_message_processor_impl
