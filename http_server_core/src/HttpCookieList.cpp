/*
 * Finds a cookie by its exact, case-sensitive name and joins the masked texts for logging.
 */
#include "http_server_core/src/HttpCookieList.h"

HttpCookie HttpCookieList::findHttpCookieByName(const QString& name) const
{
    for (const HttpCookie& cookie : *this) {
        if (cookie.name() == name) {
            return cookie;
        }
    }
    return HttpCookie();
}

QString HttpCookieList::toString() const
{
    QString text;
    for (qsizetype i = 0; i < size(); ++i) {
        text += at(i).toMaskedString();
        // A null cookie adds no text, so leading ones must not produce a separator.
        if (i + 1 < size() && !text.isEmpty()) {
            text += QStringLiteral(", ");
        }
    }
    return QStringLiteral("HttpCookieList[") + text + QStringLiteral("]");
}
