/*
 * Sets up the QObject base of the abstract sender and names the concrete class in one factory, so
 * callers need only the abstract header.
 */
#include "push_notification_sender/src/PushNotificationSender.h"

#include "push_notification_sender/src/impl/PushNotificationSenderImpl.h"

PushNotificationSender::PushNotificationSender(QObject* parent)
    : QObject(parent)
{ }

PushNotificationSender* PushNotificationSender::createImpl(Engine* engine, QObject* parent)
{
    return new push_notification_sender_impl::PushNotificationSenderImpl(engine, parent);
}
