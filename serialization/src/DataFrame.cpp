#include "serialization/src/DataFrame.h"

#include <QDebug>
#include <QtEndian>

namespace {

constexpr qsizetype kSignatureSize = 8;
constexpr qsizetype kHeaderSize = 16;

} // namespace

const QByteArray DataFrame::DataFrameSignature = QByteArrayLiteral("QLNARDF:");

DataFrame::DataFrame(const QByteArray& data)
    : m_isNull(false)
    , m_data(data)
{ }

int DataFrame::checksum(const QByteArray& data)
{
    // Unsigned arithmetic wraps by definition; the bytes are added as signed values.
    quint32 h = 0;
    for (const char byte : data) {
        h = h * 31u + quint32(qint32(qint8(byte)));
    }
    return qint32(h);
}

QByteArray DataFrame::toByteArray() const
{
    QByteArray bytes;
    bytes.reserve(kHeaderSize + m_data.size());
    bytes.append(DataFrameSignature);
    char header[8];
    qToLittleEndian<qint32>(qint32(m_data.size()), header);
    qToLittleEndian<qint32>(checksum(m_data), header + 4);
    bytes.append(header, sizeof(header));
    bytes.append(m_data);
    return bytes;
}

DataFrame DataFrame::readFrom(QByteArray* buffer, int maxDataSize)
{
    for (;;) {
        if (buffer->isEmpty()) {
            return DataFrame();
        }
        const qsizetype index = buffer->indexOf(DataFrameSignature);
        if (index < 0) {
            return DataFrame();
        }
        if (index > 0) {
            qCritical() << "Data frame signature " << DataFrameSignature.constData()
                        << " found at index" << index
                        << " while expected at zero index. All previous data will be ignored.";
            buffer->remove(0, index);
        }
        if (buffer->size() < kHeaderSize) {
            return DataFrame();
        }
        const qint32 dataLength = qFromLittleEndian<qint32>(buffer->constData() + kSignatureSize);
        if (dataLength < 0 || dataLength > maxDataSize) {
            qCritical() << "Invalid dataLength: " << dataLength;
            buffer->remove(0, kSignatureSize);
            continue;
        }
        if (buffer->size() < kHeaderSize + qsizetype(dataLength)) {
            return DataFrame();
        }
        const qint32 expected = qFromLittleEndian<qint32>(buffer->constData() + 12);
        const QByteArray data = buffer->mid(kHeaderSize, dataLength);
        buffer->remove(0, kHeaderSize + dataLength);
        const int computed = checksum(data);
        if (computed != expected) {
            qCritical() << "Wrong checksum: " << computed << ", while" << expected << "expected";
            return DataFrame();
        }
        return DataFrame(data);
    }
}

QString DataFrame::toString() const
{
    if (m_isNull) {
        return QStringLiteral("DataFrame[Null]");
    }
    return QLatin1String("DataFrame[m_data.length()=") + QString::number(m_data.size())
        + QLatin1String(", checksum(m_data)=") + QString::number(checksum(m_data), 16)
        + QLatin1Char(']');
}
