#pragma once

#include "model/media_attachments/src/DateTimeDuration.h"

#include <QList>
#include <QString>
#include <QtGlobal>

class Engine;
class TextMessage;

/// Turns message texts between the stored form, where a mention is "@user#" and the user's id and
/// every literal "@" is doubled, and the forms people type and read, where a mention names the
/// user by user name. Reads the engine only; does not own it.
class TextMessageUtil
{
public:
    explicit TextMessageUtil(Engine* engine);

    /// Typed text to stored text. `userIds`, when given, is emptied and receives the ids of the
    /// mentioned users, ascending and without duplicates.
    QString convertUserTagsToUserIds(const QString& text, QList<qint64>* userIds = nullptr) const;
    /// Stored text to display text. The out-lists are appended to, not emptied; positions are
    /// UTF-16 indexes of the user names in the result, in the order of the mentions.
    QString convertUserTagsToUserNames(const QString& text,
        QList<qint32>* userNamePositions = nullptr, QList<qint64>* userIds = nullptr) const;
    QString textMessagePlainText(const TextMessage& textMessage, bool removeEmptyLines,
        bool simplifySpaces, bool singleLine) const;
    /// Empty when the message does not exist.
    QString textMessagePlainText(
        qint64 textMessageId, bool removeEmptyLines, bool simplifySpaces, bool singleLine) const;
    DateTimeDuration guessNextMeetingDateTimeDurationByRoomId(qint64 roomId) const;
    /// The same proposal for a given current time, so that it can be checked at any hour.
    DateTimeDuration guessNextMeetingDateTimeDurationByRoomId(
        qint64 roomId, qint64 nowUtcMillis) const;

private:
    Engine* m_engine;
};
