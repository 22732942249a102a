#pragma once

#include "engine/src/EngineEvent.h"
#include "model/text_messages/src/TextMessageSet.h"

#include <QString>
#include <QtGlobal>

/// The new versions and, in `m_oldTextMessages`, the stored versions of the same messages.
class TextMessagesUpdatedEngineEvent : public EngineEvent
{
public:
    TextMessagesUpdatedEngineEvent(
        const TextMessageSet& textMessages, const TextMessageSet& oldTextMessages);

    QString toString() const override;

    TextMessageSet m_textMessages;
    TextMessageSet m_oldTextMessages;
};
