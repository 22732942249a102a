/*
 * Tags the event as TextMessagesMarkedAsRead and keeps the user id.
 */
#include "engine/src/TextMessagesMarkedAsReadEngineEvent.h"

TextMessagesMarkedAsReadEngineEvent::TextMessagesMarkedAsReadEngineEvent(qint64 userId)
    : EngineEvent(EngineEventType::TextMessagesMarkedAsRead)
    , m_userId(userId)
{ }
