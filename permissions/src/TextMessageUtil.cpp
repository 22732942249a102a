/*
 * Converts mentions in message texts between the typed and the stored form, flattens marked-up
 * messages to plain text and proposes a time for a room's next meeting. Both converters walk the
 * matches with a cursor and pass the text between mentions through a helper that doubles or halves
 * each "@". Since literal signs are doubled in stored text, an odd run of them before "user#"
 * reveals a mention. Users, messages and meetings are looked up through the engine.
 */
#include "permissions/src/TextMessageUtil.h"

#include "engine/src/Engine.h"
#include "engine/src/EngineError.h"
#include "engine/src/TextMessageEngine.h"
#include "engine/src/UserEngine.h"
#include "model/text_messages/src/TextMarkupType.h"
#include "model/text_messages/src/TextMessage.h"
#include "model/text_messages/src/TextMessageProperties.h"
#include "model/text_messages/src/TextMessageSet.h"
#include "model/text_messages/src/TextMessageType.h"
#include "model/users_rooms/src/User.h"
#include "serialization/src/FlatSet.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTextDocument>

#include <algorithm>

namespace {

constexpr qint64 kHourMillis = 3600000;
constexpr qint64 kDayMillis = 86400000;
constexpr qint64 kDefaultMeetingDurationMillis = 1800000;

// The capture leaves out the leading "@". Dots and hyphens count only between word characters, so
// "@ann.lee." yields "ann.lee" without the final dot; one inner "@" is accepted, as in
// "@ann@host".
const QRegularExpression& typedUserTagExpression()
{
    static const QRegularExpression expression(
        QStringLiteral("@(\\w+(?:[.-]\\w+)*(?:@\\w+(?:[.-]\\w+)*)?)"));
    return expression;
}

// Captures the whole run of "@" signs, so that the caller can tell from its length whether the
// last one is a mention or part of an escaped pair.
const QRegularExpression& storedUserTagExpression()
{
    static const QRegularExpression expression(QStringLiteral("(@+)user#(\\d+)"));
    return expression;
}

QString doubledAts(QStringView text)
{
    QString result = text.toString();
    result.replace(QLatin1Char('@'), QStringLiteral("@@"));
    return result;
}

// Works on pairs from the left, so an odd sign survives: "@@@" becomes "@@".
QString singledAts(QStringView text)
{
    QString result = text.toString();
    result.replace(QStringLiteral("@@"), QStringLiteral("@"));
    return result;
}

void sortAndRemoveDuplicates(QList<qint64>* ids)
{
    std::sort(ids->begin(), ids->end());
    // std::unique drops neighbouring duplicates only, hence the sort before it.
    ids->erase(std::unique(ids->begin(), ids->end()), ids->end());
}

// Floor division: times before the epoch still fall into the hour or day they lie in.
qint64 floorDiv(qint64 value, qint64 divisor)
{
    qint64 quotient = value / divisor;
    // C++ division rounds toward zero: -1 / 3600000 gives 0 and is lowered to -1, while -3600000
    // divides evenly and stays at -1. This holds for positive divisors, the only ones used here.
    if ((value % divisor != 0) && (value < 0))
        --quotient;
    return quotient;
}

} // namespace

TextMessageUtil::TextMessageUtil(Engine* engine)
    : m_engine(engine)
{ }

QString TextMessageUtil::convertUserTagsToUserIds(const QString& text, QList<qint64>* userIds) const
{
    if (userIds)
        userIds->clear();
    QString result;
    qsizetype cursor = 0;
    QRegularExpressionMatchIterator it = typedUserTagExpression().globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        const User user = m_engine->userEngine()->findUserByUserName(match.captured(1));
        // An unknown name is no mention. The cursor stays where it is, so the "@" and the name are
        // later copied as ordinary text and doubled.
        if (user.isNull())
            continue;
        // The tag's own "@" must not go through doubledAts(). If ann has id 5, the typed "@@ann"
        // becomes "@@" for the literal sign plus "@user#5".
        result += doubledAts(QStringView(text).mid(cursor, match.capturedStart() - cursor));
        result += QStringLiteral("@user#") + QString::number(user.userId());
        if (userIds)
            userIds->append(user.userId());
        cursor = match.capturedEnd();
    }
    result += doubledAts(QStringView(text).mid(cursor));
    if (userIds)
        sortAndRemoveDuplicates(userIds);
    return result;
}

QString TextMessageUtil::convertUserTagsToUserNames(
    const QString& text, QList<qint32>* userNamePositions, QList<qint64>* userIds) const
{
    QString result;
    qsizetype cursor = 0;
    QRegularExpressionMatchIterator it = storedUserTagExpression().globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        // An even run consists of escaped literal signs: "@@user#5" stands for the plain text
        // "@user#5" and is unescaped with the text around it.
        if (match.capturedLength(1) % 2 == 0)
            continue;
        bool ok = false;
        const qint64 userId = match.captured(2).toLongLong(&ok);
        // Digits too large for a qint64 are no id; the cursor stays, so they are kept as text.
        if (!ok)
            continue;
        const User user = m_engine->userEngine()->findUserByUserId(userId);
        // Copies up to the end of the "@" run, so the mention keeps its sign: "@@@user#5" gives
        // "@@" and then the name, a literal "@" followed by "@ann".
        result += singledAts(QStringView(text).mid(cursor, match.capturedEnd(1) - cursor));
        if (user.isNull()) {
            // The id keeps different missing users apart, as in "@unknown5". Neither out-list gets
            // an entry for them.
            result += QStringLiteral("unknown") + match.captured(2);
        } else {
            // Taken before the name is appended, so it points at the first letter of the name,
            // behind the "@".
            if (userNamePositions)
                userNamePositions->append(static_cast<qint32>(result.size()));
            if (userIds)
                userIds->append(userId);
            result += user.userName();
        }
        cursor = match.capturedEnd();
    }
    result += singledAts(QStringView(text).mid(cursor));
    // Sorts the whole list, including ids the caller already had in it, so its entries do not pair
    // up with userNamePositions.
    if (userIds)
        sortAndRemoveDuplicates(userIds);
    return result;
}

QString TextMessageUtil::textMessagePlainText(const TextMessage& textMessage, bool removeEmptyLines,
    bool simplifySpaces, bool singleLine) const
{
    QString text = textMessage.text();
    const TextMarkupType::Value markupType = textMessage.textMarkupType().value();
    // HTML and Markdown are rendered by QTextDocument; text of another markup type goes on
    // unchanged. Mentions are not resolved in this method.
    if (markupType == TextMarkupType::TextHtml) {
        QTextDocument document;
        document.setHtml(text);
        text = document.toPlainText();
    } else if (markupType == TextMarkupType::TextMarkdown) {
        QTextDocument document;
        document.setMarkdown(text, QTextDocument::MarkdownDialectGitHub);
        text = document.toPlainText();
    }
    // Has to run while line breaks still exist. The match must end at a line start, so "a", an
    // empty line and "  b" become "a" and "  b" with the indentation kept.
    if (removeEmptyLines) {
        static const QRegularExpression emptyLines(
            QStringLiteral("^\\s*^"), QRegularExpression::MultilineOption);
        text.remove(emptyLines);
    }
    // Done before the blanks are simplified: "\r\n" leaves two of them, which merge into one if
    // simplifySpaces is set as well.
    if (singleLine) {
        text.replace(QLatin1Char('\r'), QLatin1Char(' '));
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    }
    if (simplifySpaces) {
        static const QRegularExpression lineEdges(
            QStringLiteral("^\\s+|\\s+$"), QRegularExpression::MultilineOption);
        static const QRegularExpression blankRuns(QStringLiteral("[ \\t]+"));
        text.remove(lineEdges);
        text.replace(blankRuns, QStringLiteral(" "));
    }
    return text;
}

QString TextMessageUtil::textMessagePlainText(
    qint64 textMessageId, bool removeEmptyLines, bool simplifySpaces, bool singleLine) const
{
    const TextMessage textMessage
        = m_engine->textMessageEngine()->findTextMessageByTextMessageId(textMessageId);
    if (textMessage.isNull()) {
        qCritical() << EngineError::msgTextMessageNotFoundByTextMessageId(textMessageId);
        return QString();
    }
    return textMessagePlainText(textMessage, removeEmptyLines, simplifySpaces, singleLine);
}

DateTimeDuration TextMessageUtil::guessNextMeetingDateTimeDurationByRoomId(qint64 roomId) const
{
    return guessNextMeetingDateTimeDurationByRoomId(roomId, QDateTime::currentMSecsSinceEpoch());
}

DateTimeDuration TextMessageUtil::guessNextMeetingDateTimeDurationByRoomId(
    qint64 roomId, qint64 nowUtcMillis) const
{
    const TextMessageSet meetings
        = m_engine->textMessageEngine()->textMessagesByRoomIdsAndTextMessageType(
            FlatSet<qint64> { roomId }, TextMessageType::Meeting);
    DateTimeDuration lastMeeting;
    // Takes the last element as the latest meeting, so the proposal depends on the order of the
    // returned set. The check keeps the index from becoming -1.
    if (!meetings.isEmpty())
        lastMeeting = meetings.at(meetings.size() - 1).properties().dateTimeDuration();
    // Proposes the next full hour for half an hour: at 10:20 that is 11:00, and at exactly 10:00
    // it is 11:00 too.
    if (lastMeeting.isNull()) {
        return DateTimeDuration(
            (floorDiv(nowUtcMillis, kHourMillis) + 1) * kHourMillis, kDefaultMeetingDurationMillis);
    }
    const qint64 start = lastMeeting.dateTimeUtcMillis();
    const qint64 lastDay = floorDiv(start, kDayMillis);
    const qint64 today = floorDiv(nowUtcMillis, kDayMillis);
    // Keeps the last meeting's time of day, counted in UTC days. With today as day 100, a last
    // meeting on day 100 gives day 101, and one on day 90 gives day 100.
    const qint64 day = lastDay >= today ? lastDay + 1 : today;
    // The bracket is the time since midnight UTC; floorDiv() keeps it from being negative for
    // dates before the epoch.
    return DateTimeDuration(
        day * kDayMillis + (start - lastDay * kDayMillis), lastMeeting.durationMillis());
}
