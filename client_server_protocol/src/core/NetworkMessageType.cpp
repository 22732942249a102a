/*
 * Builds the lookup tables for message types at compile time from the one type list and answers
 * every question about a type number from them. The list is first checked for order, then spread
 * into an array of names indexed by number. knownName() decides which numbers are valid, and both
 * fromInt() and name() rely on it, so a number is accepted exactly when it has a name.
 */
#include "client_server_protocol/src/core/NetworkMessageType.h"

#include "serialization/src/FlatSet.h"

#include <QDebug>
#include <QList>

#include <array>

namespace client_server_protocol {

namespace {

struct TypeEntry
{
    quint16 value;
    const char* name;
};

constexpr TypeEntry kMessageTypes[] = {
#define CSP_TYPE_ENTRY(number, Name) { number, #Name },
    CLIENT_SERVER_PROTOCOL_MESSAGE_TYPES(CSP_TYPE_ENTRY)
#undef CSP_TYPE_ENTRY
};

// Ascending numbers keep the table readable and rule out a number listed twice, which the
// enumeration alone would accept.
constexpr bool isStrictlyAscending()
{
    for (size_t i = 1; i < std::size(kMessageTypes); ++i) {
        if (kMessageTypes[i - 1].value >= kMessageTypes[i].value) {
            return false;
        }
    }
    // With the ascending order, checking the two ends bounds every entry: all lie strictly between
    // 0 and 0x7F00, so they also fit the signed short used by all().
    return kMessageTypes[0].value > NetworkMessageType::Unknown
        && kMessageTypes[std::size(kMessageTypes) - 1].value
        < NetworkMessageType::NetworkMessageWithCompressedArgsDataMark;
}
static_assert(isStrictlyAscending(), "the type table is ascending, without repeats or marks");

// The last entry is the largest only because the assertion above holds; the name table's size
// depends on it.
constexpr int kMaxMessageTypeValue = kMessageTypes[std::size(kMessageTypes) - 1].value;

// Names indexed by number; a null entry is a gap of the table.
constexpr std::array<const char*, kMaxMessageTypeValue + 1> buildNameTable()
{
    // Slots start as null, so types 1, 2 and 5 would give six slots with 0, 3 and 4 left null.
    std::array<const char*, kMaxMessageTypeValue + 1> table {};
    for (const TypeEntry& entry : kMessageTypes) {
        table[entry.value] = entry.name;
    }
    return table;
}

constexpr std::array<const char*, kMaxMessageTypeValue + 1> kNames = buildNameTable();

const char* knownName(int value)
{
    // Slot 0 is null and the mark lies past the end of the array, so both need their own answer.
    if (value == NetworkMessageType::Unknown) {
        return "Unknown";
    }
    if (value == NetworkMessageType::NetworkMessageWithCompressedArgsDataMark) {
        return "NetworkMessageWithCompressedArgsDataMark";
    }
    if (value > 0 && value <= kMaxMessageTypeValue) {
        return kNames[value];
    }
    return nullptr;
}

} // namespace

NetworkMessageType NetworkMessageType::fromInt(int value)
{
    // Unknown has a name, so 0 passes without a log; a gap in the table is refused like a number
    // out of range.
    if (knownName(value) == nullptr) {
        qCritical() << "Unexpected value:" << value;
        return NetworkMessageType(Unknown);
    }
    return NetworkMessageType(static_cast<Value>(value));
}

const FlatSet<short>& NetworkMessageType::all()
{
    static const FlatSet<short> values = [] {
        QList<short> list;
        // Two extra places: Unknown in front and the mark at the end, which keeps the list
        // ascending.
        list.reserve(int(std::size(kMessageTypes)) + 2);
        list.append(short(Unknown));
        for (const TypeEntry& entry : kMessageTypes) {
            list.append(short(entry.value));
        }
        list.append(short(NetworkMessageWithCompressedArgsDataMark));
        return FlatSet<short>(list);
    }();
    return values;
}

QString NetworkMessageType::name() const
{
    const char* text = knownName(m_value);
    if (text == nullptr) {
        const QString number = QString::number(int(m_value));
        qCritical() << "Unexpected m_value:" << number;
        return number;
    }
    return QLatin1String(text);
}

bool NetworkMessageType::isCompressionWorthIt() const
{
    switch (m_value) {
    case UserPictureResponse:
    case CameraSnapshotBroadcast:
    case UserPictureChangedEvent:
    case TransmitAudioFrameCommand:
    case AudioFrameEvent:
    case TransmitSvcVideoFrameRequest:
    case SvcVideoFrameEvent:
    case SetUserPictureRequest:
    case UserThumbnailsResponse:
    case SendScreenVideoFrameRequest:
    case ScreenVideoFrameEvent:
    case TransmitVideoFrameRequest:
    case VideoFrameEvent:
    case TransmitOpusFrameCommand:
    case OpusFrameEvent:
        return false;
    // A new type is compressed unless it is added to the cases above.
    default:
        return true;
    }
}

} // namespace client_server_protocol
