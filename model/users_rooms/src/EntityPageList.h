#pragma once

#include "model/users_rooms/src/EntityPage.h"

#include <QByteArray>
#include <QList>
#include <QString>

/// The pages of an id-to-last-modified map, with the digest that clients compare.
class EntityPageList : public QList<EntityPage>
{
public:
    EntityPageList() = default;
    EntityPageList(const QList<EntityPage>& pages);

    /// SHA-1 of the pages' checksums concatenated in list order.
    QByteArray calculateChecksum() const;
    QString toString() const;
};
