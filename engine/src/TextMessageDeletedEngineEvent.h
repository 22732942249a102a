/*
 * Holds the deleted message by value, so receivers can read it without looking it up.
 */
#pragma once

#include "engine/src/EngineEvent.h"
#include "model/text_messages/src/TextMessage.h"

#include <QString>
#include <QtGlobal>

class TextMessageDeletedEngineEvent : public EngineEvent
{
public:
    explicit TextMessageDeletedEngineEvent(const TextMessage& deletedTextMessage);

    TextMessage m_deletedTextMessage;
};
