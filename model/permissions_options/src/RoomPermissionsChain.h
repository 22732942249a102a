/*
 * Collects levels through append() and then answers either for one field, as a chain still to be
 * resolved, or for all fields at once through derivative(). Reading changes nothing, so more
 * levels may be appended between reads.
 */
#pragma once

#include "model/permissions_options/src/PermissionStateChain.h"
#include "model/permissions_options/src/RoomPermissions.h"

#include <QList>

/// Room permission levels, most general first, each with a restrict-only flag; resolved field
/// by field through `PermissionStateChain`.
class RoomPermissionsChain
{
public:
    // Starts without levels. ServerProperty appends an all-granted level first, so that its chains
    // have a definite state at the top.
    RoomPermissionsChain() = default;

    // The flag belongs to the whole level and goes along with each of its 25 states into the field
    // chains.
    void append(const RoomPermissions& level, bool restrictOnly);

    // A returned chain is a snapshot: levels appended afterwards are not in it.
    PermissionStateChain canSendTextMessagesInMainThread() const;
    PermissionStateChain canSendTextMessagesInDiscussion() const;
    PermissionStateChain canEditOrDeleteOwnTextMessagesInMainThread() const;
    PermissionStateChain canEditOrDeleteOwnTextMessagesInDiscussion() const;
    PermissionStateChain canAttachOrDeleteFilesInOwnTextMessagesInMainThread() const;
    PermissionStateChain canAttachOrDeleteFilesInOwnTextMessagesInDiscussion() const;
    PermissionStateChain canSendFilesIntoRoomInMainThread() const;
    PermissionStateChain canSendFilesIntoRoomInDiscussion() const;
    PermissionStateChain canReactToTextMessagesWithEmojiInMainThread() const;
    PermissionStateChain canReactToTextMessagesWithEmojiInDiscussion() const;
    PermissionStateChain canChangePropertiesOfUnrelatedIssues() const;
    PermissionStateChain canRecordMeetings() const;
    PermissionStateChain canUseIntercom() const;
    PermissionStateChain canIntercomListen() const;
    PermissionStateChain canIntercomTalk() const;
    PermissionStateChain canIntercomWatchVideo() const;
    PermissionStateChain canIntercomStreamVideo() const;
    PermissionStateChain canShareScreen() const;
    PermissionStateChain canSendNudge() const;
    PermissionStateChain uiCanSeeWhoReadTextMessageInMainThread() const;
    PermissionStateChain uiCanSeeWhoReadTextMessageInDiscussion() const;
    PermissionStateChain uiCanSeeRoomSidebar() const;
    PermissionStateChain canCreateIssues() const;
    PermissionStateChain canCreateMeetings() const;
    PermissionStateChain uiCanSeeUserPresenceStatuses() const;

    /// The effective permissions; a state a level may not take counts as Inherited.
    RoomPermissions derivative() const;

private:
    PermissionStateChain chainOf(RoomPermissions::FieldGetter field) const;

    // Runs parallel to the flags below; append() alone adds to them, always to both.
    QList<RoomPermissions> m_levels;
    QList<bool> m_restrictOnlyFlags;
};
