#include "storage_cache/src/impl/text_message_cache/TextMessageHash.h"

#include "storage/src/TextMessageDao.h"

namespace storage_cache_impl {

TextMessageHash::TextMessageHash(TextMessageDao* textMessageDao)
    : m_textMessageDao(textMessageDao)
    , m_hash(kSizeLimit)
{ }

TextMessage TextMessageHash::findTextMessageByTextMessageId(qint64 textMessageId)
{
    return cachedOrLoaded(&m_hash, textMessageId,
        [this](qint64 id) { return m_textMessageDao->findTextMessageByTextMessageId(id); });
}

TextMessageSet TextMessageHash::selectTextMessagesByTextMessageIds(
    const FlatSet<qint64>& textMessageIds)
{
    return TextMessageSet(allCachedOrLoaded(&m_hash, textMessageIds,
        [this](qint64 id) { return m_textMessageDao->findTextMessageByTextMessageId(id); }));
}

void TextMessageHash::onTextMessageInserted(const TextMessage& textMessage)
{
    m_hash.remove(textMessage.textMessageId());
}

void TextMessageHash::onTextMessageDeleted(const TextMessage& textMessage)
{
    m_hash.remove(textMessage.textMessageId());
}

void TextMessageHash::onTextMessageUpdated(
    const TextMessage& newTextMessage, const TextMessage& oldTextMessage)
{
    onTextMessageDeleted(oldTextMessage);
    onTextMessageInserted(newTextMessage);
}

void TextMessageHash::clear() { m_hash.clear(); }

} // namespace storage_cache_impl
