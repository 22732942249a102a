// The decoders of the previous format's serialized columns, kept apart from the table copying.

#include "app/src/V8ToV9DatabaseConvertor.h"

#include "model/media_attachments/src/DateTimeDuration.h"
#include "model/text_messages/src/IssueStatus.h"
#include "model/text_messages/src/IssueType.h"
#include "model/text_messages/src/TextMessageProperties.h"
#include "model/text_messages/src/TextMessageReadTimestamps.h"
#include "model/users_rooms/src/UserPropertyKey.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ByteArrayReader.h"
#include "serialization/src/FlatSet.h"

#include <QDate>
#include <QDebug>
#include <QStringList>

namespace {

// Stored as an int8 in front of each metadata value. The decoder accepts a key by its range, so
// MessageType and MetadataProperties must remain the lowest and the highest. The numbers are in
// existing databases, so renumbering them would misread old data.
enum MetadataKey : qint8 {
    MessageType = 1,
    MeetingDateTimeDuration = 2,
    IssueStatusKey = 3,
    IssueTypeKey = 4,
    IssueAssignee = 5,
    MetadataProperties = 6,
};

// Keys of the nested list, stored as int16 while the outer list uses int8. Ignored is the upper
// bound of the range check, so a key added after it must move that bound too.
enum MetadataPropertyKey : qint16 {
    LastEditedTimestamp = 1,
    ReadTimestamps = 2,
    Ignored = 3,
};

// Lies inside the range below, so the range check alone would turn it into a real date; it needs
// its own test.
const qint64 kNoDateJulianDay = -1;
// The Julian days that a date can represent.
const qint64 kMinJulianDay = -784350574879LL;
const qint64 kMaxJulianDay = 784354017364LL;

// Maps the marker and anything out of range to a null QDate. Julian day 0 lies within the limits
// and is a real date, so -1 becomes null while 0 does not.
QDate dateFromJulianDay(qint64 julianDay)
{
    if (julianDay == kNoDateJulianDay || julianDay < kMinJulianDay || julianDay > kMaxJulianDay) {
        return QDate();
    }
    return QDate::fromJulianDay(julianDay);
}

// The value sits at index 1 because index 0 holds the kind. The setter runs only after a
// successful read, so a mistyped value leaves the properties as they were.
bool applyText(const ArgList& field, void (UserProperties::*setter)(const QString&),
    UserProperties* properties)
{
    QString text;
    if (!field.getString(1, &text)) {
        return false;
    }
    (properties->*setter)(text);
    return true;
}

// The list counterpart of applyText(), with the same rule: the setter is not reached when the read
// fails.
bool applyTexts(const ArgList& field, void (UserProperties::*setter)(const QStringList&),
    UserProperties* properties)
{
    QStringList texts;
    if (!field.getStringList(1, &texts)) {
        return false;
    }
    (properties->*setter)(texts);
    return true;
}

/// Reads the value of one profile field into the properties, the e-mail addresses aside; false
/// when the value is not of the kind's type, nothing then changed.
bool applyProfileFieldValue(
    const ArgList& field, qint16 kind, UserProperties* properties, QStringList* emailAddresses)
{
    switch (kind) {
    case UserPropertyKey::Title:
        return applyText(field, &UserProperties::setTitle, properties);
    case UserPropertyKey::FirstName:
        return applyText(field, &UserProperties::setFirstName, properties);
    case UserPropertyKey::MiddleName:
        return applyText(field, &UserProperties::setMiddleName, properties);
    case UserPropertyKey::LastName:
        return applyText(field, &UserProperties::setLastName, properties);
    case UserPropertyKey::Nickname:
        return applyText(field, &UserProperties::setNickname, properties);
    // The date is an int64 Julian day. A day that stands for no date is still a valid value: it
    // sets a null date and returns true, so the caller logs no warning.
    case UserPropertyKey::DateOfBirth: {
        qint64 julianDay = 0;
        if (!field.getInt64(1, &julianDay)) {
            return false;
        }
        properties->setDateOfBirth(dateFromJulianDay(julianDay));
        return true;
    }
    case UserPropertyKey::JobTitle:
        return applyText(field, &UserProperties::setJobTitle, properties);
    case UserPropertyKey::JobDepartment:
        return applyText(field, &UserProperties::setJobDepartment, properties);
    case UserPropertyKey::JobDescription:
        return applyText(field, &UserProperties::setJobDescription, properties);
    case UserPropertyKey::PhoneNumbers:
        return applyTexts(field, &UserProperties::setPhoneNumbers, properties);
    // Goes to the caller's list and not into the properties, since the caller has to pick one
    // address out of it.
    case UserPropertyKey::EmailAddresses:
        return field.getStringList(1, emailAddresses);
    case UserPropertyKey::SocialProfileUrls:
        return applyTexts(field, &UserProperties::setSocialProfileUrls, properties);
    case UserPropertyKey::PostalAddresses:
        return applyTexts(field, &UserProperties::setPostalAddresses, properties);
    // The caller has already refused kinds outside Title to PostalAddresses, so only a number
    // between them without a case could get here; the caller would log it as an invalid value.
    default:
        return false;
    }
}

} // namespace

// Decodes two levels: the outer list holds one byte array per field, and each of these is again a
// list of kind and value. Unreadable outer data gives default properties. A bad field is logged
// and skipped, so with three fields and a broken second one the first and third are still taken.
UserProperties V8ToV9DatabaseConvertor::userPropsFromSerializedProfileFields(
    const QByteArray& serialized)
{
    ArgList fields;
    if (!ArgList::fromByteArray(serialized, &fields)) {
        qWarning() << "Invalid serialized profile fields data";
        return UserProperties();
    }

    UserProperties properties;
    // Filled during the loop and used once after it, so a profile without an address gets an empty
    // string, not a null one.
    QStringList emailAddresses;
    for (qint64 i = 0; i < fields.size(); ++i) {
        QByteArray fieldBytes;
        if (!fields.getByteArray(i, &fieldBytes)) {
            qWarning() << "Serialized profile field at" << i << "has incorrect type";
            continue;
        }
        ArgList field;
        if (!ArgList::fromByteArray(fieldBytes, &field)) {
            qWarning() << "Failed to deserialize profile field at" << i;
            continue;
        }
        qint16 kind = 0;
        if (!field.getInt16(0, &kind) || kind < UserPropertyKey::Title
            || kind > UserPropertyKey::PostalAddresses) {
            qWarning() << "Invalid type of profile field at" << i;
            continue;
        }
        if (!applyProfileFieldValue(field, kind, &properties, &emailAddresses)) {
            qWarning() << "Invalid value of profile field at" << i;
        }
    }
    // The current record has room for one address only.
    properties.setEmailAddress(
        emailAddresses.isEmpty() ? QString(QLatin1String("")) : emailAddresses.first());
    return properties;
}

// The list alternates keys and values: a key at index i, its value at i + 1. Both outputs are
// changed in place, entry by entry, so what the caller put there stays wherever no entry replaces
// it, and unreadable data changes nothing.
void V8ToV9DatabaseConvertor::processSerializedTextMessageMetadata(
    const QByteArray& serialized, TextMessageType* type, TextMessageProperties* properties)
{
    ArgList metadata;
    if (!ArgList::fromByteArray(serialized, &metadata)) {
        qWarning() << "Incorrect serialized message metadata data";
        return;
    }

    // The step of two also applies after a continue, so a bad entry costs just its own pair: with
    // keys at 0, 2 and 4, a bad key at 2 leaves the entries at 0 and 4 in use.
    for (qint64 i = 0; i < metadata.size(); i += 2) {
        qint8 key = 0;
        if (!metadata.getInt8(i, &key) || key < MessageType || key > MetadataProperties) {
            qWarning() << "Incorrect metadata type at" << i;
            continue;
        }
        // The value is first read in the type its key demands and applied in the second switch, so
        // nothing changes before the type is known to fit. One of these locals is filled, the one
        // matching the key.
        const qint64 valueIndex = i + 1;
        qint8 int8Value = 0;
        qint16 int16Value = 0;
        qint64 int64Value = 0;
        QByteArray bytesValue;
        bool isValueRead = false;
        switch (key) {
        case MessageType:
            isValueRead = metadata.getInt16(valueIndex, &int16Value);
            break;
        case IssueStatusKey:
        case IssueTypeKey:
            isValueRead = metadata.getInt8(valueIndex, &int8Value);
            break;
        case IssueAssignee:
            isValueRead = metadata.getInt64(valueIndex, &int64Value);
            break;
        // Serves MeetingDateTimeDuration and MetadataProperties, whose values are byte arrays; the
        // range check above leaves no other key.
        default:
            isValueRead = metadata.getByteArray(valueIndex, &bytesValue);
            break;
        }
        if (!isValueRead) {
            qWarning() << "Incorrect metadata value type at" << valueIndex;
            continue;
        }

        switch (key) {
        case MessageType:
            *type = TextMessageType::fromInt(int16Value);
            break;
        case MeetingDateTimeDuration: {
            const DateTimeDuration dateTimeDuration = DateTimeDuration::fromByteArray(bytesValue);
            // A duration that decodes to null is dropped without a warning, and the properties
            // keep what they had.
            if (!dateTimeDuration.isNull()) {
                properties->setDateTimeDuration(dateTimeDuration);
            }
            break;
        }
        case IssueStatusKey:
            properties->setIssueStatus(IssueStatus::fromInt(int8Value));
            break;
        case IssueTypeKey:
            properties->setIssueType(IssueType::fromInt(int8Value));
            break;
        // The old entry holds one number where the current record takes a set: 42 becomes the set
        // { 42 }.
        case IssueAssignee:
            properties->setIssueAssignees(FlatSet<qint64>({ int64Value }));
            break;
        // Only MetadataProperties gets here; its bytes are a further list, decoded into the same
        // properties.
        default:
            processSerializedTextMessageMetadataProperties(bytesValue, properties);
            break;
        }
    }
}

// Walks the same key and value pairs one level down, but each value is a byte array whose content
// depends on the key. Unreadable data is logged and changes nothing, and the outer loop goes on
// with its next entry.
void V8ToV9DatabaseConvertor::processSerializedTextMessageMetadataProperties(
    const QByteArray& serialized, TextMessageProperties* properties)
{
    ArgList metadataProperties;
    if (!ArgList::fromByteArray(serialized, &metadataProperties)) {
        qWarning() << "Incorrect metadata properties data";
        return;
    }

    for (qint64 i = 0; i < metadataProperties.size(); i += 2) {
        qint16 key = 0;
        if (!metadataProperties.getInt16(i, &key) || key < LastEditedTimestamp || key > Ignored) {
            qWarning() << "Incorrect property key type at" << i;
            continue;
        }
        QByteArray value;
        if (!metadataProperties.getByteArray(i + 1, &value)) {
            qWarning() << "Incorrect property data type at" << i + 1;
            continue;
        }
        switch (key) {
        case LastEditedTimestamp: {
            // This value is a bare int64, not a list. On a failed read the break leaves just the
            // switch, so the following pairs are still decoded.
            ByteArrayReader reader(&value);
            qint64 lastEditedUtcMillis = 0;
            if (!reader.readInt64(&lastEditedUtcMillis)) {
                qWarning() << "Failed to read last edited timestamp";
                break;
            }
            properties->setLastEditedUtcMillis(lastEditedUtcMillis);
            break;
        }
        case ReadTimestamps: {
            const TextMessageReadTimestamps readTimestamps
                = TextMessageReadTimestamps::fromByteArray(value);
            // Timestamps that count no reader are not stored, so the properties are not given an
            // empty record.
            if (readTimestamps.countRead() > 0) {
                properties->setTextMessageReadTimestamps(readTimestamps);
            }
            break;
        }
        // Reached by Ignored alone: its value had to be a byte array, but is not used.
        default:
            break;
        }
    }
}
