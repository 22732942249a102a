#pragma once

#include "engine/src/TextMessageEngine.h"

class Engine;
class EngineEvent;
class Storage;
class TextMessageDao;

namespace engine_impl {

/// The text messages over the storage's text message table. Reaches the attachment, local data
/// item, room and membership engines through the facade, so that their checks and events apply.
/// Holds no state of its own: every operation reads the storage again. Main thread only.
class TextMessageEngineImpl : public TextMessageEngine
{
    Q_OBJECT

public:
    TextMessageEngineImpl(Storage* storage, Engine* engine);

    qint64 nextTextMessageId() override;
    qint64 createTextMessage(qint64 userId, qint64 roomId, qint64 parentTextMessageId,
        const TextMessageType& textMessageType, const TextMarkupType& textMarkupType,
        const QString& text, const TextMessageProperties& properties,
        bool* isStored = nullptr) override;
    void createTextMessage(const TextMessage& textMessage) override;
    void updateTextMessage(const TextMessage& textMessage) override;
    void createOrUpdateTextMessages(const TextMessageSet& textMessages) override;
    void deleteTextMessageByTextMessageId(qint64 textMessageId) override;
    void deleteTextMessagesByUserId(qint64 userId) override;
    void deleteTextMessagesByRoomId(qint64 roomId) override;
    void deleteTextMessagesByRoomIdAndTextMessageIdRange(
        qint64 roomId, const EntityIdRange& textMessageIdRange) override;
    TextMessage findTextMessageByTextMessageId(qint64 textMessageId) const override;
    TextMessage findPreviousTextMessageInRoom(qint64 textMessageId) const override;
    TextMessage lastTextMessageByRoomId(qint64 roomId) const override;
    TextMessage lastTextMessageByUserIdAndRoomId(qint64 userId, qint64 roomId) const override;
    TextMessage lastTopLevelTextMessageInRoom(qint64 roomId) const override;
    TextMessage lastTextMessageInMainThreadByUserIdAndRoomId(
        qint64 userId, qint64 roomId) const override;
    TextMessage lastTextMessageInDiscussionByUserIdAndParentTextMessageId(
        qint64 userId, qint64 parentTextMessageId) const override;
    TextMessageSet textMessagesByTextMessageIdsAndUserId(
        const FlatSet<qint64>& textMessageIds, qint64 userId) const override;
    TextMessageSet textMessagesByRoomIdsAndTextMessageType(
        const FlatSet<qint64>& roomIds, const TextMessageType& textMessageType) const override;
    IssueChart issueChart(const IssueFilter& issueFilter) const override;
    QList<qint64> meetingTextMessageIdsByUserIdSortedByMeetingDateTime(
        qint64 userId) const override;
    EntityIdToLastModifiedMap textMessageIdToLastModifiedMap(qint64 roomId) const override;
    EntityIdToLastModifiedMap textMessageIdToLastModifiedMap(
        qint64 roomId, const EntityIdRange& textMessageIdRange) const override;
    EntityIdToLastModifiedMap textMessageIdToLastModifiedMapFirst(
        qint64 roomId, const EntityIdRange& textMessageIdRange, qint64 limit) const override;
    void textMessageIdToLastModifiedMapInSteps(qint64 roomId,
        const EntityIdRange& textMessageIdRange, qint64 limit, QObject* context,
        std::function<void(EntityIdToLastModifiedMap)> ready,
        std::function<void()> failed) const override;
    DiscussionChart discussionChartByRoomId(qint64 roomId) const override;
    QMap<qint64, qint32> commentCountsByTextMessageIds(
        qint64 roomId, const FlatSet<qint64>& textMessageIds) const override;
    TextMessageSet textMessagesInRoomFromTextMessageId(
        qint64 roomId, qint64 minTextMessageId, int count) const override;
    FlatSet<qint64> discussionTextMessageIdsByTopLevelTextMessageId(
        qint64 textMessageId) const override;
    FlatSet<qint64> discussionUserIdsByTopLevelTextMessageId(qint64 textMessageId) const override;
    QByteArray textMessageSummaryChecksum(qint64 roomId, int pageSize) const override;
    void textMessageSummaryChecksums(const QList<qint64>& roomIds, int pageSize, QObject* context,
        std::function<void(const QHash<qint64, QByteArray>&)> ready,
        std::function<void()> failed) const override;
    void textMessagePages(qint64 roomId, int pageSize, QObject* context,
        std::function<void(const EntityPageList&, qint64)> ready,
        std::function<void()> failed) const override;
    TextMessageSet latestTextMessagesInRoom(
        qint64 roomId, qint64 lowerTextMessageIdBound, int count) const override;
    TextMessageSet previousTextMessagesInRoom(
        qint64 roomId, qint64 parentTextMessageId, qint64 textMessageId, int count) const override;
    TextMessageSet nextTextMessagesInRoom(
        qint64 roomId, qint64 parentTextMessageId, qint64 textMessageId, int count) const override;
    void setTextMessageReadTimestamps(
        qint64 userId, const QMap<qint64, qint64>& readTimestamps) override;
    UnreadTextMessagesSummary unreadTextMessagesSummaryByUserId(qint64 userId) const override;
    void markAsReadTextMessagesByTextMessageIds(
        const FlatSet<qint64>& textMessageIds, qint64 userId) override;
    void markAsReadAllUnreadTextMessagesInRoom(qint64 roomId, qint64 userId) override;
    FlatSet<qint64> userIdsWhoCreatedTextMessagesInRoom(qint64 roomId) const override;
    qint64 textMessageCount() const override;

signals:
    void engineEvent(const EngineEvent& event);

private:
    bool createAndAnnounce(const TextMessage& textMessage);
    /// Stores a message that is not stored yet, exactly as given, after checking its id, author,
    /// room and parent; false (with the critical line logged) when a check fails.
    bool doCreateTextMessage(const TextMessage& textMessage);
    /// Stores a change of a stored message; on success `oldTextMessage` receives the message as it
    /// was stored. A change of author, room or parent is a deletion followed by a creation, done
    /// only once the new author, room and parent have passed their checks.
    bool doUpdateTextMessage(const TextMessage& textMessage, TextMessage* oldTextMessage);
    TextMessageDao* textMessageDao() const;
    /// The checks of author, room and parent that a message must pass to be stored.
    bool checkUserRoomAndParent(const TextMessage& textMessage) const;
    /// Deletion followed by creation under new keys; nothing is deleted unless the new keys pass.
    bool replaceTextMessage(const TextMessage& textMessage);
    /// The comments below the message, every one after its own comments (depth first, ascending
    /// ids), found without recursion so that no chain of parents can exhaust the stack.
    QList<qint64> commentIdsInDeletionOrder(const TextMessage& textMessage) const;
    /// The single deletion of a stored message: its comments, its attachments, its row.
    void deleteStoredTextMessage(const TextMessage& textMessage);
    /// Deletes one message's attachments and row and announces it; its comments are gone before.
    void deleteTextMessageWithItsAttachments(const TextMessage& textMessage);
    /// The single deletion over ids read once; ids that an earlier deletion of the run took with
    /// their top-level message are skipped silently.
    void deleteTextMessagesByTextMessageIds(const QList<qint64>& textMessageIds);

    Storage* m_storage;
    Engine* m_engine;
};

} // namespace engine_impl
