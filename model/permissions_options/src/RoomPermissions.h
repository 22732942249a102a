/*
 * Holds one room level as 25 separate PermissionState values. There are no public setters: an
 * object is filled through a constructor, the byte reader or a factory, and later changes only by
 * assigning a whole object. The getters return a field as it was set, Inherited included.
 * Resolving Inherited takes several levels and is the work of RoomPermissionsChain, which picks a
 * field from each level through a FieldGetter pointer. Bytes, comparison and log text all walk one
 * private field list.
 */
#pragma once

#include "model/permissions_options/src/PermissionState.h"

#include <QByteArray>
#include <QList>
#include <QString>

/// The 25 permissions of a user inside one room on one level: the server's basic level of a
/// room type, the level a public room sets for its members, or a member's personal level.
class RoomPermissions
{
public:
    /// All 25 Inherited.
    RoomPermissions();
    // All 25 parameters have the same type, so the compiler can't notice two swapped arguments;
    // the order is the only link between an argument and its field. It is the order in which the
    // members are declared below, and RoomPermissionsChain::derivative() passes its results in
    // this order too. Change these places together.
    RoomPermissions(const PermissionState& canSendTextMessagesInMainThread,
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
        const PermissionState& canCreateMeetings,
        const PermissionState& uiCanSeeUserPresenceStatuses);

    // The getters return a reference into this object, so the result must not outlive it; copy the
    // state when the level is a temporary. Each field getter takes no argument and is const, which
    // is what lets its address be used as a FieldGetter.
    const PermissionState& canSendTextMessagesInMainThread() const
    {
        return m_canSendTextMessagesInMainThread;
    }
    const PermissionState& canSendTextMessagesInDiscussion() const
    {
        return m_canSendTextMessagesInDiscussion;
    }
    const PermissionState& canEditOrDeleteOwnTextMessagesInMainThread() const
    {
        return m_canEditOrDeleteOwnTextMessagesInMainThread;
    }
    const PermissionState& canEditOrDeleteOwnTextMessagesInDiscussion() const
    {
        return m_canEditOrDeleteOwnTextMessagesInDiscussion;
    }
    const PermissionState& canAttachOrDeleteFilesInOwnTextMessagesInMainThread() const
    {
        return m_canAttachOrDeleteFilesInOwnTextMessagesInMainThread;
    }
    const PermissionState& canAttachOrDeleteFilesInOwnTextMessagesInDiscussion() const
    {
        return m_canAttachOrDeleteFilesInOwnTextMessagesInDiscussion;
    }
    const PermissionState& canSendFilesIntoRoomInMainThread() const
    {
        return m_canSendFilesIntoRoomInMainThread;
    }
    const PermissionState& canSendFilesIntoRoomInDiscussion() const
    {
        return m_canSendFilesIntoRoomInDiscussion;
    }
    const PermissionState& canReactToTextMessagesWithEmojiInMainThread() const
    {
        return m_canReactToTextMessagesWithEmojiInMainThread;
    }
    const PermissionState& canReactToTextMessagesWithEmojiInDiscussion() const
    {
        return m_canReactToTextMessagesWithEmojiInDiscussion;
    }
    // This permission has no split between main thread and discussion: one field answers for both,
    // so it has no overload with a bool below.
    const PermissionState& canChangePropertiesOfUnrelatedIssues() const
    {
        return m_canChangePropertiesOfUnrelatedIssues;
    }
    const PermissionState& canRecordMeetings() const { return m_canRecordMeetings; }
    // The intercom getters are independent of each other. A denied canUseIntercom does not change
    // what canIntercomTalk returns, so a caller that depends on both has to ask for both.
    const PermissionState& canUseIntercom() const { return m_canUseIntercom; }
    const PermissionState& canIntercomListen() const { return m_canIntercomListen; }
    const PermissionState& canIntercomTalk() const { return m_canIntercomTalk; }
    const PermissionState& canIntercomWatchVideo() const { return m_canIntercomWatchVideo; }
    const PermissionState& canIntercomStreamVideo() const { return m_canIntercomStreamVideo; }
    const PermissionState& canShareScreen() const { return m_canShareScreen; }
    const PermissionState& canSendNudge() const { return m_canSendNudge; }
    const PermissionState& uiCanSeeWhoReadTextMessageInMainThread() const
    {
        return m_uiCanSeeWhoReadTextMessageInMainThread;
    }
    const PermissionState& uiCanSeeWhoReadTextMessageInDiscussion() const
    {
        return m_uiCanSeeWhoReadTextMessageInDiscussion;
    }
    const PermissionState& uiCanSeeRoomSidebar() const { return m_uiCanSeeRoomSidebar; }
    const PermissionState& canCreateIssues() const { return m_canCreateIssues; }
    const PermissionState& canCreateMeetings() const { return m_canCreateMeetings; }
    const PermissionState& uiCanSeeUserPresenceStatuses() const
    {
        return m_uiCanSeeUserPresenceStatuses;
    }

    // The discussion field when `inDiscussion` is true, the main-thread field otherwise.
    const PermissionState& canSendTextMessages(bool inDiscussion) const;
    // Twelve of the 25 fields form six pairs of main thread and discussion, and each pair has one
    // selector here; the other 13 fields stand alone. Because of the bool parameter a selector
    // can't serve as a FieldGetter, so chains are built from the two separate getters instead.
    const PermissionState& canEditOrDeleteOwnTextMessages(bool inDiscussion) const;
    const PermissionState& canAttachOrDeleteFilesInOwnTextMessages(bool inDiscussion) const;
    const PermissionState& canSendFilesIntoRoom(bool inDiscussion) const;
    const PermissionState& canReactToTextMessagesWithEmoji(bool inDiscussion) const;
    const PermissionState& uiCanSeeWhoReadTextMessage(bool inDiscussion) const;

    // ServerProperty puts this level at the top of the chains it resolves, so that a field left
    // Inherited by the stored level has a state above it to fall back on.
    static const RoomPermissions& allGranted();
    static const RoomPermissions& allDenied();

    // Compares the states as set on this level, not what they resolve to. A level with all fields
    // Inherited therefore differs from allGranted(), even where a chain would give both the same
    // effect.
    bool operator==(const RoomPermissions& other) const;
    // Derived from operator==, so the two can't disagree when a field is added.
    bool operator!=(const RoomPermissions& other) const { return !(*this == other); }

    // Writes the level unresolved, so Inherited fields are still Inherited after reading the bytes
    // back. ServerProperty keeps this form as its data.
    QByteArray toByteArray() const;
    /// False, with `result` unchanged, for bytes that are no valid map.
    static bool fromByteArray(const QByteArray& bytes, RoomPermissions* result);
    /// All Inherited with the reader applied: unreadable bytes give all Inherited.
    static RoomPermissions fromByteArray(const QByteArray& bytes);

    // Shows the states of this level alone; for effective permissions, call it on the result of
    // RoomPermissionsChain::derivative().
    QString toString() const;

    using FieldGetter = const PermissionState& (RoomPermissions::*)() const;

private:
    // A declaration is enough here, since the header only names the type inside a returned
    // reference; the code that walks the list needs the full definition. Keys are part of the
    // stored bytes, so existing fields must keep theirs: renumbering them would make older bytes
    // load into the wrong fields.
    struct Field;
    /// The fields in key order, key 1 first: the one list that the byte form (sent and stored),
    /// the comparison and the log form all walk.
    static const QList<Field>& fields();
    static RoomPermissions uniform(PermissionState::Value value);

    // The initialisers make Inherited the state of a field that a constructor does not set itself,
    // so a level never holds an unset state.
    PermissionState m_canSendTextMessagesInMainThread = PermissionState::Inherited;
    PermissionState m_canSendTextMessagesInDiscussion = PermissionState::Inherited;
    PermissionState m_canEditOrDeleteOwnTextMessagesInMainThread = PermissionState::Inherited;
    PermissionState m_canEditOrDeleteOwnTextMessagesInDiscussion = PermissionState::Inherited;
    PermissionState m_canAttachOrDeleteFilesInOwnTextMessagesInMainThread
        = PermissionState::Inherited;
    PermissionState m_canAttachOrDeleteFilesInOwnTextMessagesInDiscussion
        = PermissionState::Inherited;
    // Sending files into the room is a separate pair from attaching files to one's own messages
    // above. Granting or denying one leaves the other as it is.
    PermissionState m_canSendFilesIntoRoomInMainThread = PermissionState::Inherited;
    PermissionState m_canSendFilesIntoRoomInDiscussion = PermissionState::Inherited;
    PermissionState m_canReactToTextMessagesWithEmojiInMainThread = PermissionState::Inherited;
    PermissionState m_canReactToTextMessagesWithEmojiInDiscussion = PermissionState::Inherited;
    // From here on a field covers the whole room, except for the pair on who read a message
    // further down.
    PermissionState m_canChangePropertiesOfUnrelatedIssues = PermissionState::Inherited;
    PermissionState m_canRecordMeetings = PermissionState::Inherited;
    PermissionState m_canUseIntercom = PermissionState::Inherited;
    PermissionState m_canIntercomListen = PermissionState::Inherited;
    PermissionState m_canIntercomTalk = PermissionState::Inherited;
    PermissionState m_canIntercomWatchVideo = PermissionState::Inherited;
    PermissionState m_canIntercomStreamVideo = PermissionState::Inherited;
    PermissionState m_canShareScreen = PermissionState::Inherited;
    PermissionState m_canSendNudge = PermissionState::Inherited;
    PermissionState m_uiCanSeeWhoReadTextMessageInMainThread = PermissionState::Inherited;
    PermissionState m_uiCanSeeWhoReadTextMessageInDiscussion = PermissionState::Inherited;
    PermissionState m_uiCanSeeRoomSidebar = PermissionState::Inherited;
    PermissionState m_canCreateIssues = PermissionState::Inherited;
    PermissionState m_canCreateMeetings = PermissionState::Inherited;
    // A new permission needs a member, a getter, a constructor parameter and an entry in fields(),
    // plus a method and an argument in RoomPermissionsChain. A forgotten argument there stops the
    // build, but a forgotten entry in fields() does not: the field would then silently be absent
    // from the bytes, the comparison and the log text.
    PermissionState m_uiCanSeeUserPresenceStatuses = PermissionState::Inherited;
};
