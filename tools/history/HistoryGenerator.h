#pragma once

#include <QString>
#include <QtGlobal>

/// What one run of the history generator makes: users, rooms with their members, and messages
/// spread over years, the largest rooms first.
struct HistoryOptions
{
    QString storageDirPath;
    qint64 users = 10000;
    qint64 rooms = 2000;
    qint64 messages = 10000000;
    // The largest rooms (the first room ids) and the messages each of them gets; every other
    // message goes to one of the remaining rooms at random.
    qint64 largeRooms = 5;
    qint64 largeRoomMessages = 500000;
    qint64 roomMembers = 20;
    qint64 largeRoomMembers = 1000;
    // The first user is a member of this many rooms, the large ones among them.
    qint64 firstUserRooms = 50;
    double years = 5.0;
    double commentShare = 0.1;
    double reactionShare = 0.05;
    double issueShare = 0.002;
    double meetingShare = 0.001;
    // Readers besides the author, at most, stamped on each message.
    qint64 readers = 2;
    QString userNamePrefix = QStringLiteral("load");
    QString userPassword;
    qint64 messagesPerTransaction = 50000;
    qint64 cacheMegabytes = 256;
    quint64 seed = 1;
};

/// Fills a fresh storage directory through the storage's own data-access objects, so that every
/// row is what the server itself writes; one transaction per batch. Returns false, with the
/// reason in `errorText`, when the directory already holds a database or the options do not fit.
bool generateHistory(const HistoryOptions& options, QString* errorText);
