#include "push_token_provider/src/push_token/PushTokenServerError.h"

#include <QDebug>

QString PushTokenServerError::name() const
{
    switch (m_value) {
    case NoError:
        return QStringLiteral("NoError");
    case ServerTooBusy:
        return QStringLiteral("ServerTooBusy");
    case TooManyRequests:
        return QStringLiteral("TooManyRequests");
    case BadRequest:
        return QStringLiteral("BadRequest");
    case InternalServerError:
        return QStringLiteral("InternalServerError");
    case UnspecifiedError:
        return QStringLiteral("UnspecifiedError");
    }
    qCritical() << "Unhandled case:" << int(m_value);
    return QString::number(int(m_value));
}

PushTokenServerError PushTokenServerError::fromInt(int value)
{
    switch (value) {
    case NoError:
    case ServerTooBusy:
    case TooManyRequests:
    case BadRequest:
    case InternalServerError:
        return PushTokenServerError(static_cast<Value>(value));
    case UnspecifiedError:
        return PushTokenServerError(UnspecifiedError);
    default:
        qCritical() << "Unhandled case:" << value;
        return PushTokenServerError(UnspecifiedError);
    }
}
