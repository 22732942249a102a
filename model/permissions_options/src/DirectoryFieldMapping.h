#pragma once

#include "model/users_rooms/src/UserPropertyKey.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

/// Which directory attribute fills which user property when a user is created or updated
/// from the directory server; an empty attribute name means the property is not taken over.
class DirectoryFieldMapping
{
public:
    /// One entry for each key of userPropertyKeys(), every attribute name empty.
    DirectoryFieldMapping();

    /// The keys that can be mapped, in the order in which they are shown; built once.
    static const QList<UserPropertyKey>& userPropertyKeys();
    /// The usual attribute names of a directory server; a new mapping on every call.
    static DirectoryFieldMapping defaultValue();

    void insert(const UserPropertyKey& key, const QString& attributeName);
    /// Empty when the key has no entry.
    QString value(const UserPropertyKey& key) const;

    bool operator==(const DirectoryFieldMapping& other) const { return m_map == other.m_map; }
    bool operator!=(const DirectoryFieldMapping& other) const { return !(*this == other); }

    QByteArray toByteArray() const;
    /// Unreadable bytes log a critical message and give DirectoryFieldMapping().
    static DirectoryFieldMapping fromByteArray(const QByteArray& bytes);
    QString toString() const;

private:
    // Key number to attribute name; the numbers keep the map in ascending key order.
    QMap<qint16, QString> m_map;
};
