#include "storage_cache/src/impl/text_message_cache/TextMessageCache.h"

#include "foundation/prime/src/TimeRange.h"
#include "foundation/prime/src/ToStringHelper.h"
#include "model/text_messages/src/DiscussionChart.h"
#include "model/text_messages/src/IssueChart.h"
#include "model/text_messages/src/IssueFilter.h"
#include "model/text_messages/src/TextMessage.h"
#include "model/text_messages/src/TextMessageSet.h"
#include "model/text_messages/src/TextMessageType.h"
#include "model/text_messages/src/UnreadTextMessagesSummary.h"
#include "model/users_rooms/src/EntityIdRange.h"
#include "model/users_rooms/src/EntityIdToLastModifiedMap.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace storage_cache_impl {

TextMessageCache::TextMessageCache(
    TextMessageDao* textMessageDao, StorageCache* storageCache, const StorageCacheBounds& bounds)
    : m_textMessageDao(textMessageDao)
    , m_textMessageHash(textMessageDao)
    , m_textMessageIdToLastModifiedCache(textMessageDao)
    , m_unreadTextMessagesSummaryCache(textMessageDao, storageCache)
    , m_textMessageSummaryChecksumCache(this)
    , m_userIdsByRoomIdCache(textMessageDao)
    , m_discussionChartCache(textMessageDao)
    , m_issueChartCache(textMessageDao, storageCache)
{
    m_textMessageIdToLastModifiedCache.setBound(bounds.idToLastModifiedMaps);
    m_textMessageSummaryChecksumCache.setBound(bounds.summaryChecksums);
    m_userIdsByRoomIdCache.setBound(bounds.roomAuthors);
    m_discussionChartCache.setBound(bounds.discussionCharts);
    m_issueChartCache.setBound(bounds.issueCharts);
}

TextMessageCache::~TextMessageCache() = default;

template <typename Visit> void TextMessageCache::forEachMemberInNoticeOrder(Visit&& visit)
{
    visit(m_textMessageHash);
    visit(m_unreadTextMessagesSummaryCache);
    visit(m_textMessageIdToLastModifiedCache);
    visit(m_textMessageSummaryChecksumCache);
    visit(m_userIdsByRoomIdCache);
    visit(m_discussionChartCache);
    visit(m_issueChartCache);
}

qint64 TextMessageCache::nextTextMessageId() { return m_textMessageDao->nextTextMessageId(); }

void TextMessageCache::insertTextMessage(const TextMessage& textMessage)
{
    const qint64 textMessageId = textMessage.textMessageId();
    // Asked of the storage itself, so that the check neither relies on a cached copy nor
    // caches one.
    if (!m_textMessageDao->findTextMessageByTextMessageId(textMessageId).isNull()) {
        qCritical() << "TextMessage already exists in database.";
        return;
    }
    m_textMessageDao->insertTextMessage(textMessage);
    if (m_textMessageDao->findTextMessageByTextMessageId(textMessageId).isNull()) {
        qCritical() << "Could not insert TextMessage into database";
        return;
    }
    forEachMemberInNoticeOrder([&](auto& member) { member.onTextMessageInserted(textMessage); });
}

void TextMessageCache::updateTextMessage(const TextMessage& textMessage)
{
    const qint64 textMessageId = textMessage.textMessageId();
    const TextMessage oldTextMessage
        = m_textMessageDao->findTextMessageByTextMessageId(textMessageId);
    if (oldTextMessage.isNull()) {
        qCritical() << "TextMessage not found in database.";
        return;
    }
    m_textMessageDao->updateTextMessage(textMessage);
    const TextMessage storedTextMessage
        = m_textMessageDao->findTextMessageByTextMessageId(textMessageId);
    if (storedTextMessage != textMessage) {
        qCritical() << "Could not update TextMessage in database.";
        // The row has changed all the same, so the members learn what the storage now holds;
        // left untold, they would keep answering with the old message.
        if (storedTextMessage.isNull()) {
            forEachMemberInNoticeOrder(
                [&](auto& member) { member.onTextMessageDeleted(oldTextMessage); });
        } else {
            forEachMemberInNoticeOrder([&](auto& member) {
                member.onTextMessageUpdated(storedTextMessage, oldTextMessage);
            });
        }
        return;
    }
    forEachMemberInNoticeOrder(
        [&](auto& member) { member.onTextMessageUpdated(textMessage, oldTextMessage); });
}

void TextMessageCache::deleteTextMessageByTextMessageId(qint64 textMessageId)
{
    // The notices need the whole stored message, not only its id.
    const TextMessage textMessage = findTextMessageByTextMessageId(textMessageId);
    if (textMessage.isNull()) {
        qCritical() << "TextMessage not found in database.";
        return;
    }
    m_textMessageDao->deleteTextMessageByTextMessageId(textMessageId);
    forEachMemberInNoticeOrder([&](auto& member) { member.onTextMessageDeleted(textMessage); });
}

// The bulk deletions do not follow the rows one by one: every member cache starts over and
// fills again on demand. Clearing first leaves nothing stale should the storage raise.

void TextMessageCache::deleteTextMessagesByUserId(qint64 userId)
{
    clear();
    m_textMessageDao->deleteTextMessagesByUserId(userId);
}

void TextMessageCache::deleteTextMessagesByRoomId(qint64 roomId)
{
    clear();
    m_textMessageDao->deleteTextMessagesByRoomId(roomId);
}

void TextMessageCache::deleteTextMessagesByRoomIdAndTextMessageIdRange(
    qint64 roomId, const EntityIdRange& textMessageIdRange)
{
    clear();
    m_textMessageDao->deleteTextMessagesByRoomIdAndTextMessageIdRange(roomId, textMessageIdRange);
}

TextMessage TextMessageCache::findTextMessageByTextMessageId(qint64 textMessageId)
{
    return m_textMessageHash.findTextMessageByTextMessageId(textMessageId);
}

TextMessage TextMessageCache::lastTextMessageByUserIdAndRoomId(qint64 userId, qint64 roomId)
{
    return m_textMessageDao->lastTextMessageByUserIdAndRoomId(userId, roomId);
}

TextMessage TextMessageCache::lastTopLevelTextMessageInRoom(qint64 roomId)
{
    return m_textMessageDao->lastTopLevelTextMessageInRoom(roomId);
}

TextMessageSet TextMessageCache::selectTextMessagesByRoomIdsAndTextMessageType(
    const FlatSet<qint64>& roomIds, const TextMessageType& textMessageType)
{
    return m_textMessageDao->selectTextMessagesByRoomIdsAndTextMessageType(
        roomIds, textMessageType);
}

IssueChart TextMessageCache::issueChart(const IssueFilter& issueFilter)
{
    return m_issueChartCache.issueChart(issueFilter);
}

FlatSet<qint64> TextMessageCache::selectAllTextMessageIds()
{
    return m_textMessageDao->selectAllTextMessageIds();
}

FlatSet<qint64> TextMessageCache::selectTextMessageIdsByUserId(qint64 userId)
{
    return m_textMessageDao->selectTextMessageIdsByUserId(userId);
}

FlatSet<qint64> TextMessageCache::selectTextMessageIdsByUserIdAndRoomId(
    qint64 userId, qint64 roomId)
{
    return m_textMessageDao->selectTextMessageIdsByUserIdAndRoomId(userId, roomId);
}

TextMessageSet TextMessageCache::selectTextMessagesByTextMessageIds(
    const FlatSet<qint64>& textMessageIds)
{
    return m_textMessageHash.selectTextMessagesByTextMessageIds(textMessageIds);
}

EntityIdToLastModifiedMap TextMessageCache::textMessageIdToLastModifiedMap(
    qint64 roomId, const EntityIdRange& textMessageIdRange)
{
    // The storage's room index leads to the range alone: the answer costs its own entries, and
    // a narrow question about a large room loads nothing of the rest of it.
    return m_textMessageDao->textMessageIdToLastModifiedMap(roomId, textMessageIdRange);
}

EntityIdToLastModifiedMap TextMessageCache::textMessageIdToLastModifiedMap(qint64 roomId)
{
    return m_textMessageIdToLastModifiedCache.textMessageIdToLastModifiedMap(roomId);
}

EntityIdToLastModifiedMap TextMessageCache::textMessageIdToLastModifiedMapAfter(
    qint64 roomId, qint64 afterId, qint64 limit)
{
    return m_textMessageDao->textMessageIdToLastModifiedMapAfter(roomId, afterId, limit);
}

EntityIdToLastModifiedMap TextMessageCache::textMessageIdToLastModifiedMapFirst(
    qint64 roomId, const EntityIdRange& textMessageIdRange, qint64 limit)
{
    return m_textMessageDao->textMessageIdToLastModifiedMapFirst(roomId, textMessageIdRange, limit);
}

void TextMessageCache::textMessageIdToLastModifiedMapInSteps(qint64 roomId,
    const EntityIdRange& textMessageIdRange, qint64 limit, QObject* context,
    std::function<void(EntityIdToLastModifiedMap)> ready, std::function<void()> failed)
{
    m_textMessageIdToLastModifiedCache.textMessageIdToLastModifiedMapInSteps(
        roomId, textMessageIdRange, limit, context, std::move(ready), std::move(failed));
}

void TextMessageCache::textMessageSummaryChecksums(const QList<qint64>& roomIds,
    int textMessagesPerPage, QObject* context,
    std::function<void(const QHash<qint64, QByteArray>&)> ready, std::function<void()> failed)
{
    m_textMessageSummaryChecksumCache.textMessageSummaryChecksums(roomIds,
        static_cast<qint64>(textMessagesPerPage), context, std::move(ready), std::move(failed));
}

void TextMessageCache::textMessagePages(qint64 roomId, int textMessagesPerPage, QObject* context,
    std::function<void(const EntityPageList&, qint64)> ready, std::function<void()> failed)
{
    m_textMessageSummaryChecksumCache.textMessagePages(roomId,
        static_cast<qint64>(textMessagesPerPage), context, std::move(ready), std::move(failed));
}

QByteArray TextMessageCache::textMessageSummaryChecksum(qint64 roomId, int textMessagesPerPage)
{
    return m_textMessageSummaryChecksumCache.textMessageSummaryChecksum(
        roomId, static_cast<qint64>(textMessagesPerPage));
}

TextMessageSet TextMessageCache::selectLatestTextMessagesInRoom(
    qint64 roomId, qint64 greaterThanTextMessageId, int maxTextMessagesLimit)
{
    return m_textMessageDao->selectLatestTextMessagesInRoom(
        roomId, greaterThanTextMessageId, maxTextMessagesLimit);
}

TextMessageSet TextMessageCache::selectPreviousTextMessagesInRoom(qint64 roomId,
    qint64 parentTextMessageId, qint64 boundaryTextMessageId, int maxTextMessagesLimit)
{
    return m_textMessageDao->selectPreviousTextMessagesInRoom(
        roomId, parentTextMessageId, boundaryTextMessageId, maxTextMessagesLimit);
}

TextMessageSet TextMessageCache::selectNextTextMessagesInRoom(qint64 roomId,
    qint64 parentTextMessageId, qint64 boundaryTextMessageId, int maxTextMessagesLimit)
{
    return m_textMessageDao->selectNextTextMessagesInRoom(
        roomId, parentTextMessageId, boundaryTextMessageId, maxTextMessagesLimit);
}

TextMessageSet TextMessageCache::selectTextMessagesInRoomFromTextMessageId(
    qint64 roomId, qint64 minTextMessageId, int maxTextMessagesLimit)
{
    return m_textMessageDao->selectTextMessagesInRoomFromTextMessageId(
        roomId, minTextMessageId, maxTextMessagesLimit);
}

FlatSet<qint64> TextMessageCache::selectTextMessageIdsByRoomIdAndParentTextMessageId(
    qint64 roomId, qint64 parentTextMessageId)
{
    return m_textMessageDao->selectTextMessageIdsByRoomIdAndParentTextMessageId(
        roomId, parentTextMessageId);
}

QMap<qint64, qint32> TextMessageCache::commentCountsByRoomIdAndParentTextMessageIds(
    qint64 roomId, const FlatSet<qint64>& parentTextMessageIds)
{
    return m_textMessageDao->commentCountsByRoomIdAndParentTextMessageIds(
        roomId, parentTextMessageIds);
}

UnreadTextMessagesSummary TextMessageCache::unreadTextMessagesSummaryByUserId(qint64 userId)
{
    return m_unreadTextMessagesSummaryCache.unreadTextMessagesSummaryByUserId(userId);
}

void TextMessageCache::setTextMessageReadTimestampsByTextMessageIds(
    const FlatSet<qint64>& textMessageIds, qint64 userId, qint64 readUtcMillis)
{
    m_textMessageDao->setTextMessageReadTimestampsByTextMessageIds(
        textMessageIds, userId, readUtcMillis);
    // Read times live in the messages' properties, so every cached copy may be outdated; the
    // last-modified times, and with them the indexes and checksums, stay as they were.
    m_textMessageHash.clear();
    m_unreadTextMessagesSummaryCache.removeAllTextMessageIds(userId, textMessageIds);
}

FlatSet<qint64> TextMessageCache::setReadTimestampsForUnreadTextMessagesInRoom(
    qint64 roomId, qint64 userId, qint64 readUtcMillis)
{
    const FlatSet<qint64> markedTextMessageIds
        = m_textMessageDao->setReadTimestampsForUnreadTextMessagesInRoom(
            roomId, userId, readUtcMillis);
    m_textMessageHash.clear();
    m_unreadTextMessagesSummaryCache.removeTextMessageIdsByUserIdAndRoomId(userId, roomId);
    return markedTextMessageIds;
}

FlatSet<qint64> TextMessageCache::selectUserIdsWhoCreatedTextMessagesInRoom(qint64 roomId)
{
    return m_userIdsByRoomIdCache.userIdsByRoomId(roomId);
}

DiscussionChart TextMessageCache::discussionChartByRoomId(qint64 roomId)
{
    return m_discussionChartCache.discussionChartByRoomId(roomId);
}

qint64 TextMessageCache::textMessageCount() { return m_textMessageDao->textMessageCount(); }

EntityIdRange TextMessageCache::topLevelTextMessageIdRangeByRoomIdAndCreatedTimeRange(
    qint64 roomId, const TimeRange& createdTimeRange)
{
    return m_textMessageDao->topLevelTextMessageIdRangeByRoomIdAndCreatedTimeRange(
        roomId, createdTimeRange);
}

void TextMessageCache::onUserToRoomRelationAddedOrRemoved(qint64 userId)
{
    m_unreadTextMessagesSummaryCache.forgetUser(userId);
}

void TextMessageCache::clear()
{
    // Member order, not notice order.
    m_textMessageHash.clear();
    m_textMessageIdToLastModifiedCache.clear();
    m_unreadTextMessagesSummaryCache.clear();
    m_textMessageSummaryChecksumCache.clear();
    m_userIdsByRoomIdCache.clear();
    m_discussionChartCache.clear();
    m_issueChartCache.clear();
}

QString TextMessageCache::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_textMessageHash.size()"), m_textMessageHash.size());
    helper.append(QStringLiteral("m_textMessageIdToLastModifiedCache.size()"),
        m_textMessageIdToLastModifiedCache.size());
    helper.append(QStringLiteral("m_unreadTextMessagesSummaryCache.size()"),
        static_cast<qint64>(m_unreadTextMessagesSummaryCache.size()));
    helper.append(QStringLiteral("m_textMessageSummaryChecksumCache.size()"),
        m_textMessageSummaryChecksumCache.size());
    helper.append(QStringLiteral("m_userIdsByRoomIdCache.size()"),
        static_cast<qint64>(m_userIdsByRoomIdCache.size()));
    helper.append(QStringLiteral("m_discussionChartCache.size()"),
        static_cast<qint64>(m_discussionChartCache.size()));
    helper.append(
        QStringLiteral("m_issueChartCache.size()"), static_cast<qint64>(m_issueChartCache.size()));
    return helper.toString();
}

QByteArray TextMessageCache::toByteArray() const
{
    ArgList args;
    args.appendByteArray(m_unreadTextMessagesSummaryCache.toByteArray());
    args.appendByteArray(m_discussionChartCache.toByteArray());
    args.appendByteArray(m_textMessageSummaryChecksumCache.toByteArray());
    return args.data();
}

bool TextMessageCache::fromByteArray(const QByteArray& bytes)
{
    // A missing element reads as empty bytes, which each member takes as an empty state, so a
    // short blob shows only in the reader's error below.
    ArgReader reader(bytes);
    if (!m_unreadTextMessagesSummaryCache.fromByteArray(reader.nextByteArray()))
        return false;
    if (!m_discussionChartCache.fromByteArray(reader.nextByteArray()))
        return false;
    if (!m_textMessageSummaryChecksumCache.fromByteArray(reader.nextByteArray()))
        return false;
    if (reader.hasError()) {
        qCritical() << reader.errorText();
        return false;
    }
    return true;
}

} // namespace storage_cache_impl
