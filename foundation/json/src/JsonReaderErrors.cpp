/*
 * Joins the collected error texts into one labelled, bracketed string.
 */
#include "foundation/json/src/JsonReaderErrors.h"

QString JsonReaderErrors::toString() const
{
    return QStringLiteral("JsonReaderErrors[") + m_errors.join(QStringLiteral("; "))
        + QLatin1Char(']');
}
