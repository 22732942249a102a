/*
 * Converts between method names and enum values by using the value as an index into one table.
 */
#include "http_server_core/src/HttpRequestMethod.h"

#include <QDebug>

namespace {

// The order must match the enumerators of Value, and methodCount the number of entries, since
// indexes are cast both ways.
const char* const methodNames[]
    = { "GET", "HEAD", "POST", "PUT", "DELETE", "CONNECT", "OPTIONS", "TRACE", "PATCH" };
constexpr int methodCount = 9;

} // namespace

bool HttpRequestMethod::fromName(const QString& name, HttpRequestMethod* out)
{
    for (int i = 0; i < methodCount; ++i) {
        if (name.compare(QLatin1String(methodNames[i]), Qt::CaseInsensitive) == 0) {
            *out = HttpRequestMethod(static_cast<Value>(i));
            return true;
        }
    }
    // An unknown name leaves *out unchanged.
    return false;
}

QString HttpRequestMethod::name() const
{
    const int index = static_cast<int>(m_value);
    if (index < 0 || index >= methodCount) {
        qCritical() << "Unhandled case:" << index;
        return QStringLiteral("GET");
    }
    return QLatin1String(methodNames[index]);
}
