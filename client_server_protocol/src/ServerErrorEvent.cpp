/*
 * Converts the event to and from args that hold the explanation as element 0. The null flag is not
 * written, so the args do not tell a null event from a real one.
 */
#include "client_server_protocol/src/ServerErrorEvent.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"

#include <QDebug>

namespace client_server_protocol {

// Built during static initialisation, so static initialisers in other source files cannot count on
// it being ready.
const ServerErrorEvent ServerErrorEvent::PermissionDenied(QStringLiteral("Permission denied."));

ServerErrorEvent::ServerErrorEvent()
    : NetworkMessage(NetworkMessageType::ServerErrorEvent, true)
{ }

ServerErrorEvent::ServerErrorEvent(const QString& explanation)
    : NetworkMessage(NetworkMessageType::ServerErrorEvent, false)
    , m_explanation(explanation)
{ }

ArgList ServerErrorEvent::toArgs() const
{
    ArgList args;
    args.appendString(m_explanation);
    return args;
}

ServerErrorEvent ServerErrorEvent::fromArgs(const ArgList& args)
{
    QString explanation;
    if (!args.getString(0, &explanation)) {
        qCritical() << "Wrong args:" << args.toStringBounded();
        // Null, so that callers can tell unreadable args from a real error, even one with an empty
        // explanation.
        return ServerErrorEvent();
    }
    return ServerErrorEvent(explanation);
}

QString ServerErrorEvent::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_isNull"), isNull());
    helper.append(QStringLiteral("m_explanation"), m_explanation);
    return helper.toString();
}

} // namespace client_server_protocol
