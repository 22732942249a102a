/*
 * Packs a logger configuration into a versioned little-endian byte form and writes that as hex
 * text; the reverse path decodes the hex, checks version and length, and rebuilds the
 * configuration. Bad hex, a different version or a wrong length yields a null configuration, which
 * callers can tell by isNull().
 */
#include "foundation/application_logger/src/impl/ConfigUtil.h"

#include <QDebug>
#include <QtEndian>

namespace application_logger_impl {

QByteArray ConfigUtil::toByteArray(const ApplicationLoggerConfig& config)
{
    const QByteArray filter = config.logEventFilterConfig().toUtf8();
    // Offsets: 0 version, 1 console, 2 file, 3 severity, 4 size limit, 12 file count, 16 filter
    // flag, 17 filter length, 21 filter text. fromByteArray() reads the same offsets, so a layout
    // change must touch both and FormatVersion.
    QByteArray bytes(HeaderSize, '\0');
    char* data = bytes.data();
    data[0] = FormatVersion;
    data[1] = config.writeLogEventsToSystemConsole() ? 1 : 0;
    data[2] = config.writeLogEventsToLogFile() ? 1 : 0;
    data[3] = static_cast<char>(static_cast<qint8>(config.logSeverity().value()));
    qToLittleEndian<qint64>(config.logFileMaximumSizeInBytes(), data + 4);
    qToLittleEndian<qint32>(config.logFilesMaximumNumber(), data + 12);
    data[16] = config.isLogFilterEnabled() ? 1 : 0;
    // Length in UTF-8 bytes: a filter of 3 bytes gives 24 bytes in all, 48 hex digits.
    qToLittleEndian<qint32>(static_cast<qint32>(filter.size()), data + 17);
    bytes.append(filter);
    return bytes;
}

ApplicationLoggerConfig ConfigUtil::fromByteArray(const QByteArray& bytes)
{
    if (bytes.size() < HeaderSize || bytes.at(0) != FormatVersion)
        return ApplicationLoggerConfig();
    const char* data = bytes.constData();
    // An unknown severity does not reject the form; fromInt() logs it and gives Debug.
    const LogSeverity severity = LogSeverity::fromInt(static_cast<qint8>(data[3]));
    const qint32 filterSize = qFromLittleEndian<qint32>(data + 17);
    // The sum is taken in 32 bits as the stored form defines it; a negative size cannot match.
    const qint64 expectedSize = static_cast<qint64>(
        static_cast<qint32>(static_cast<quint32>(filterSize) + static_cast<quint32>(HeaderSize)));
    if (expectedSize != bytes.size())
        return ApplicationLoggerConfig();
    return ApplicationLoggerConfig(data[1] != 0, data[2] != 0, severity,
        qFromLittleEndian<qint64>(data + 4), qFromLittleEndian<qint32>(data + 12), data[16] != 0,
        QString::fromUtf8(bytes.mid(HeaderSize)), QString());
}

QString ConfigUtil::toHex(const ApplicationLoggerConfig& config)
{
    return QString::fromLatin1(toByteArray(config).toHex());
}

bool ConfigUtil::fromHex(const QByteArray& hexEncoded, QByteArray* out)
{
    if (hexEncoded.size() % 2 != 0) {
        qCritical() << "Wrong hexEncoded arg:" << hexEncoded;
        return false;
    }
    QByteArray bytes;
    for (qsizetype i = 0; i < hexEncoded.size(); i += 2) {
        bool ok = false;
        const ushort value = hexEncoded.mid(i, 2).toUShort(&ok, 16);
        if (!ok) {
            qCritical() << "Wrong hexEncoded arg:" << hexEncoded;
            return false;
        }
        bytes.append(static_cast<char>(value));
    }
    *out = bytes;
    return true;
}

ApplicationLoggerConfig ConfigUtil::fromHex(const QString& hex)
{
    QByteArray bytes;
    if (!fromHex(hex.toUtf8(), &bytes))
        return ApplicationLoggerConfig();
    // Empty text arrives here as zero bytes and is refused by the header size check.
    return fromByteArray(bytes);
}

} // namespace application_logger_impl
