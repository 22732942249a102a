#pragma once

#include "engine/src/EngineEvent.h"
#include "model/text_messages/src/TextMessageSet.h"

#include <QString>
#include <QtGlobal>

/// `m_isNewlyCreated` tells a message created by the single-message operation (true) from
/// messages stored by the create-or-update operation for a set (false).
class TextMessagesCreatedEngineEvent : public EngineEvent
{
public:
    TextMessagesCreatedEngineEvent(const TextMessageSet& textMessages, bool isNewlyCreated);

    QString toString() const override;

    TextMessageSet m_textMessages;
    bool m_isNewlyCreated;
};
