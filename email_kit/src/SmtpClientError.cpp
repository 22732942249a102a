/*
 * Converts mail outcomes from plain numbers and into text, and registers their type with Qt's
 * meta-object system. The range check and the two switches depend on the set of enum values, so a
 * value added after the last one needs all three changed.
 */
#include "email_kit/src/SmtpClientError.h"

namespace {
// Initialised for its side effect alone: queued delivery needs the type registered.
const int registered = qRegisterMetaType<SmtpClientError>("SmtpClientError");
}

SmtpClientError SmtpClientError::fromInt(int value)
{
    // Correct only while the enum has no gaps, since the cast below takes the whole range.
    if (value < NoError || value > InconsistentStateError) {
        qCritical() << "Unexpected value:" << value;
        return SmtpClientError();
    }
    return SmtpClientError(static_cast<Value>(value));
}

QString SmtpClientError::name() const
{
    switch (m_value) {
    case NoError:
        return QStringLiteral("NoError");
    case ConnectionError:
        return QStringLiteral("ConnectionError");
    case AuthError:
        return QStringLiteral("AuthError");
    case SmtpServerError:
        return QStringLiteral("SmtpServerError");
    case InconsistentStateError:
        return QStringLiteral("InconsistentStateError");
    }
    qCritical() << "Unexpected SmtpClientError::m_value:" << int(m_value);
    // Reached only with a number outside the enum, such as 7, which gives "Unknown(7)".
    return QStringLiteral("Unknown(%1)").arg(int(m_value));
}

QString SmtpClientError::description() const
{
    switch (m_value) {
    case NoError:
        return QString();
    case ConnectionError:
        return QStringLiteral("Connection to SMTP server failed");
    case AuthError:
        return QStringLiteral("Authentication to SMTP server failed");
    case SmtpServerError:
        return QStringLiteral("SMTP server internal error occurred");
    case InconsistentStateError:
        return QStringLiteral("Inconsistent state error");
    }
    return QStringLiteral("Unhandled case: ") + QString::number(int(m_value));
}

QDebug operator<<(QDebug debug, const SmtpClientError& error)
{
    // Puts the caller's quote and space settings back on return.
    QDebugStateSaver saver(debug);
    debug.noquote().nospace() << "SmtpClientError::" << error.name();
    return debug;
}
