/*
 * Builds a RamInfo in bytes from two proc files: system totals come from /proc/meminfo, this
 * process's resident memory from /proc/self/statm. A file that can't be opened is logged and ends
 * the fetch with a default RamInfo. Nothing is kept between calls except the page size.
 */
#include "foundation/system_info_kit/src/impl/RamInfoFetcher.h"

#include <QDebug>
#include <QFile>

#include <unistd.h>

#include <cstdio>

namespace system_info_kit_impl {

RamInfo RamInfoFetcher::fetch()
{
    static const long long pageSize = sysconf(_SC_PAGESIZE);

    QFile meminfo(QStringLiteral("/proc/meminfo"));
    if (!meminfo.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qCritical() << "Error open /proc/meminfo";
        return RamInfo();
    }
    const QByteArray meminfoText = meminfo.readAll();
    long long totalKib = 0;
    long long freeKib = 0;
    // Relies on the total and free figures being on the first two lines, in that order.
    std::sscanf(meminfoText.constData(), "%*s %lld %*[^\n]\n %*s %lld", &totalKib, &freeKib);

    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qCritical() << "Error open /proc/self/statm";
        return RamInfo();
    }
    const QByteArray statmText = statm.readAll();
    long long residentPages = 0;
    // The second field is in pages: 300 pages of 4096 bytes become 1228800 bytes.
    std::sscanf(statmText.constData(), "%*u %lld", &residentPages);

    return RamInfo(totalKib * 1024, freeKib * 1024, residentPages * pageSize);
}

} // namespace system_info_kit_impl
