/*
 * Holds the permission states of one level for a room and runs every bulk operation over a single
 * field list. ROOM_PERMISSIONS_FIELDS is expanded into the table of fields(), and uniform(), the
 * comparison, both byte conversions and toString() loop over that table. A field's position in the
 * list is therefore also its key in the byte form, which makes the order part of the stored
 * format. The constructor with one parameter per field and the accessors that choose between main
 * thread and discussion are written by hand and do not follow the list.
 */
#include "model/permissions_options/src/RoomPermissions.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgMap.h"

#include <QDebug>
#include <QList>

// The fields in key order, key 1 first. Their keys in the byte form and their order in the log
// form come from this list alone.
#define ROOM_PERMISSIONS_FIELDS(X)                                                                 \
    X(canSendTextMessagesInMainThread)                                                             \
    X(canSendTextMessagesInDiscussion)                                                             \
    X(canEditOrDeleteOwnTextMessagesInMainThread)                                                  \
    X(canEditOrDeleteOwnTextMessagesInDiscussion)                                                  \
    X(canAttachOrDeleteFilesInOwnTextMessagesInMainThread)                                         \
    X(canAttachOrDeleteFilesInOwnTextMessagesInDiscussion)                                         \
    X(canSendFilesIntoRoomInMainThread)                                                            \
    X(canSendFilesIntoRoomInDiscussion)                                                            \
    X(canReactToTextMessagesWithEmojiInMainThread)                                                 \
    X(canReactToTextMessagesWithEmojiInDiscussion)                                                 \
    X(canChangePropertiesOfUnrelatedIssues)                                                        \
    X(canRecordMeetings)                                                                           \
    X(canUseIntercom)                                                                              \
    X(canIntercomListen)                                                                           \
    X(canIntercomTalk)                                                                             \
    X(canIntercomWatchVideo)                                                                       \
    X(canIntercomStreamVideo)                                                                      \
    X(canShareScreen)                                                                              \
    X(canSendNudge)                                                                                \
    X(uiCanSeeWhoReadTextMessageInMainThread)                                                      \
    X(uiCanSeeWhoReadTextMessageInDiscussion)                                                      \
    X(uiCanSeeRoomSidebar)                                                                         \
    X(canCreateIssues)                                                                             \
    X(canCreateMeetings)                                                                           \
    X(uiCanSeeUserPresenceStatuses)

// Pairs a pointer to a member with its name for the log, so that one loop can read or write any
// field of any object.
struct RoomPermissions::Field
{
    PermissionState RoomPermissions::*member;
    const char* name;
};

// Each list entry becomes one row: canShareScreen gives the pointer to m_canShareScreen and the
// text "m_canShareScreen". An entry without a matching member does not compile. The table is built
// on the first call and keeps the order of the list.
const QList<RoomPermissions::Field>& RoomPermissions::fields()
{
    static const QList<Field> table {
#define ROOM_PERMISSIONS_FIELD(name) { &RoomPermissions::m_##name, "m_" #name },
        ROOM_PERMISSIONS_FIELDS(ROOM_PERMISSIONS_FIELD)
#undef ROOM_PERMISSIONS_FIELD
    };
    return table;
}

// Every member is a field of the list, so none is left out of the byte form or the comparison.
#define ROOM_PERMISSIONS_COUNT(name) +1
// Each entry expands to +1, so the 25 entries give 25, and a PermissionState is one byte. A 26th
// member without an entry would make the class 26 bytes and stop the build. The check covers the
// number of members, not their order; a virtual method would break it too, because of the hidden
// pointer.
static_assert(sizeof(RoomPermissions)
        == (0 ROOM_PERMISSIONS_FIELDS(ROOM_PERMISSIONS_COUNT)) * sizeof(PermissionState),
    "every member of RoomPermissions is in ROOM_PERMISSIONS_FIELDS");
#undef ROOM_PERMISSIONS_COUNT

// PermissionState has no default constructor, so this compiles only while every member has an
// initialiser in the class, and the starting states come from there.
RoomPermissions::RoomPermissions() = default;

// All 25 parameters have the same type and mostly come in pairs, main thread before discussion at
// the start, so a swapped pair compiles unnoticed. A new field has to be added here by hand, as
// the field list does not generate this signature.
RoomPermissions::RoomPermissions(const PermissionState& canSendTextMessagesInMainThread,
    const PermissionState& canSendTextMessagesInDiscussion,
    const PermissionState& canEditOrDeleteOwnTextMessagesInMainThread,
    const PermissionState& canEditOrDeleteOwnTextMessagesInDiscussion,
    const PermissionState& canAttachOrDeleteFilesInOwnTextMessagesInMainThread,
    const PermissionState& canAttachOrDeleteFilesInOwnTextMessagesInDiscussion,
    const PermissionState& canSendFilesIntoRoomInMainThread,
    const PermissionState& canSendFilesIntoRoomInDiscussion,
    const PermissionState& canReactToTextMessagesWithEmojiInMainThread,
    const PermissionState& canReactToTextMessagesWithEmojiInDiscussion,
    const PermissionState& canChangePropertiesOfUnrelatedIssues,
    const PermissionState& canRecordMeetings, const PermissionState& canUseIntercom,
    const PermissionState& canIntercomListen, const PermissionState& canIntercomTalk,
    const PermissionState& canIntercomWatchVideo, const PermissionState& canIntercomStreamVideo,
    const PermissionState& canShareScreen, const PermissionState& canSendNudge,
    const PermissionState& uiCanSeeWhoReadTextMessageInMainThread,
    const PermissionState& uiCanSeeWhoReadTextMessageInDiscussion,
    const PermissionState& uiCanSeeRoomSidebar, const PermissionState& canCreateIssues,
    const PermissionState& canCreateMeetings, const PermissionState& uiCanSeeUserPresenceStatuses)
    : m_canSendTextMessagesInMainThread(canSendTextMessagesInMainThread)
    , m_canSendTextMessagesInDiscussion(canSendTextMessagesInDiscussion)
    , m_canEditOrDeleteOwnTextMessagesInMainThread(canEditOrDeleteOwnTextMessagesInMainThread)
    , m_canEditOrDeleteOwnTextMessagesInDiscussion(canEditOrDeleteOwnTextMessagesInDiscussion)
    , m_canAttachOrDeleteFilesInOwnTextMessagesInMainThread(
          canAttachOrDeleteFilesInOwnTextMessagesInMainThread)
    , m_canAttachOrDeleteFilesInOwnTextMessagesInDiscussion(
          canAttachOrDeleteFilesInOwnTextMessagesInDiscussion)
    , m_canSendFilesIntoRoomInMainThread(canSendFilesIntoRoomInMainThread)
    , m_canSendFilesIntoRoomInDiscussion(canSendFilesIntoRoomInDiscussion)
    , m_canReactToTextMessagesWithEmojiInMainThread(canReactToTextMessagesWithEmojiInMainThread)
    , m_canReactToTextMessagesWithEmojiInDiscussion(canReactToTextMessagesWithEmojiInDiscussion)
    , m_canChangePropertiesOfUnrelatedIssues(canChangePropertiesOfUnrelatedIssues)
    , m_canRecordMeetings(canRecordMeetings)
    , m_canUseIntercom(canUseIntercom)
    , m_canIntercomListen(canIntercomListen)
    , m_canIntercomTalk(canIntercomTalk)
    , m_canIntercomWatchVideo(canIntercomWatchVideo)
    , m_canIntercomStreamVideo(canIntercomStreamVideo)
    , m_canShareScreen(canShareScreen)
    , m_canSendNudge(canSendNudge)
    , m_uiCanSeeWhoReadTextMessageInMainThread(uiCanSeeWhoReadTextMessageInMainThread)
    , m_uiCanSeeWhoReadTextMessageInDiscussion(uiCanSeeWhoReadTextMessageInDiscussion)
    , m_uiCanSeeRoomSidebar(uiCanSeeRoomSidebar)
    , m_canCreateIssues(canCreateIssues)
    , m_canCreateMeetings(canCreateMeetings)
    , m_uiCanSeeUserPresenceStatuses(uiCanSeeUserPresenceStatuses)
{ }

// Returns a reference into this object, like the five accessors after it, so the result must not
// outlive the object; copy it when calling on a temporary.
const PermissionState& RoomPermissions::canSendTextMessages(bool inDiscussion) const
{
    return inDiscussion ? m_canSendTextMessagesInDiscussion : m_canSendTextMessagesInMainThread;
}

const PermissionState& RoomPermissions::canEditOrDeleteOwnTextMessages(bool inDiscussion) const
{
    return inDiscussion ? m_canEditOrDeleteOwnTextMessagesInDiscussion
                        : m_canEditOrDeleteOwnTextMessagesInMainThread;
}

const PermissionState& RoomPermissions::canAttachOrDeleteFilesInOwnTextMessages(
    bool inDiscussion) const
{
    return inDiscussion ? m_canAttachOrDeleteFilesInOwnTextMessagesInDiscussion
                        : m_canAttachOrDeleteFilesInOwnTextMessagesInMainThread;
}

const PermissionState& RoomPermissions::canSendFilesIntoRoom(bool inDiscussion) const
{
    return inDiscussion ? m_canSendFilesIntoRoomInDiscussion : m_canSendFilesIntoRoomInMainThread;
}

const PermissionState& RoomPermissions::canReactToTextMessagesWithEmoji(bool inDiscussion) const
{
    return inDiscussion ? m_canReactToTextMessagesWithEmojiInDiscussion
                        : m_canReactToTextMessagesWithEmojiInMainThread;
}

const PermissionState& RoomPermissions::uiCanSeeWhoReadTextMessage(bool inDiscussion) const
{
    return inDiscussion ? m_uiCanSeeWhoReadTextMessageInDiscussion
                        : m_uiCanSeeWhoReadTextMessageInMainThread;
}

const RoomPermissions& RoomPermissions::allGranted()
{
    // Built once from the field table and then shared by all callers.
    static const RoomPermissions value = uniform(PermissionState::Granted);
    return value;
}

const RoomPermissions& RoomPermissions::allDenied()
{
    static const RoomPermissions value = uniform(PermissionState::Denied);
    return value;
}

// Starts from a default object and overwrites every listed field, so the default states do not
// show in the result. A new list entry is covered without a change here.
RoomPermissions RoomPermissions::uniform(PermissionState::Value value)
{
    RoomPermissions permissions;
    for (const Field& field : fields()) {
        // The member access in `field.member` binds tighter than `.*`, so no parentheses are
        // needed on this side.
        permissions.*field.member = PermissionState(value);
    }
    return permissions;
}

bool RoomPermissions::operator==(const RoomPermissions& other) const
{
    // Stops at the first difference. As the table covers every member, two equal objects also give
    // the same byte form.
    for (const Field& field : fields()) {
        if (this->*field.member != other.*field.member)
            return false;
    }
    return true;
}

QByteArray RoomPermissions::toByteArray() const
{
    ArgMap map;
    // Keys count up from 1 along the table: canSendTextMessagesInMainThread gets 1, canShareScreen
    // 18 and uiCanSeeUserPresenceStatuses 25. An entry inserted before canRecordMeetings would
    // take its key 12 and shift all later ones, so bytes stored earlier would load into the wrong
    // fields. New entries belong at the end of the list.
    qint16 key = 1;
    // The parentheses around the member access are required, because the call to value() would
    // otherwise bind first.
    for (const Field& field : fields())
        map.insertInt8(key++, (this->*field.member).value());
    return map.toByteArray();
}

bool RoomPermissions::fromByteArray(const QByteArray& bytes, RoomPermissions* result)
{
    ArgMap map;
    // Only the map form is accepted here; there is no second format to try as in
    // GlobalPermissions. On failure `result` is left untouched.
    if (!ArgMap::fromByteArray(bytes, &map)) {
        qCritical() << "ArgMap::fromByteArray failed";
        return false;
    }
    // The fields are collected in a local object and assigned in one step at the end, so the
    // caller's object is not seen half filled.
    RoomPermissions read;
    qint16 key = 1;
    // Must count keys exactly as toByteArray() does. A key that is absent gives Inherited: bytes
    // with only keys 1 to 24 load with uiCanSeeUserPresenceStatuses Inherited. A number outside 0
    // to 2 is logged by fromInt() and gives Inherited too.
    for (const Field& field : fields())
        read.*field.member
            = PermissionState::fromInt(map.getInt8(key++, PermissionState::Inherited));
    *result = read;
    return true;
}

RoomPermissions RoomPermissions::fromByteArray(const QByteArray& bytes)
{
    RoomPermissions result;
    // The outcome is dropped, so unreadable bytes give a default-constructed object after the
    // logged message. A caller that must tell failure from real data needs the form with two
    // parameters.
    fromByteArray(bytes, &result);
    return result;
}

QString RoomPermissions::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    // States appear as numbers here, 0 for Denied, 1 for Granted and 2 for Inherited, while
    // GlobalPermissions::toString() writes their names. The order of the output is the key order.
    for (const Field& field : fields())
        helper.append(QLatin1String(field.name), QString::number((this->*field.member).value()));
    return helper.toString();
}
