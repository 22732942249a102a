/*
 * Turns messages, nudges, calls and test requests into push payloads addressed to the server and
 * recipient of the delivery context. Each operation first checks that some platform is enabled,
 * and where a user is behind the push it looks up that user's name in the engine. The text-message
 * queue is given the same client that the other kinds call directly, so both paths end in the same
 * routing by platform.
 */
#include "push_notification_sender/src/impl/PushNotificationSenderImpl.h"

#include "engine/src/Engine.h"
#include "engine/src/ServerPropertyEngine.h"
#include "engine/src/UserEngine.h"
#include "foundation/prime/src/StringUtil.h"
#include "markdown_kit/src/Markdown2Html.h"
#include "model/media_attachments/src/push_payload/NudgePushPayload.h"
#include "model/media_attachments/src/push_payload/TestPushPayload.h"
#include "model/media_attachments/src/push_payload/TextMessagePushPayload.h"
#include "model/media_attachments/src/push_payload/VoIpPushPayload.h"
#include "model/permissions_options/src/ServerPushNotificationOptions.h"
#include "model/text_messages/src/TextMessage.h"
#include "model/users_rooms/src/User.h"
#include "permissions/src/TextMessageUtil.h"
#include "push_notification_sender/src/impl/PushNotificationClient.h"
#include "push_notification_sender/src/impl/PushTokenManager.h"
#include "push_notification_sender/src/impl/TextMessagePushQueue.h"

namespace push_notification_sender_impl {

namespace {

// Bounds the text before user tags are replaced, not the final body: a name longer than its tag
// makes the result longer than this.
constexpr qsizetype kMaxBodyLength = 256;

QString unknownUserName() { return QStringLiteral("Unknown User"); }

} // namespace

// Members are initialised in the order the class declares them, and the order matters: the client
// needs the token manager and the queue needs the client.
PushNotificationSenderImpl::PushNotificationSenderImpl(Engine* engine, QObject* parent)
    : PushNotificationSender(parent)
    , m_engine(engine)
    , m_pushTokenManager(new PushTokenManager(engine, this))
    , m_pushNotificationClient(new PushNotificationClient(m_pushTokenManager, this))
    , m_textMessagePushQueue(new TextMessagePushQueue(engine, m_pushNotificationClient, this))
{ }

// True when at least one platform is on. Whether the recipient's own platform is enabled is
// decided later, in PushNotificationClient::route().
bool PushNotificationSenderImpl::isPushNotificationsEnabled() const
{
    return m_engine->serverPropertyEngine()
        ->serverPushNotificationOptions()
        .isPushNotificationsEnabledForAndroidOrIOS();
}

QString PushNotificationSenderImpl::textMessageBody(Engine* engine, const TextMessage& textMessage)
{
    const QString& text = textMessage.text();
    QString body;
    // Markdown is converted to HTML first, so both markup types reach plain text through the same
    // converter; other types are taken as plain text already.
    switch (textMessage.textMarkupType().value()) {
    case TextMarkupType::TextHtml:
        body = StringUtil::htmlToPlainText(text);
        break;
    case TextMarkupType::TextMarkdown:
        body = StringUtil::htmlToPlainText(Markdown2Html::convert(text));
        break;
    default:
        body = text;
        break;
    }
    // When the conversion leaves nothing, the raw source, markup included, becomes the body. The
    // body is therefore empty at the cut only if the message text itself is.
    if (body.isEmpty())
        body = text;
    // Cut before the tags become names, so a tag split by the cut stays as it is.
    body.truncate(kMaxBodyLength);
    return TextMessageUtil(engine).convertUserTagsToUserNames(body);
}

void PushNotificationSenderImpl::sendTextMessagePushNotification(
    const TextMessage& textMessage, const PushDeliveryContext& context)
{
    if (!isPushNotificationsEnabled())
        return;
    const User author = m_engine->userEngine()->findUserByUserId(textMessage.userId());
    // An author the engine cannot find does not stop the push; it goes out under the placeholder
    // name.
    const QString title = author.isNull() ? unknownUserName() : author.displayName();
    const TextMessagePushPayload payload(context.serverId(), context.recipientUserId(), title,
        textMessageBody(m_engine, textMessage), textMessage.roomId(), textMessage.textMessageId());
    // The payload must carry the recipient and message ids, because the queue matches on them to
    // drop the entry once this recipient has read the message.
    m_textMessagePushQueue->insert(payload, context);
}

void PushNotificationSenderImpl::sendNudgePushNotification(
    qint64 senderUserId, qint64 roomId, const PushDeliveryContext& context)
{
    if (!isPushNotificationsEnabled())
        return;
    const User sender = m_engine->userEngine()->findUserByUserId(senderUserId);
    const QString name = sender.isNull() ? unknownUserName() : sender.displayName();
    // The name serves as the title and again as the start of the body: "Ann" gives "Ann is nudging
    // you".
    const NudgePushPayload payload(context.serverId(), context.recipientUserId(), name,
        name + QStringLiteral(" is nudging you"), roomId, senderUserId);
    m_pushNotificationClient->send(payload, context);
}

void PushNotificationSenderImpl::sendVoIpPushNotification(
    qint64 roomId, qint64 callerUserId, const PushDeliveryContext& context)
{
    if (!isPushNotificationsEnabled())
        return;
    const User caller = m_engine->userEngine()->findUserByUserId(callerUserId);
    // Unlike messages and nudges, a call from an unknown user gets an empty name rather than the
    // placeholder, which is what lets pushCallObject() leave the field out.
    const QString callerName = caller.isNull() ? QString() : caller.displayName();
    const VoIpPushPayload payload(
        context.serverId(), context.recipientUserId(), callerName, callerUserId, roomId);
    m_pushNotificationClient->send(payload, context);
}

void PushNotificationSenderImpl::sendTestPushNotification(const PushDeliveryContext& context)
{
    if (!isPushNotificationsEnabled())
        return;
    const TestPushPayload payload(context.serverId(), context.recipientUserId(),
        QStringLiteral("Test"), TestPushPayload::defaultBody());
    m_pushNotificationClient->send(payload, context);
}

} // namespace push_notification_sender_impl
