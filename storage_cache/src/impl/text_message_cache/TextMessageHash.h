#pragma once

#include "model/text_messages/src/TextMessage.h"
#include "model/text_messages/src/TextMessageSet.h"
#include "serialization/src/FlatSet.h"
#include "storage_cache/src/impl/ExpiringCache.h"

#include <QtGlobal>

class TextMessageDao;

namespace storage_cache_impl {

/// The most recently used text messages by id, as the storage returned them, in front of the
/// storage's own data-access object. A write never puts its value here: the notices drop the id
/// and the next read loads the stored row. Main thread only.
class TextMessageHash
{
public:
    static constexpr qint64 kSizeLimit = 10240;

    /// The storage's own data-access object, not owned.
    explicit TextMessageHash(TextMessageDao* textMessageDao);
    TextMessageHash(const TextMessageHash&) = delete;
    TextMessageHash& operator=(const TextMessageHash&) = delete;

    /// The null message when the storage has no such message; that result is not cached.
    TextMessage findTextMessageByTextMessageId(qint64 textMessageId);
    /// One storage lookup per id that is not cached; ids that exist nowhere are left out.
    TextMessageSet selectTextMessagesByTextMessageIds(const FlatSet<qint64>& textMessageIds);

    void onTextMessageInserted(const TextMessage& textMessage);
    void onTextMessageDeleted(const TextMessage& textMessage);
    void onTextMessageUpdated(const TextMessage& newTextMessage, const TextMessage& oldTextMessage);
    void clear();

    /// The number of cached messages.
    qint64 size() const { return m_hash.size(); }
    /// Whether the message is cached; leaves the recency order alone.
    bool contains(qint64 textMessageId) const { return m_hash.contains(textMessageId); }

private:
    TextMessageDao* const m_textMessageDao;
    ExpiringCache<TextMessage> m_hash;
};

} // namespace storage_cache_impl
