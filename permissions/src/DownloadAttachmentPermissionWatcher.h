/*
 * Declares the download rule for one or more attachments, with a public overload that judges a
 * single id without a new watcher.
 */
#pragma once

#include "permissions/src/PermissionWatcher.h"
#include "serialization/src/FlatSet.h"

#include <QtGlobal>

class DownloadAttachmentPermissionWatcher : public PermissionWatcher
{
public:
    DownloadAttachmentPermissionWatcher(const FlatSet<qint64>& attachmentIds,
        qint64 requesterUserId, Engine* engine, QObject* parent = nullptr);
    DownloadAttachmentPermissionWatcher(
        qint64 attachmentId, qint64 requesterUserId, Engine* engine, QObject* parent = nullptr);

    PermissionWatcher* clone(QObject* parent) const override;
    // One denied id denies the whole set.
    Permission determinePermission() const override;
    /// The decision for one attachment of the set, or any other.
    Permission determinePermission(qint64 attachmentId) const;

protected:
    bool tracksDependencies() const override { return true; }

private:
    // The ids may belong to different rooms, so no room id is kept beside them.
    FlatSet<qint64> m_attachmentIds;
};
