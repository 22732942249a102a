#include "model/permissions_options/src/RoomPermissions.h"

#include "foundation/prime/src/StringUtil.h"
#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgMap.h"

#include <QDebug>
#include <QList>

namespace {

constexpr int RoomPermissionsFieldCount = 25;

RoomPermissions roomPermissionsFromStates(const QList<PermissionState>& states)
{
    Q_ASSERT(states.size() == RoomPermissionsFieldCount);
    return RoomPermissions(states.at(0), states.at(1), states.at(2), states.at(3), states.at(4),
        states.at(5), states.at(6), states.at(7), states.at(8), states.at(9), states.at(10),
        states.at(11), states.at(12), states.at(13), states.at(14), states.at(15), states.at(16),
        states.at(17), states.at(18), states.at(19), states.at(20), states.at(21), states.at(22),
        states.at(23), states.at(24));
}

RoomPermissions uniformRoomPermissions(PermissionState::Value value)
{
    return roomPermissionsFromStates(
        QList<PermissionState>(RoomPermissionsFieldCount, PermissionState(value)));
}

} // namespace

RoomPermissions::RoomPermissions()
    : RoomPermissions(uniformRoomPermissions(PermissionState::Inherited))
{ }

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
    static const RoomPermissions value = uniformRoomPermissions(PermissionState::Granted);
    return value;
}

const RoomPermissions& RoomPermissions::allDenied()
{
    static const RoomPermissions value = uniformRoomPermissions(PermissionState::Denied);
    return value;
}

const QList<RoomPermissions::FieldGetter>& RoomPermissions::fieldGetters()
{
    static const QList<FieldGetter> getters {
        &RoomPermissions::canSendTextMessagesInMainThread,
        &RoomPermissions::canSendTextMessagesInDiscussion,
        &RoomPermissions::canEditOrDeleteOwnTextMessagesInMainThread,
        &RoomPermissions::canEditOrDeleteOwnTextMessagesInDiscussion,
        &RoomPermissions::canAttachOrDeleteFilesInOwnTextMessagesInMainThread,
        &RoomPermissions::canAttachOrDeleteFilesInOwnTextMessagesInDiscussion,
        &RoomPermissions::canSendFilesIntoRoomInMainThread,
        &RoomPermissions::canSendFilesIntoRoomInDiscussion,
        &RoomPermissions::canReactToTextMessagesWithEmojiInMainThread,
        &RoomPermissions::canReactToTextMessagesWithEmojiInDiscussion,
        &RoomPermissions::canChangePropertiesOfUnrelatedIssues,
        &RoomPermissions::canRecordMeetings,
        &RoomPermissions::canUseIntercom,
        &RoomPermissions::canIntercomListen,
        &RoomPermissions::canIntercomTalk,
        &RoomPermissions::canIntercomWatchVideo,
        &RoomPermissions::canIntercomStreamVideo,
        &RoomPermissions::canShareScreen,
        &RoomPermissions::canSendNudge,
        &RoomPermissions::uiCanSeeWhoReadTextMessageInMainThread,
        &RoomPermissions::uiCanSeeWhoReadTextMessageInDiscussion,
        &RoomPermissions::uiCanSeeRoomSidebar,
        &RoomPermissions::canCreateIssues,
        &RoomPermissions::canCreateMeetings,
        &RoomPermissions::uiCanSeeUserPresenceStatuses,
    };
    return getters;
}

bool RoomPermissions::operator==(const RoomPermissions& other) const
{
    for (const FieldGetter getter : fieldGetters()) {
        if ((this->*getter)() != (other.*getter)())
            return false;
    }
    return true;
}

QByteArray RoomPermissions::toByteArray() const
{
    ArgMap map;
    qint16 key = 1;
    for (const FieldGetter getter : fieldGetters())
        map.insertInt8(key++, (this->*getter)().value());
    return map.toByteArray();
}

bool RoomPermissions::fromByteArray(const QByteArray& bytes, RoomPermissions* result)
{
    ArgMap map;
    if (!ArgMap::fromByteArray(bytes, &map)) {
        qCritical() << "ArgMap::fromByteArray failed";
        return false;
    }
    QList<PermissionState> states;
    states.reserve(RoomPermissionsFieldCount);
    for (qint16 key = 1; key <= RoomPermissionsFieldCount; ++key)
        states.append(PermissionState::fromInt(map.getInt8(key, PermissionState::Inherited)));
    *result = roomPermissionsFromStates(states);
    return true;
}

RoomPermissions RoomPermissions::fromByteArray(const QByteArray& bytes)
{
    RoomPermissions result;
    fromByteArray(bytes, &result);
    return result;
}

QString RoomPermissions::toString() const
{
    ToStringHelper helper(
        StringUtil::shortClassNameFromFullMethodName(QString::fromUtf8(Q_FUNC_INFO)), QString());
    helper.append(QStringLiteral("m_canSendTextMessagesInMainThread"),
        QString::number(m_canSendTextMessagesInMainThread.value()));
    helper.append(QStringLiteral("m_canSendTextMessagesInDiscussion"),
        QString::number(m_canSendTextMessagesInDiscussion.value()));
    helper.append(QStringLiteral("m_canEditOrDeleteOwnTextMessagesInMainThread"),
        QString::number(m_canEditOrDeleteOwnTextMessagesInMainThread.value()));
    helper.append(QStringLiteral("m_canEditOrDeleteOwnTextMessagesInDiscussion"),
        QString::number(m_canEditOrDeleteOwnTextMessagesInDiscussion.value()));
    helper.append(QStringLiteral("m_canAttachOrDeleteFilesInOwnTextMessagesInMainThread"),
        QString::number(m_canAttachOrDeleteFilesInOwnTextMessagesInMainThread.value()));
    helper.append(QStringLiteral("m_canAttachOrDeleteFilesInOwnTextMessagesInDiscussion"),
        QString::number(m_canAttachOrDeleteFilesInOwnTextMessagesInDiscussion.value()));
    helper.append(QStringLiteral("m_canSendFilesIntoRoomInMainThread"),
        QString::number(m_canSendFilesIntoRoomInMainThread.value()));
    helper.append(QStringLiteral("m_canSendFilesIntoRoomInDiscussion"),
        QString::number(m_canSendFilesIntoRoomInDiscussion.value()));
    helper.append(QStringLiteral("m_canReactToTextMessagesWithEmojiInMainThread"),
        QString::number(m_canReactToTextMessagesWithEmojiInMainThread.value()));
    helper.append(QStringLiteral("m_canReactToTextMessagesWithEmojiInDiscussion"),
        QString::number(m_canReactToTextMessagesWithEmojiInDiscussion.value()));
    helper.append(QStringLiteral("m_canChangePropertiesOfUnrelatedIssues"),
        QString::number(m_canChangePropertiesOfUnrelatedIssues.value()));
    helper.append(
        QStringLiteral("m_canRecordMeetings"), QString::number(m_canRecordMeetings.value()));
    helper.append(QStringLiteral("m_canUseIntercom"), QString::number(m_canUseIntercom.value()));
    helper.append(
        QStringLiteral("m_canIntercomListen"), QString::number(m_canIntercomListen.value()));
    helper.append(QStringLiteral("m_canIntercomTalk"), QString::number(m_canIntercomTalk.value()));
    helper.append(QStringLiteral("m_canIntercomWatchVideo"),
        QString::number(m_canIntercomWatchVideo.value()));
    helper.append(QStringLiteral("m_canIntercomStreamVideo"),
        QString::number(m_canIntercomStreamVideo.value()));
    helper.append(QStringLiteral("m_canShareScreen"), QString::number(m_canShareScreen.value()));
    helper.append(QStringLiteral("m_canSendNudge"), QString::number(m_canSendNudge.value()));
    helper.append(QStringLiteral("m_uiCanSeeWhoReadTextMessageInMainThread"),
        QString::number(m_uiCanSeeWhoReadTextMessageInMainThread.value()));
    helper.append(QStringLiteral("m_uiCanSeeWhoReadTextMessageInDiscussion"),
        QString::number(m_uiCanSeeWhoReadTextMessageInDiscussion.value()));
    helper.append(
        QStringLiteral("m_uiCanSeeRoomSidebar"), QString::number(m_uiCanSeeRoomSidebar.value()));
    helper.append(QStringLiteral("m_canCreateIssues"), QString::number(m_canCreateIssues.value()));
    helper.append(
        QStringLiteral("m_canCreateMeetings"), QString::number(m_canCreateMeetings.value()));
    helper.append(QStringLiteral("m_uiCanSeeUserPresenceStatuses"),
        QString::number(m_uiCanSeeUserPresenceStatuses.value()));
    return helper.toString();
}
