/*
 * Holds the optional properties of a message as plain values with getters and setters, and
 * declares their conversion to and from bytes. The setters store what they are given without
 * checking it, and no field influences another. Read times and reactions can also be edited in
 * place through non-const getters. A new field needs an initialiser here and a place in the
 * writing, reading and comparing methods.
 */
#pragma once

#include "model/media_attachments/src/DateTimeDuration.h"
#include "model/text_messages/src/IssueStatus.h"
#include "model/text_messages/src/IssueType.h"
#include "model/text_messages/src/TextMessagePriority.h"
#include "model/text_messages/src/TextMessageReadTimestamps.h"
#include "model/text_messages/src/TextMessageUserReactions.h"
#include "serialization/src/FlatSet.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

/// The extensible property bag of a text message, stored and sent as one property map.
class TextMessageProperties
{
public:
    TextMessageProperties() = default;

    // The reference points into this bag: it is valid only as long as the bag lives, and it shows
    // later changes made by the setter.
    const TextMessagePriority& priority() const { return m_priority; }
    void setPriority(const TextMessagePriority& priority) { m_priority = priority; }

    qint64 lastEditedUtcMillis() const { return m_lastEditedUtcMillis; }
    void setLastEditedUtcMillis(qint64 utcMillis) { m_lastEditedUtcMillis = utcMillis; }

    const TextMessageReadTimestamps& textMessageReadTimestamps() const
    {
        return m_textMessageReadTimestamps;
    }
    // Lets a caller add or remove a single reader without copying the whole collection out and
    // back. On a non-const bag this overload is chosen even for plain reading.
    TextMessageReadTimestamps& textMessageReadTimestamps() { return m_textMessageReadTimestamps; }
    void setTextMessageReadTimestamps(const TextMessageReadTimestamps& readTimestamps)
    {
        m_textMessageReadTimestamps = readTimestamps;
    }

    const IssueType& issueType() const { return m_issueType; }
    void setIssueType(const IssueType& issueType) { m_issueType = issueType; }

    const IssueStatus& issueStatus() const { return m_issueStatus; }
    void setIssueStatus(const IssueStatus& issueStatus) { m_issueStatus = issueStatus; }

    const FlatSet<qint64>& issueAssignees() const { return m_issueAssignees; }
    void setIssueAssignees(const FlatSet<qint64>& assignees) { m_issueAssignees = assignees; }

    const DateTimeDuration& dateTimeDuration() const { return m_dateTimeDuration; }
    void setDateTimeDuration(const DateTimeDuration& dateTimeDuration)
    {
        m_dateTimeDuration = dateTimeDuration;
    }

    qint64 repliedToTextMessageId() const { return m_repliedToTextMessageId; }
    void setRepliedToTextMessageId(qint64 textMessageId)
    {
        m_repliedToTextMessageId = textMessageId;
    }

    const TextMessageUserReactions& textMessageUserReactions() const
    {
        return m_textMessageUserReactions;
    }
    // Changes made through this reference go straight into the bag and are part of the next
    // toByteArray.
    TextMessageUserReactions& textMessageUserReactions() { return m_textMessageUserReactions; }
    void setTextMessageUserReactions(const TextMessageUserReactions& reactions)
    {
        m_textMessageUserReactions = reactions;
    }

    /// Every key is written, also for default values.
    QByteArray toByteArray() const;
    /// Never fails: bytes that are no property map give the default bag, a missing or
    /// mistyped key gives that field's default.
    static TextMessageProperties fromByteArray(const QByteArray& bytes);
    /// Only the read time stamps, without building the other fields.
    static TextMessageReadTimestamps extractTextMessageReadTimestamps(const QByteArray& bytes);

    bool operator==(const TextMessageProperties& other) const;
    // Defined through operator== so that the two can't disagree when a field is added.
    bool operator!=(const TextMessageProperties& other) const { return !(*this == other); }

    /// The reactions are not part of the log form.
    QString toString() const;

private:
    TextMessagePriority m_priority = TextMessagePriority::Normal;
    // Zero is also what fromByteArray gives for a map without this key.
    qint64 m_lastEditedUtcMillis = 0;
    TextMessageReadTimestamps m_textMessageReadTimestamps;
    // The initialisers of type and status apply to every new bag, so a message that was never
    // given an issue type still reports Task and Backlog here.
    IssueType m_issueType = IssueType::Task;
    IssueStatus m_issueStatus = IssueStatus::Backlog;
    FlatSet<qint64> m_issueAssignees;
    DateTimeDuration m_dateTimeDuration;
    // The default is -1 rather than 0, and fromByteArray uses the same number when the key is
    // missing.
    qint64 m_repliedToTextMessageId = -1;
    TextMessageUserReactions m_textMessageUserReactions;
};
