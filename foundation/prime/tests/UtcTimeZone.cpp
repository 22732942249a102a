/*
 * Sets TZ and calls tzset after each change, as the C library keeps the parsed zone; an unset TZ
 * is unset again, not left empty.
 */
#include "foundation/prime/tests/UtcTimeZone.h"

#include <QtGlobal>

#include <time.h>

UtcTimeZone::UtcTimeZone(const QByteArray& zone)
    : m_hadZone(qEnvironmentVariableIsSet("TZ"))
    , m_previousZone(qgetenv("TZ"))
{
    qputenv("TZ", zone);
    tzset();
}

UtcTimeZone::~UtcTimeZone()
{
    if (m_hadZone)
        qputenv("TZ", m_previousZone);
    else
        qunsetenv("TZ");
    tzset();
}
