/*
 * Condenses a list of pages into a single digest and renders the list as text.
 */
#include "model/users_rooms/src/EntityPageList.h"

#include "foundation/prime/src/ToStringHelper.h"

#include <QCryptographicHash>
#include <QStringList>

EntityPageList::EntityPageList(const QList<EntityPage>& pages)
    : QList<EntityPage>(pages)
{ }

QByteArray EntityPageList::calculateChecksum() const
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    // Page bounds are not added themselves, and the list order affects the result. An empty list
    // yields the SHA-1 of no data.
    for (const EntityPage& page : *this)
        hash.addData(page.checksum());
    return hash.result();
}

QString EntityPageList::toString() const
{
    return QStringLiteral("EntityPageList[")
        + ToStringHelper::joinBounded(*this, QLatin1String(", "),
            [](const EntityPage& page) {
                // The checksum is raw bytes, so it is printed as hex.
                return QLatin1Char('{') + QString::number(page.minEntityId()) + QLatin1Char('-')
                    + QString::number(page.maxEntityId()) + QLatin1Char(':')
                    + QString::fromLatin1(page.checksum().toHex()) + QLatin1Char('}');
            })
        + QLatin1Char(']');
}
