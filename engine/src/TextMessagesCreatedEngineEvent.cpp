/*
 * Tags the event as TextMessagesCreated, keeps the message set with its origin flag, and renders
 * both as text.
 */
#include "engine/src/TextMessagesCreatedEngineEvent.h"

#include "foundation/prime/src/ToStringHelper.h"

TextMessagesCreatedEngineEvent::TextMessagesCreatedEngineEvent(
    const TextMessageSet& textMessages, bool isNewlyCreated)
    : EngineEvent(EngineEventType::TextMessagesCreated)
    , m_textMessages(textMessages)
    , m_isNewlyCreated(isNewlyCreated)
{ }

QString TextMessagesCreatedEngineEvent::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    // The whole set goes into the text through its own toString(), not just a count.
    helper.append(QStringLiteral("m_textMessages.toString()"), m_textMessages.toString());
    helper.append(QStringLiteral("m_isNewlyCreated"), m_isNewlyCreated);
    return helper.toString();
}
