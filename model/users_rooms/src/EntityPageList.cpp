#include "model/users_rooms/src/EntityPageList.h"

#include <QCryptographicHash>
#include <QStringList>

EntityPageList::EntityPageList(const QList<EntityPage>& pages)
    : QList<EntityPage>(pages)
{ }

QByteArray EntityPageList::calculateChecksum() const
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const EntityPage& page : *this)
        hash.addData(page.checksum());
    return hash.result();
}

QString EntityPageList::toString() const
{
    QStringList texts;
    texts.reserve(size());
    for (const EntityPage& page : *this) {
        texts.append(QLatin1Char('{') + QString::number(page.minEntityId()) + QLatin1Char('-')
            + QString::number(page.maxEntityId()) + QLatin1Char(':')
            + QString::fromLatin1(page.checksum().toHex()) + QLatin1Char('}'));
    }
    return QStringLiteral("EntityPageList[") + texts.join(QStringLiteral(", ")) + QLatin1Char(']');
}
