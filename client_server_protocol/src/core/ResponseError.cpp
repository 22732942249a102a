/*
 * Holds an outcome as a code and a text and converts it to and from bytes, where empty bytes stand
 * for code 0 in both directions. Decoding falls back to the no-error value when the bytes cannot
 * be read, and the log entry is then the only trace of the failure.
 */
#include "client_server_protocol/src/core/ResponseError.h"

#include "foundation/prime/src/ToStringHelper.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

#include <QDebug>

namespace client_server_protocol {

ResponseError::ResponseError()
    : m_errorCode(0)
{ }

// A text given without a code gets code 1, so hasError() is true even when the text is empty.
ResponseError::ResponseError(const QString& errorText)
    : m_errorCode(1)
    , m_errorText(errorText)
{ }

ResponseError::ResponseError(qint8 errorCode, const QString& errorText)
    : m_errorCode(errorCode)
    , m_errorText(errorText)
{ }

QByteArray ResponseError::toByteArray() const
{
    // The text is not looked at, so a text held beside code 0 does not survive a round trip.
    if (m_errorCode == 0) {
        return QByteArray();
    }
    ArgList args;
    args.appendInt8(m_errorCode);
    args.appendString(m_errorText);
    return args.data();
}

ResponseError ResponseError::fromByteArray(const QByteArray& serializedResponseError)
{
    if (serializedResponseError.isEmpty()) {
        return ResponseError();
    }
    ArgList args;
    if (!ArgList::fromByteArray(serializedResponseError, &args)) {
        qCritical() << "Invalid serializedResponseError";
        return ResponseError();
    }
    // The reads must follow the order of the appends in toByteArray(): Int8 code, then String
    // text. One check after both is enough.
    ArgReader it(args);
    const qint8 errorCode = it.nextInt8();
    const QString errorText = it.nextString();
    if (it.hasError()) {
        qCritical() << QString(QStringLiteral("Wrong args; it=") + it.toStringBounded());
        return ResponseError();
    }
    return ResponseError(errorCode, errorText);
}

QString ResponseError::toString() const
{
    ToStringHelper helper(ToStringHelper::classNameOf(Q_FUNC_INFO), QString());
    helper.append(QStringLiteral("m_errorCode"), QString::number(m_errorCode));
    helper.append(QStringLiteral("m_errorText"), m_errorText);
    return helper.toString();
}

} // namespace client_server_protocol
