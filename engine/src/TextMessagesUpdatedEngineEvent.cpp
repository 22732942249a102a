/*
 * Tags the event as TextMessagesUpdated, keeps the new and the old message sets, and renders both
 * as text.
 */
#include "engine/src/TextMessagesUpdatedEngineEvent.h"

#include "foundation/prime/src/ToStringHelper.h"

// Both parameters have the same type, so swapped arguments would compile; the new versions come
// first.
TextMessagesUpdatedEngineEvent::TextMessagesUpdatedEngineEvent(
    const TextMessageSet& textMessages, const TextMessageSet& oldTextMessages)
    : EngineEvent(EngineEventType::TextMessagesUpdated)
    , m_textMessages(textMessages)
    , m_oldTextMessages(oldTextMessages)
{ }

QString TextMessagesUpdatedEngineEvent::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_textMessages.toString()"), m_textMessages.toString());
    helper.append(QStringLiteral("m_oldTextMessages.toString()"), m_oldTextMessages.toString());
    return helper.toString();
}
