#pragma once

#include "model/media_attachments/src/push_payload/TextMessagePushPayload.h"
#include "push_notification_sender/src/PushDeliveryContext.h"

#include <QObject>
#include <QtGlobal>

#include <map>

class Engine;
class EngineEvent;

namespace push_notification_sender_impl {

class PushNotificationClient;

/// One waiting text-message push, with copies of what it needs when it is sent.
struct TextMessagePushItem
{
    TextMessagePushPayload payload;
    PushDeliveryContext context;
};

/// Holds every text-message push for five seconds before it goes to the routing client, and
/// drops it when the recipient reads the message meanwhile, so that someone reading the room on
/// another device is not disturbed. A 500 ms green timer looks for due items for the whole life
/// of the queue. Nothing is merged or persisted: items still waiting at shutdown are lost.
/// Main thread only.
class TextMessagePushQueue : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 kDelayMillis = 5000;
    static constexpr qint64 kCheckIntervalMillis = 500;

    /// `client` is not owned and must outlive the queue.
    TextMessagePushQueue(Engine* engine, PushNotificationClient* client, QObject* parent);

    /// Queues copies of both, due 5,000 ms from now.
    void insert(const TextMessagePushPayload& payload, const PushDeliveryContext& context);
    /// The waiting items by due time (UTC milliseconds), earliest first.
    const std::multimap<qint64, TextMessagePushItem>& items() const { return m_items; }

public slots:
    /// Sends every item due by now, earliest first, and removes it.
    void sendPendingNotifications();
    /// Drops the items whose message the recipient has read, by the updated messages' read
    /// timestamps.
    void onEngineEvent(const EngineEvent& event);

private:
    PushNotificationClient* m_pushNotificationClient;
    // Due time in UTC milliseconds to item; equal keys keep the newest first.
    std::multimap<qint64, TextMessagePushItem> m_items;
};

} // namespace push_notification_sender_impl
