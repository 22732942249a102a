#include "foundation/prime/src/ByteArrayUtil.h"

#include <QDebug>

namespace {

bool isHexDigit(char ch)
{
    return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F');
}

} // namespace

qint64 ByteArrayUtil::int64HashCode(const QByteArray& bytes)
{
    // Unsigned arithmetic gives the two's-complement wrap-around without undefined behaviour.
    quint64 h = 0;
    for (char byte : bytes)
        h = h * 31u + static_cast<quint64>(static_cast<qint64>(static_cast<qint8>(byte)));
    return static_cast<qint64>(h);
}

bool ByteArrayUtil::fromHex(const QByteArray& hexText, QByteArray* out)
{
    if (hexText.size() % 2 != 0) {
        qCritical() << "Wrong hexEncoded arg:" << hexText.size();
        return false;
    }
    if (hexText.isEmpty()) {
        out->clear();
        return true;
    }
    QByteArray decoded;
    decoded.reserve(hexText.size() / 2);
    for (qsizetype i = 0; i < hexText.size(); i += 2) {
        const QByteArray group = hexText.mid(i, 2);
        bool ok = false;
        const ushort value = group.toUShort(&ok, 16);
        // The number parser alone would also take a sign, a blank or a "0x" in a group.
        if (!ok || !isHexDigit(group.at(0)) || !isHexDigit(group.at(1))) {
            qCritical() << "Wrong hexEncoded arg:" << hexText.size();
            return false;
        }
        decoded.append(static_cast<char>(value));
    }
    *out = decoded;
    return true;
}

bool ByteArrayUtil::fromHex(const QString& hexText, QByteArray* out)
{
    if (hexText.size() % 2 != 0) {
        qCritical() << "Wrong hexEncoded arg:" << hexText.size();
        return false;
    }
    // Characters beyond Latin-1 become '?', which the digit check refuses.
    return fromHex(hexText.toLatin1(), out);
}
