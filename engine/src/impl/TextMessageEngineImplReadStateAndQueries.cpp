/*
 * Answers queries about stored text messages and records when users read them. Many queries go
 * straight to the storage; others combine several reads, or ask a sibling engine for the user's
 * rooms. Read times take two ways: setTextMessageReadTimestamps checks each message, writes it
 * back whole and emits an updated event, while the markAsRead methods have the storage write the
 * times, pass the ids to the local data item engine for the server and emit a marked-as-read
 * event. Nothing is kept between calls, so two queries in a row may see different data.
 */
#include "engine/src/impl/TextMessageEngineImpl.h"

#include "engine/src/Engine.h"
#include "engine/src/EngineError.h"
#include "engine/src/LocalDataItemEngine.h"
#include "engine/src/RoomEngine.h"
#include "engine/src/TextMessagesMarkedAsReadEngineEvent.h"
#include "engine/src/TextMessagesUpdatedEngineEvent.h"
#include "engine/src/UserToRoomRelationEngine.h"
#include "model/text_messages/src/DiscussionChart.h"
#include "model/text_messages/src/IssueChart.h"
#include "model/text_messages/src/IssueFilter.h"
#include "model/text_messages/src/TextMessage.h"
#include "model/text_messages/src/TextMessageSet.h"
#include "model/text_messages/src/TextMessageType.h"
#include "model/text_messages/src/UnreadTextMessagesSummary.h"
#include "model/users_rooms/src/EntityIdRange.h"
#include "model/users_rooms/src/EntityIdToLastModifiedMap.h"
#include "model/users_rooms/src/RoomSet.h"
#include "serialization/src/FlatSet.h"
#include "storage/src/Storage.h"
#include "storage/src/TextMessageDao.h"

#include <QDateTime>
#include <QMap>
#include <QtDebug>

#include <algorithm>

namespace engine_impl {

TextMessage TextMessageEngineImpl::findTextMessageByTextMessageId(qint64 textMessageId) const
{
    return textMessageDao()->findTextMessageByTextMessageId(textMessageId);
}

TextMessage TextMessageEngineImpl::findPreviousTextMessageInRoom(qint64 textMessageId) const
{
    const TextMessage textMessage = textMessageDao()->findTextMessageByTextMessageId(textMessageId);
    if (textMessage.isNull()) {
        return TextMessage();
    }
    // Reads the id map of the whole room to find one neighbour, so the cost grows with the room.
    const EntityIdToLastModifiedMap map = textMessageIdToLastModifiedMap(textMessage.roomId());
    const auto it = map.constFind(textMessageId);
    // The first id has nothing before it, and std::prev on cbegin would be undefined: with ids 3,
    // 5 and 9, 5 leads to 3, and 3 gives a null message.
    if (it == map.cend() || it == map.cbegin()) {
        return TextMessage();
    }
    return textMessageDao()->findTextMessageByTextMessageId(std::prev(it).key());
}

TextMessage TextMessageEngineImpl::lastTextMessageByRoomId(qint64 roomId) const
{
    // Asks for one message at most; a room without messages gives an empty set, which has no
    // element 0 to read.
    const TextMessageSet latest = textMessageDao()->selectLatestTextMessagesInRoom(roomId, 0, 1);
    return latest.isEmpty() ? TextMessage() : latest.at(0);
}

TextMessage TextMessageEngineImpl::lastTextMessageByUserIdAndRoomId(
    qint64 userId, qint64 roomId) const
{
    return textMessageDao()->lastTextMessageByUserIdAndRoomId(userId, roomId);
}

TextMessage TextMessageEngineImpl::lastTopLevelTextMessageInRoom(qint64 roomId) const
{
    return textMessageDao()->lastTopLevelTextMessageInRoom(roomId);
}

TextMessage TextMessageEngineImpl::lastTextMessageInMainThreadByUserIdAndRoomId(
    qint64 userId, qint64 roomId) const
{
    const QList<qint64> ids
        = textMessageDao()->selectTextMessageIdsByUserIdAndRoomId(userId, roomId).list();
    // Goes backwards and loads one message at a time, stopping at the first that is no comment:
    // with ids 4, 6 and 8, where 8 is a comment, 8 is passed over and 6 returned.
    for (auto it = ids.crbegin(); it != ids.crend(); ++it) {
        const TextMessage textMessage = findTextMessageByTextMessageId(*it);
        if (!textMessage.isNull() && !textMessage.isComment()) {
            return textMessage;
        }
    }
    return TextMessage();
}

TextMessage TextMessageEngineImpl::lastTextMessageInDiscussionByUserIdAndParentTextMessageId(
    qint64 userId, qint64 parentTextMessageId) const
{
    // For an unknown id, or that of a comment, this logs a critical line and gives an empty set,
    // so only the id itself is looked at below.
    FlatSet<qint64> ids = discussionTextMessageIdsByTopLevelTextMessageId(parentTextMessageId);
    // The top-level message belongs to the discussion, so a user who opened it and wrote no
    // comment still gets a result.
    ids.insert(parentTextMessageId);
    const QList<qint64>& list = ids.list();
    for (auto it = list.crbegin(); it != list.crend(); ++it) {
        const TextMessage textMessage = findTextMessageByTextMessageId(*it);
        if (!textMessage.isNull() && textMessage.userId() == userId) {
            return textMessage;
        }
    }
    return TextMessage();
}

TextMessageSet TextMessageEngineImpl::textMessagesByTextMessageIdsAndUserId(
    const FlatSet<qint64>& textMessageIds, qint64 userId) const
{
    const TextMessageSet textMessages
        = textMessageDao()->selectTextMessagesByTextMessageIds(textMessageIds);
    const FlatSet<qint64> roomIds = m_engine->userToRoomRelationEngine()->roomIdsByUserId(userId);
    QList<TextMessage> visible;
    visible.reserve(textMessages.size());
    for (const TextMessage& textMessage : textMessages) {
        // Messages in rooms the user is not related to are left out without a log line: three
        // stored messages with one in such a room give two.
        if (roomIds.contains(textMessage.roomId())) {
            visible.append(textMessage);
        }
    }
    return TextMessageSet(visible);
}

TextMessageSet TextMessageEngineImpl::textMessagesByRoomIdsAndTextMessageType(
    const FlatSet<qint64>& roomIds, const TextMessageType& textMessageType) const
{
    return textMessageDao()->selectTextMessagesByRoomIdsAndTextMessageType(
        roomIds, textMessageType);
}

IssueChart TextMessageEngineImpl::issueChart(const IssueFilter& issueFilter) const
{
    return textMessageDao()->issueChart(issueFilter);
}

QList<qint64> TextMessageEngineImpl::meetingTextMessageIdsByUserIdSortedByMeetingDateTime(
    qint64 userId) const
{
    const FlatSet<qint64> roomIds = m_engine->roomEngine()->roomsByUserId(userId).roomIds();
    const TextMessageSet meetings = textMessageDao()->selectTextMessagesByRoomIdsAndTextMessageType(
        roomIds, TextMessageType::Meeting);
    QList<TextMessage> sorted = meetings.list();
    // A meeting without a date counts as 0 and so comes before those dated later: starts of 500,
    // none and 200 are ordered none, 200, 500.
    const auto start = [](const TextMessage& textMessage) {
        const DateTimeDuration& dateTimeDuration = textMessage.properties().dateTimeDuration();
        return dateTimeDuration.isNull() ? 0 : dateTimeDuration.dateTimeUtcMillis();
    };
    // std::sort is not stable, so the order of meetings with the same start is not fixed and a
    // caller must not rely on it.
    std::sort(sorted.begin(), sorted.end(),
        [&start](const TextMessage& a, const TextMessage& b) { return start(a) < start(b); });
    QList<qint64> ids;
    ids.reserve(sorted.size());
    for (const TextMessage& textMessage : sorted) {
        ids.append(textMessage.textMessageId());
    }
    return ids;
}

EntityIdToLastModifiedMap TextMessageEngineImpl::textMessageIdToLastModifiedMap(qint64 roomId) const
{
    return textMessageDao()->textMessageIdToLastModifiedMap(roomId);
}

EntityIdToLastModifiedMap TextMessageEngineImpl::textMessageIdToLastModifiedMap(
    qint64 roomId, const EntityIdRange& textMessageIdRange) const
{
    return textMessageDao()->textMessageIdToLastModifiedMap(roomId, textMessageIdRange);
}

EntityIdToLastModifiedMap TextMessageEngineImpl::textMessageIdToLastModifiedMapFirst(
    qint64 roomId, const EntityIdRange& textMessageIdRange, qint64 limit) const
{
    return textMessageDao()->textMessageIdToLastModifiedMapFirst(roomId, textMessageIdRange, limit);
}

void TextMessageEngineImpl::textMessageIdToLastModifiedMapInSteps(qint64 roomId,
    const EntityIdRange& textMessageIdRange, qint64 limit, QObject* context,
    std::function<void(EntityIdToLastModifiedMap)> ready, std::function<void()> failed) const
{
    // The callbacks are moved on, so ready and failed must not be used here after this call.
    textMessageDao()->textMessageIdToLastModifiedMapInSteps(
        roomId, textMessageIdRange, limit, context, std::move(ready), std::move(failed));
}

DiscussionChart TextMessageEngineImpl::discussionChartByRoomId(qint64 roomId) const
{
    return textMessageDao()->discussionChartByRoomId(roomId);
}

QMap<qint64, qint32> TextMessageEngineImpl::commentCountsByTextMessageIds(
    qint64 roomId, const FlatSet<qint64>& textMessageIds) const
{
    const QMap<qint64, qint32> stored
        = textMessageDao()->commentCountsByRoomIdAndParentTextMessageIds(roomId, textMessageIds);
    QMap<qint64, qint32> counts;
    for (const qint64 textMessageId : textMessageIds) {
        // Each id asked for gets an entry, with 0 where the storage has none: ids 3, 5 and 8 with
        // a stored count of 2 for 5 give 0, 2 and 0. The constEnd() hint makes inserting ascending
        // ids cheap; a wrong hint would cost only time.
        counts.insert(counts.constEnd(), textMessageId, stored.value(textMessageId, 0));
    }
    return counts;
}

TextMessageSet TextMessageEngineImpl::textMessagesInRoomFromTextMessageId(
    qint64 roomId, qint64 minTextMessageId, int count) const
{
    return textMessageDao()->selectTextMessagesInRoomFromTextMessageId(
        roomId, minTextMessageId, count);
}

FlatSet<qint64> TextMessageEngineImpl::discussionTextMessageIdsByTopLevelTextMessageId(
    qint64 textMessageId) const
{
    // The message is loaded first because the parent index needs its room. An empty result may
    // mean an unknown id, a comment's id or a message without comments; the first two also leave a
    // critical line.
    const TextMessage textMessage = findTextMessageByTextMessageId(textMessageId);
    if (textMessage.isNull()) {
        qCritical() << EngineError::msgTextMessageNotFoundByTextMessageId(textMessageId);
        return {};
    }
    if (textMessage.isComment()) {
        qCritical() << EngineError::msgTopLevelTextMessageExpectedByTextMessageId(textMessageId);
        return {};
    }
    return textMessageDao()->selectTextMessageIdsByRoomIdAndParentTextMessageId(
        textMessage.roomId(), textMessageId);
}

FlatSet<qint64> TextMessageEngineImpl::discussionUserIdsByTopLevelTextMessageId(
    qint64 textMessageId) const
{
    FlatSet<qint64> userIds;
    // Only the authors of comments are gathered, so the author of the top-level message is missing
    // unless they commented as well.
    for (const qint64 commentId : discussionTextMessageIdsByTopLevelTextMessageId(textMessageId)) {
        const TextMessage comment = findTextMessageByTextMessageId(commentId);
        if (comment.isNull()) {
            qCritical() << EngineError::msgTextMessageNotFoundByTextMessageId(commentId);
            continue;
        }
        userIds.insert(comment.userId());
    }
    return userIds;
}

QByteArray TextMessageEngineImpl::textMessageSummaryChecksum(qint64 roomId, int pageSize) const
{
    return textMessageDao()->textMessageSummaryChecksum(roomId, pageSize);
}

void TextMessageEngineImpl::textMessageSummaryChecksums(const QList<qint64>& roomIds, int pageSize,
    QObject* context, std::function<void(const QHash<qint64, QByteArray>&)> ready,
    std::function<void()> failed) const
{
    textMessageDao()->textMessageSummaryChecksums(
        roomIds, pageSize, context, std::move(ready), std::move(failed));
}

void TextMessageEngineImpl::textMessagePages(qint64 roomId, int pageSize, QObject* context,
    std::function<void(const EntityPageList&, qint64)> ready, std::function<void()> failed) const
{
    textMessageDao()->textMessagePages(
        roomId, pageSize, context, std::move(ready), std::move(failed));
}

TextMessageSet TextMessageEngineImpl::latestTextMessagesInRoom(
    qint64 roomId, qint64 lowerTextMessageIdBound, int count) const
{
    return textMessageDao()->selectLatestTextMessagesInRoom(roomId, lowerTextMessageIdBound, count);
}

TextMessageSet TextMessageEngineImpl::previousTextMessagesInRoom(
    qint64 roomId, qint64 parentTextMessageId, qint64 textMessageId, int count) const
{
    return textMessageDao()->selectPreviousTextMessagesInRoom(
        roomId, parentTextMessageId, textMessageId, count);
}

TextMessageSet TextMessageEngineImpl::nextTextMessagesInRoom(
    qint64 roomId, qint64 parentTextMessageId, qint64 textMessageId, int count) const
{
    return textMessageDao()->selectNextTextMessagesInRoom(
        roomId, parentTextMessageId, textMessageId, count);
}

void TextMessageEngineImpl::setTextMessageReadTimestamps(
    qint64 userId, const QMap<qint64, qint64>& readTimestamps)
{
    const FlatSet<qint64> roomIds = m_engine->userToRoomRelationEngine()->roomIdsByUserId(userId);
    QList<TextMessage> newTextMessages;
    QList<TextMessage> oldTextMessages;
    // A message that is unknown or outside the reader's rooms is logged and skipped; the rest are
    // still written.
    for (auto it = readTimestamps.cbegin(); it != readTimestamps.cend(); ++it) {
        const TextMessage stored = textMessageDao()->findTextMessageByTextMessageId(it.key());
        if (stored.isNull()) {
            qCritical() << EngineError::msgTextMessageNotFoundByTextMessageId(it.key());
            continue;
        }
        if (!roomIds.contains(stored.roomId())) {
            qCritical() << "Cannot set read timestamp because the reader is not related to the "
                           "room in which the text message is located.";
            continue;
        }
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        // Keeps the time between 0 and now: with now at 1000, 1500 becomes 1000, 700 stays and -5
        // becomes 0. A clock that runs ahead thus cannot date a reading in the future.
        const qint64 readUtcMillis = std::max<qint64>(std::min(it.value(), now), 0);
        TextMessage changed = stored;
        changed.properties().textMessageReadTimestamps().insert(userId, readUtcMillis);
        // Reading counts as a modification, so the change also shows in the maps of ids to last
        // modified times.
        changed.setLastModifiedUtcMillis(now);
        textMessageDao()->updateTextMessage(changed);
        // Both lists grow together, so the entries at one index are the same message after and
        // before the change.
        newTextMessages.append(changed);
        oldTextMessages.append(stored);
    }
    if (newTextMessages.isEmpty()) {
        return;
    }
    const TextMessagesUpdatedEngineEvent event(
        TextMessageSet { newTextMessages }, TextMessageSet { oldTextMessages });
    emit engineEvent(event);
}

UnreadTextMessagesSummary TextMessageEngineImpl::unreadTextMessagesSummaryByUserId(
    qint64 userId) const
{
    return textMessageDao()->unreadTextMessagesSummaryByUserId(userId);
}

void TextMessageEngineImpl::markAsReadTextMessagesByTextMessageIds(
    const FlatSet<qint64>& textMessageIds, qint64 userId)
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // The times are stored first, then handed on for the server, then announced, so a listener
    // that asks for the unread summary finds them written. The same now goes to both places, so
    // they agree.
    textMessageDao()->setTextMessageReadTimestampsByTextMessageIds(textMessageIds, userId, now);
    m_engine->localDataItemEngine()->scheduleSendingTextMessagesReadTimestampsToServer(
        textMessageIds, now);
    // Names only the user, not the messages, and goes out for an empty set as well.
    const TextMessagesMarkedAsReadEngineEvent event(userId);
    emit engineEvent(event);
}

void TextMessageEngineImpl::markAsReadAllUnreadTextMessagesInRoom(qint64 roomId, qint64 userId)
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // The storage picks the unread messages and returns their ids, so only those are passed on for
    // the server and not the whole room.
    const FlatSet<qint64> textMessageIds
        = textMessageDao()->setReadTimestampsForUnreadTextMessagesInRoom(roomId, userId, now);
    m_engine->localDataItemEngine()->scheduleSendingTextMessagesReadTimestampsToServer(
        textMessageIds, now);
    // Sent even when nothing was unread, so a listener must cope with an event behind which
    // nothing changed.
    const TextMessagesMarkedAsReadEngineEvent event(userId);
    emit engineEvent(event);
}

FlatSet<qint64> TextMessageEngineImpl::userIdsWhoCreatedTextMessagesInRoom(qint64 roomId) const
{
    return textMessageDao()->selectUserIdsWhoCreatedTextMessagesInRoom(roomId);
}

qint64 TextMessageEngineImpl::textMessageCount() const
{
    return textMessageDao()->textMessageCount();
}

} // namespace engine_impl
