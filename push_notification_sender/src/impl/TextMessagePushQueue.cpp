/*
 * Holds text-message pushes back for a fixed delay, so that one whose recipient reads the message
 * in the meantime is never sent. insert() files an entry under its due time, a repeating timer
 * passes due entries to the client, and engine events remove those already read. All three work on
 * m_items without a lock, so they must run on the same thread.
 */
#include "push_notification_sender/src/impl/TextMessagePushQueue.h"

#include "engine/src/Engine.h"
#include "engine/src/EngineEvent.h"
#include "engine/src/EngineEventType.h"
#include "engine/src/TextMessagesUpdatedEngineEvent.h"
#include "foundation/green_timer/src/GreenTimer.h"
#include "model/text_messages/src/TextMessage.h"
#include "push_notification_sender/src/impl/PushNotificationClient.h"

#include <QDateTime>

namespace push_notification_sender_impl {

TextMessagePushQueue::TextMessagePushQueue(
    Engine* engine, PushNotificationClient* client, QObject* parent)
    : QObject(parent)
    , m_pushNotificationClient(client)
{
    connect(engine, &Engine::engineEvent, this, &TextMessagePushQueue::onEngineEvent);
    auto* timer = new GreenTimer(this);
    connect(timer, &GreenTimer::timeout, this, &TextMessagePushQueue::sendPendingNotifications);
    // A due entry waits for the next check, so the real delay runs from kDelayMillis to about one
    // check interval more.
    timer->setInterval(kCheckIntervalMillis);
    timer->start();
}

void TextMessagePushQueue::insert(
    const TextMessagePushPayload& payload, const PushDeliveryContext& context)
{
    const qint64 dueUtcMillis = QDateTime::currentMSecsSinceEpoch() + kDelayMillis;
    // The hint at the first equal key puts the new item before the older ones with that key.
    m_items.emplace_hint(
        m_items.lower_bound(dueUtcMillis), dueUtcMillis, TextMessagePushItem { payload, context });
}

void TextMessagePushQueue::sendPendingNotifications()
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // The map is sorted by due time, so the loop can stop at the first entry that is not due: with
    // now at 5000 and keys 4000, 5000 and 6000, the first two are sent.
    while (!m_items.empty() && m_items.begin()->first <= now) {
        // Out of the map before sending, so that nothing the client does can reach a removed
        // entry.
        auto node = m_items.extract(m_items.begin());
        // Refers into the extracted node, which stays alive until the end of this pass.
        const TextMessagePushItem& item = node.mapped();
        m_pushNotificationClient->send(item.payload, item.context);
    }
}

void TextMessagePushQueue::onEngineEvent(const EngineEvent& event)
{
    if (event.type() != EngineEventType::TextMessagesUpdated)
        return;
    // The cast is valid only because of the type check above.
    const auto& updatedEvent = static_cast<const TextMessagesUpdatedEngineEvent&>(event);
    for (const TextMessage& textMessage : updatedEvent.m_textMessages) {
        const TextMessageReadTimestamps& readTimestamps
            = textMessage.properties().textMessageReadTimestamps();
        // The keys are due times, so finding a message takes a full scan, which also covers a
        // message queued for several recipients. Only the recipient's own reading counts: if user
        // 7 has read it and user 8 has not, only the entry for 7 goes.
        for (auto it = m_items.begin(); it != m_items.end();) {
            const TextMessagePushPayload& payload = it->second.payload;
            if (payload.textMessageId() == textMessage.textMessageId()
                && readTimestamps.contains(payload.recipientUserId())) {
                // erase() returns the next entry, so the iterator moves on only in the other
                // branch; incrementing an erased one would be undefined behaviour.
                it = m_items.erase(it);
            } else {
                ++it;
            }
        }
    }
}

} // namespace push_notification_sender_impl
