/*
 * Writes a health sample as a flat run of typed elements and rebuilds it from the same run. No
 * field names are passed to the list, so writer and reader must agree on order and type line by
 * line: eight qint64, three double, four qint32, then one more qint64. That last element may be
 * absent from the input, while the fifteen before it are required. Failure is reported through the
 * return value alone.
 */
#include "client_server_protocol/src/impl/ServerHealthSerializer.h"

#include "model/sessions_health/src/OrlimoServerHealth.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"

namespace client_server_protocol_impl {

QByteArray ServerHealthSerializer::toByteArray(const OrlimoServerHealth& serverHealth)
{
    ArgList args;
    args.appendInt64(serverHealth.serverUptimeInMillis());
    args.appendInt64(serverHealth.samplingTimestampInMillis());
    args.appendInt64(serverHealth.totalDiskSpaceInBytes());
    args.appendInt64(serverHealth.diskSpaceUsedByDatabaseInBytes());
    args.appendInt64(serverHealth.diskSpaceUsedByAttachmentsInBytes());
    args.appendInt64(serverHealth.totalRamInBytes());
    args.appendInt64(serverHealth.freeRamInBytes());
    args.appendInt64(serverHealth.ramUsedByCurrentProcessInBytes());
    args.appendDouble(serverHealth.totalCpuUsageInPercents());
    args.appendDouble(serverHealth.cpuUsageByCurrentProcessInPercents());
    args.appendDouble(serverHealth.cpuUsageByMainThreadInPercents());
    args.appendInt32(serverHealth.tcpDataInputInBytesPerSecond());
    args.appendInt32(serverHealth.tcpDataOutputInBytesPerSecond());
    args.appendInt32(serverHealth.udpDataInputInBytesPerSecond());
    args.appendInt32(serverHealth.udpDataOutputInBytesPerSecond());
    // Added to the wire form after the others, hence out of the value's own order.
    args.appendInt64(serverHealth.freeDiskSpaceInBytes());
    return args.data();
}

bool ServerHealthSerializer::fromByteArray(
    const QByteArray& serializedServerHealth, OrlimoServerHealth* serverHealth)
{
    // Zero bytes are accepted as a default-made sample, although the writer above has no null
    // shortcut and appends its elements in each case.
    if (serializedServerHealth.isEmpty()) {
        *serverHealth = OrlimoServerHealth();
        return true;
    }
    ArgReader it(serializedServerHealth);
    // Each value gets its own statement, since C++ does not fix the order in which constructor
    // arguments are evaluated and the reads must follow the wire order.
    const qint64 serverUptimeInMillis = it.nextInt64();
    const qint64 samplingTimestampInMillis = it.nextInt64();
    const qint64 totalDiskSpaceInBytes = it.nextInt64();
    const qint64 diskSpaceUsedByDatabaseInBytes = it.nextInt64();
    const qint64 diskSpaceUsedByAttachmentsInBytes = it.nextInt64();
    const qint64 totalRamInBytes = it.nextInt64();
    const qint64 freeRamInBytes = it.nextInt64();
    const qint64 ramUsedByCurrentProcessInBytes = it.nextInt64();
    const double totalCpuUsageInPercents = it.nextDouble();
    const double cpuUsageByCurrentProcessInPercents = it.nextDouble();
    const double cpuUsageByMainThreadInPercents = it.nextDouble();
    const qint32 tcpDataInputInBytesPerSecond = it.nextInt32();
    const qint32 tcpDataOutputInBytesPerSecond = it.nextInt32();
    const qint32 udpDataInputInBytesPerSecond = it.nextInt32();
    const qint32 udpDataOutputInBytesPerSecond = it.nextInt32();
    // Input of 15 elements ends before this one and gives -1; input of 16 gives the sent value. It
    // is read last but is the fourth constructor argument, between the total disk space and the
    // database's share. Its neighbours there are qint64 too, so a swap would compile.
    const qint64 freeDiskSpaceInBytes = it.hasNext() ? it.nextInt64() : -1;
    // One check covers all the reads above, and it has to come before the output is assigned.
    if (it.hasError()) {
        return false;
    }
    *serverHealth = OrlimoServerHealth(serverUptimeInMillis, samplingTimestampInMillis,
        totalDiskSpaceInBytes, freeDiskSpaceInBytes, diskSpaceUsedByDatabaseInBytes,
        diskSpaceUsedByAttachmentsInBytes, totalRamInBytes, freeRamInBytes,
        ramUsedByCurrentProcessInBytes, totalCpuUsageInPercents, cpuUsageByCurrentProcessInPercents,
        cpuUsageByMainThreadInPercents, tcpDataInputInBytesPerSecond, tcpDataOutputInBytesPerSecond,
        udpDataInputInBytesPerSecond, udpDataOutputInBytesPerSecond);
    return true;
}

} // namespace client_server_protocol_impl
