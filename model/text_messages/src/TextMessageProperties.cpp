/*
 * Packs the fields of a message's property bag into one keyed byte map and reads them back.
 * toByteArray first turns the nested values into byte arrays of their own and then writes each
 * field under its number from Key. fromByteArray looks up the same numbers and hands the raw
 * values to the field types, which do their own decoding. extractTextMessageReadTimestamps takes a
 * shorter path through the same format for callers that need one field. Writer and readers share
 * only the key numbers and value types, so these must change together.
 */
#include "model/text_messages/src/TextMessageProperties.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgMapView.h"
#include "serialization/src/ArgMapWriter.h"

#include <QList>

namespace {

// These numbers identify the fields inside the bytes. Renumbering one, or giving its number to
// another field, would make bytes written before the change load into the wrong field or as a
// default.
enum Key : qint16 {
    PriorityKey = 1,
    LastEditedUtcMillisKey = 2,
    ReadTimestampsKey = 3,
    IssueTypeKey = 4,
    IssueStatusKey = 5,
    IssueAssigneesKey = 6,
    DateTimeDurationKey = 7,
    RepliedToTextMessageIdKey = 8,
    UserReactionsKey = 9,
};

} // namespace

QByteArray TextMessageProperties::toByteArray() const
{
    // Written on every stored message: straight into one buffer, in key order, with the bytes
    // an ArgMap of the same values gives.
    const QByteArray readTimestamps = m_textMessageReadTimestamps.toByteArray();
    const QByteArray dateTimeDuration = m_dateTimeDuration.toByteArray();
    const QByteArray userReactions = m_textMessageUserReactions.toByteArray();
    // The nested arrays are built before the writer because their lengths go into its size
    // argument. Each assignee adds the 8 bytes of a qint64, so two assignees add 16.
    ArgMapWriter map(160 + readTimestamps.size() + dateTimeDuration.size() + userReactions.size()
        + m_issueAssignees.size() * qsizetype(sizeof(qint64)));
    map.appendInt8(PriorityKey, qint8(m_priority.value()));
    map.appendInt64(LastEditedUtcMillisKey, m_lastEditedUtcMillis);
    map.appendByteArray(ReadTimestampsKey, readTimestamps);
    // Issue type and status are narrowed to one byte, so their enum numbers have to lie within
    // -128 to 127 to survive the round trip.
    map.appendInt8(IssueTypeKey, qint8(m_issueType.value()));
    map.appendInt8(IssueStatusKey, qint8(m_issueStatus.value()));
    map.appendInt64List(IssueAssigneesKey, m_issueAssignees.list());
    map.appendByteArray(DateTimeDurationKey, dateTimeDuration);
    map.appendInt64(RepliedToTextMessageIdKey, m_repliedToTextMessageId);
    map.appendByteArray(UserReactionsKey, userReactions);
    return map.data();
}

TextMessageProperties TextMessageProperties::fromByteArray(const QByteArray& bytes)
{
    TextMessageProperties result;
    ArgMapView map;
    // On failure the result still holds the member initialisers of the header, which is the
    // default bag.
    if (!map.parse(bytes)) {
        return result;
    }
    // The defaults passed to the getters repeat the member initialisers in the header; if only one
    // side changed, a map without the key would no longer give the same value as a new bag. A
    // number that is present but outside the table, such as 9, is turned into Normal by fromInt.
    result.m_priority = TextMessagePriority::fromInt(
        map.getInt8(PriorityKey, qint8(TextMessagePriority::Normal)));
    result.m_lastEditedUtcMillis = map.getInt64(LastEditedUtcMillisKey, 0);
    // A missing key passes on an empty array, which holds no pair and so gives an empty set of
    // read times.
    result.m_textMessageReadTimestamps = TextMessageReadTimestamps::fromByteArray(
        map.getByteArray(ReadTimestampsKey, QByteArray()));
    result.m_issueType = IssueType::fromInt(map.getInt8(IssueTypeKey, qint8(IssueType::Task)));
    result.m_issueStatus
        = IssueStatus::fromInt(map.getInt8(IssueStatusKey, qint8(IssueStatus::Backlog)));
    result.m_issueAssignees = FlatSet<qint64>(map.getInt64List(IssueAssigneesKey, QList<qint64>()));
    result.m_dateTimeDuration
        = DateTimeDuration::fromByteArray(map.getByteArray(DateTimeDurationKey, QByteArray()));
    result.m_repliedToTextMessageId = map.getInt64(RepliedToTextMessageIdKey, -1);
    result.m_textMessageUserReactions
        = TextMessageUserReactions::fromByteArray(map.getByteArray(UserReactionsKey, QByteArray()));
    return result;
}

// Uses the same key and the same empty default as fromByteArray, so both give equal read times for
// the same bytes.
TextMessageReadTimestamps TextMessageProperties::extractTextMessageReadTimestamps(
    const QByteArray& bytes)
{
    ArgMapView map;
    if (!map.parse(bytes)) {
        return TextMessageReadTimestamps();
    }
    return TextMessageReadTimestamps::fromByteArray(
        map.getByteArray(ReadTimestampsKey, QByteArray()));
}

// Compares all nine fields. A new field has to be added here too, or bags that differ only in it
// would count as equal.
bool TextMessageProperties::operator==(const TextMessageProperties& other) const
{
    return m_priority == other.m_priority && m_lastEditedUtcMillis == other.m_lastEditedUtcMillis
        && m_textMessageReadTimestamps == other.m_textMessageReadTimestamps
        && m_issueType == other.m_issueType && m_issueStatus == other.m_issueStatus
        && m_issueAssignees == other.m_issueAssignees
        && m_dateTimeDuration == other.m_dateTimeDuration
        && m_repliedToTextMessageId == other.m_repliedToTextMessageId
        && m_textMessageUserReactions == other.m_textMessageUserReactions;
}

QString TextMessageProperties::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_priority.name()"), m_priority.name());
    helper.append(QStringLiteral("m_lastEditedUtcMillis"), QString::number(m_lastEditedUtcMillis));
    helper.append(QStringLiteral("m_textMessageReadTimestamps.toString()"),
        m_textMessageReadTimestamps.toString());
    helper.append(QStringLiteral("m_issueType.name()"), m_issueType.name());
    helper.append(QStringLiteral("m_issueStatus.name()"), m_issueStatus.name());
    helper.append(QStringLiteral("m_issueAssignees"), m_issueAssignees);
    helper.append(
        QStringLiteral("m_dateTimeDuration.toDebugString()"), m_dateTimeDuration.toDebugString());
    helper.append(
        QStringLiteral("m_repliedToTextMessageId"), QString::number(m_repliedToTextMessageId));
    return helper.toString();
}
