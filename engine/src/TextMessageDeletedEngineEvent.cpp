/*
 * Tags the event as TextMessageDeleted and stores the message passed in.
 */
#include "engine/src/TextMessageDeletedEngineEvent.h"

TextMessageDeletedEngineEvent::TextMessageDeletedEngineEvent(const TextMessage& deletedTextMessage)
    : EngineEvent(EngineEventType::TextMessageDeleted)
    , m_deletedTextMessage(deletedTextMessage)
{ }
