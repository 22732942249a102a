/*
 * Turns the broadcast into args and back by position: user id, room id, typing flag and two
 * trailing ids. toArgs() writes all five, while fromArgs() also accepts the first three or four. A
 * broadcast read from three elements and sent on therefore goes out with five, the last two being
 * -1.
 */
#include "client_server_protocol/src/TypingStateBroadcast.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"

#include <QDebug>

namespace client_server_protocol {

TypingStateBroadcast::TypingStateBroadcast()
    : NetworkMessage(NetworkMessageType::TypingStateBroadcast, true)
    , m_userId(0)
    , m_roomId(0)
    , m_isTyping(false)
    , m_editingTextMessageId(-1)
    , m_extraId(0)
{ }

TypingStateBroadcast::TypingStateBroadcast(
    qint64 userId, qint64 roomId, bool isTyping, qint64 editingTextMessageId, qint64 extraId)
    : NetworkMessage(NetworkMessageType::TypingStateBroadcast, false)
    , m_userId(userId)
    , m_roomId(roomId)
    , m_isTyping(isTyping)
    , m_editingTextMessageId(editingTextMessageId)
    , m_extraId(extraId)
{ }

TypingStateBroadcast::~TypingStateBroadcast() = default;

ArgList TypingStateBroadcast::toArgs() const
{
    ArgList args;
    // The order of these calls gives the indexes 0 to 4 that fromArgs() reads, so the two must
    // change together.
    args.appendInt64(m_userId);
    args.appendInt64(m_roomId);
    args.appendBool(m_isTyping);
    args.appendInt64(m_editingTextMessageId);
    args.appendInt64(m_extraId);
    return args;
}

QString TypingStateBroadcast::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("m_userId"), m_userId);
    helper.append(QStringLiteral("m_roomId"), m_roomId);
    helper.append(QStringLiteral("m_isTyping"), m_isTyping);
    helper.append(QStringLiteral("m_editingTextMessageId"), m_editingTextMessageId);
    return helper.toString();
}

TypingStateBroadcast TypingStateBroadcast::fromArgs(const ArgList& args)
{
    qint64 userId = 0;
    qint64 roomId = 0;
    bool isTyping = false;
    // The first three elements are required; one that cannot be read makes the whole broadcast
    // null.
    if (!args.getInt64(0, &userId) || !args.getInt64(1, &roomId) || !args.getBool(2, &isTyping)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return TypingStateBroadcast();
    }
    // Older clients send neither trailing id; -1 stands for the one they did not send.
    qint64 editingTextMessageId = -1;
    qint64 extraId = -1;
    // The size is tested first, so an absent id keeps its -1 while a present one of the wrong type
    // is an error. With four elements, index 3 is read and extraId stays -1; elements after index
    // 4 are ignored.
    if ((args.size() > 3 && !args.getInt64(3, &editingTextMessageId))
        || (args.size() > 4 && !args.getInt64(4, &extraId))) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        return TypingStateBroadcast();
    }
    return TypingStateBroadcast(userId, roomId, isTyping, editingTextMessageId, extraId);
}

} // namespace client_server_protocol
