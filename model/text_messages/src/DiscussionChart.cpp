/*
 * Keeps the two-level tree of one room's messages in step with inserts, updates and deletions. A
 * set holds the top-level ids, a map leads from a parent to its comment ids, and a second map
 * holds creation times. The change handlers first pass through isModifiable(), then update these
 * together. Readers depend on two rules the handlers keep: the parent of an inserted comment is in
 * the top-level set, and a parent whose last comment is deleted loses its map entry.
 */
#include "model/text_messages/src/DiscussionChart.h"

#include "model/text_messages/src/TextMessage.h"
#include "model/text_messages/src/impl/DiscussionChartSerializer.h"

#include <QDebug>
#include <QStringList>

#include <algorithm>

namespace {

// Gives "{1,2}" for two ids and "{}" for an empty set.
QString idsText(const FlatSet<qint64>& ids)
{
    QStringList texts;
    texts.reserve(ids.size());
    for (const qint64 id : ids) {
        texts.append(QString::number(id));
    }
    return QLatin1Char('{') + texts.join(QLatin1Char(',')) + QLatin1Char('}');
}

} // namespace

DiscussionChart::DiscussionChart(qint64 roomId, const FlatSet<qint64>& topLevelTextMessageIds,
    const QMap<qint64, FlatSet<qint64>>& topLevelToChildrenMap,
    const QMap<qint64, qint64>& textMessageIdToCreatedUtcMillisMap)
    : m_isNull(false)
    , m_roomId(roomId)
    , m_topLevelTextMessageIds(topLevelTextMessageIds)
    , m_topLevelToChildrenMap(topLevelToChildrenMap)
    , m_textMessageIdToCreatedUtcMillisMap(textMessageIdToCreatedUtcMillisMap)
{ }

// Tests only that an entry exists, so the deletion handler has to erase entries that become empty.
bool DiscussionChart::hasChildren(qint64 textMessageId) const
{
    return m_topLevelToChildrenMap.contains(textMessageId);
}

FlatSet<qint64> DiscussionChart::childrenTextMessageIds(qint64 textMessageId) const
{
    return m_topLevelToChildrenMap.value(textMessageId);
}

QList<qint64> DiscussionChart::allTextMessageIdsSortedInTreeOrder() const
{
    QList<qint64> result;
    // Walks only the top-level set: with {1,5} and comments 2 and 3 under 1, the result is 1, 2,
    // 3, 5. Comments whose parent is not in the set would be left out.
    for (const qint64 topLevelId : m_topLevelTextMessageIds) {
        result.append(topLevelId);
        const auto it = m_topLevelToChildrenMap.constFind(topLevelId);
        if (it != m_topLevelToChildrenMap.cend()) {
            result.append(it->list());
        }
    }
    return result;
}

QByteArray DiscussionChart::toByteArray() const
{
    return model_impl::DiscussionChartSerializer::toByteArray(*this);
}

DiscussionChart DiscussionChart::fromByteArray(const QByteArray& bytes)
{
    return model_impl::DiscussionChartSerializer::fromByteArray(bytes);
}

QString DiscussionChart::toString() const
{
    QString text = QStringLiteral("DiscussionChart[m_roomId=") + QString::number(m_roomId)
        + QStringLiteral(", m_topLevelTextMessageIds=") + idsText(m_topLevelTextMessageIds);
    // Only parents with an entry are printed, as in ", 1={2,3}". Creation times are not part of
    // the log text.
    for (auto it = m_topLevelToChildrenMap.cbegin(); it != m_topLevelToChildrenMap.cend(); ++it) {
        text += QStringLiteral(", ") + QString::number(it.key()) + QLatin1Char('=') + idsText(*it);
    }
    text += QLatin1Char(']');
    return text;
}

bool DiscussionChart::isModifiable(const TextMessage& textMessage) const
{
    // The null test comes first because a null chart has room id 0, which a message with room id 0
    // would match.
    if (m_isNull) {
        qCritical() << "The modifier method cannot be called on a null DiscussionChart.";
        return false;
    }
    if (textMessage.roomId() != m_roomId) {
        qCritical() << "Wrong roomId";
        return false;
    }
    return true;
}

void DiscussionChart::onTextMessageInsertedOrUpdated_usedByDiscussionChartCacheOnly(
    const TextMessage& textMessage)
{
    if (!isModifiable(textMessage)) {
        return;
    }
    if (textMessage.isComment()) {
        // A comment may be seen before its parent, so the parent id is added here too; otherwise
        // the tree order would skip the comment. Adding an id that is already in the set changes
        // nothing.
        m_topLevelTextMessageIds.insert(textMessage.parentTextMessageId());
        m_topLevelToChildrenMap[textMessage.parentTextMessageId()].insert(
            textMessage.textMessageId());
    } else {
        m_topLevelTextMessageIds.insert(textMessage.textMessageId());
    }
    // Records the time of this message only, replacing an earlier one on update. A parent added
    // through its comment gets its time when it is handled itself.
    m_textMessageIdToCreatedUtcMillisMap.insert(
        textMessage.textMessageId(), textMessage.createdUtcMillis());
}

void DiscussionChart::onTextMessageDeleted_usedByDiscussionChartCacheOnly(
    const TextMessage& textMessage)
{
    if (!isModifiable(textMessage)) {
        return;
    }
    m_topLevelTextMessageIds.remove(textMessage.textMessageId());
    if (textMessage.isComment()) {
        const auto it = m_topLevelToChildrenMap.find(textMessage.parentTextMessageId());
        if (it != m_topLevelToChildrenMap.end()) {
            it->remove(textMessage.textMessageId());
            // An empty entry left behind would make hasChildren() answer true for a message
            // without comments. The iterator is not used after the erase.
            if (it->isEmpty()) {
                m_topLevelToChildrenMap.erase(it);
            }
        }
    }
    m_textMessageIdToCreatedUtcMillisMap.remove(textMessage.textMessageId());
}
