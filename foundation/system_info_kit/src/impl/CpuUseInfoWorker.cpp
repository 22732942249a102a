/*
 * Measures CPU use from the kernel's tick counters in /proc. The counters only give running
 * totals, so fetch subtracts the totals kept from the previous sample, and shares turns the
 * differences into percentages. Each sampling step sends the result through one signal to the
 * connected monitors. The kept totals have no lock here, so calls to fetch must not overlap.
 */
#include "foundation/system_info_kit/src/impl/CpuUseInfoWorker.h"

#include "foundation/system_info_kit/src/impl/CpuUseInfoMonitorImpl.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>

#include <cstdio>

namespace system_info_kit_impl {

namespace {

// Reads up to the end of the file rather than by its size, since /proc files report a size of 0.
bool readWhole(const QString& path, QByteArray* content)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    *content = file.readAll();
    return true;
}

qint64 taskCpuTicks(const QByteArray& stat)
{
    // sscanf leaves a number it cannot read untouched, so short text counts as 0 ticks.
    long long utime = 0;
    long long stime = 0;
    std::sscanf(stat.constData(), "%*d %*s %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lld %lld",
        &utime, &stime);
    return utime + stime;
}

} // namespace

CpuUseInfoWorker* CpuUseInfoWorker::global()
{
    // Made on the first call and shared by later ones.
    static CpuUseInfoWorker worker;
    return &worker;
}

void CpuUseInfoWorker::addMonitor(CpuUseInfoMonitorImpl* monitor)
{
    // A queued connection, as used between threads, needs the argument type registered at run
    // time.
    qRegisterMetaType<CpuUseInfo>("CpuUseInfo");
    connect(this, &CpuUseInfoWorker::cpuUseInfoChanged, monitor, &CpuUseInfoMonitorImpl::setInfo);
    watchMonitor(monitor);
}

QMetaMethod CpuUseInfoWorker::sampleSignal() const
{
    return QMetaMethod::fromSignal(&CpuUseInfoWorker::cpuUseInfoChanged);
}

void CpuUseInfoWorker::sampleAndEmit()
{
    const CpuUseInfo info = fetch();
    emitSample([this, &info] { emit cpuUseInfoChanged(info); });
}

// For example, busy 50, idle 150, process 20 and main thread 5 give 50/200 = 25%, 20/50 = 40% and
// 5/20 = 25%.
CpuUseInfo CpuUseInfoWorker::shares(qint64 busy, qint64 idle, qint64 process, qint64 mainThread)
{
    // /proc entries are read at slightly different moments: a share whose base did not grow
    // is reported as 0 rather than divided by zero or less.
    const double system = busy > 0 ? double(busy) / double(busy + idle) * 100.0 : 0.0;
    const double processShare
        = process > 0 && busy > 0 ? double(process) / double(busy) * 100.0 : 0.0;
    const double mainThreadShare
        = mainThread > 0 && process > 0 ? double(mainThread) / double(process) * 100.0 : 0.0;
    return CpuUseInfo(system, processShare, mainThreadShare);
}

CpuUseInfo CpuUseInfoWorker::fetch()
{
    // All three files are read before any total changes, so after a failed read the next good
    // sample covers the longer period.
    QByteArray systemStat;
    if (!readWhole(QStringLiteral("/proc/stat"), &systemStat)) {
        qCritical() << "Error open /proc/stat";
        return CpuUseInfo();
    }
    QByteArray processStat;
    if (!readWhole(QStringLiteral("/proc/self/stat"), &processStat)) {
        qCritical() << "Error open /proc/self/stat";
        return CpuUseInfo();
    }
    // On Linux the main thread's task id equals the process id.
    const QString mainThreadStatPath = QStringLiteral("/proc/self/task/")
        + QString::number(QCoreApplication::applicationPid()) + QStringLiteral("/stat");
    QByteArray mainThreadStat;
    if (!readWhole(mainThreadStatPath, &mainThreadStat)) {
        qCritical() << QStringLiteral("Error open /proc/self/task/")
                + QString::number(QCoreApplication::applicationPid()) + QStringLiteral("/stat");
        return CpuUseInfo();
    }

    long long user = 0, nice = 0, system = 0, idle = 0, iowait = 0, irq = 0, softirq = 0, steal = 0,
              guest = 0, guestNice = 0;
    std::sscanf(systemStat.constData(), "%*s %lld %lld %lld %lld %lld %lld %lld %lld %lld %lld",
        &user, &nice, &system, &idle, &iowait, &irq, &softirq, &steal, &guest, &guestNice);
    const qint64 busy = user + nice + system + irq + softirq + steal + guest + guestNice;
    // Time spent waiting for I/O counts as idle.
    const qint64 idleTotal = idle + iowait;
    const qint64 process = taskCpuTicks(processStat);
    const qint64 mainThread = taskCpuTicks(mainThreadStat);

    // The previous totals start at 0, so the first sample is an average over the counters' whole
    // life, not over one period.
    const CpuUseInfo info = shares(busy - m_previousBusy, idleTotal - m_previousIdle,
        process - m_previousProcess, mainThread - m_previousMainThread);
    // Replaced only after the differences are taken; together they form the base of the next
    // sample.
    m_previousBusy = busy;
    m_previousIdle = idleTotal;
    m_previousProcess = process;
    m_previousMainThread = mainThread;
    return info;
}

} // namespace system_info_kit_impl
