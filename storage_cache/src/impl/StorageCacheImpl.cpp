/*
 * Puts a layer of in-memory caches in front of a Storage: callers take their DAOs here, and each
 * cache is built over the matching DAO of the wrapped storage. The caches depend on objects that
 * the storage owns, so they are built after it is taken over and released before it. Only the
 * text-message cache's state is carried from one run to the next, as a versioned and checksummed
 * blob in a local data item; the constructor consumes it, and the destructor and saveCache() write
 * it. When the storage loses a transaction, all caches are emptied together.
 */
#include "storage_cache/src/impl/StorageCacheImpl.h"

#include "foundation/misc/src/DataLayerException.h"
#include "foundation/prime/src/ToStringHelper.h"
#include "model/text_messages/src/LocalDataItem.h"
#include "serialization/src/ArgList.h"
#include "serialization/src/ArgReader.h"
#include "storage/src/StorageImpl.h"
#include "storage_cache/src/impl/AttachmentDownloadTaskCache.h"
#include "storage_cache/src/impl/AttachmentUploadTaskCache.h"
#include "storage_cache/src/impl/LocalDataItemCache.h"
#include "storage_cache/src/impl/RoomCache.h"
#include "storage_cache/src/impl/RoomPictureCache.h"
#include "storage_cache/src/impl/ServerPropertyCache.h"
#include "storage_cache/src/impl/UserCache.h"
#include "storage_cache/src/impl/UserPictureCache.h"
#include "storage_cache/src/impl/UserToRoomRelationCache.h"
#include "storage_cache/src/impl/attachment_cache/AttachmentCache.h"
#include "storage_cache/src/impl/text_message_cache/TextMessageCache.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QStringList>

namespace {

// Must change whenever the layout of the blob or its payload does: an old blob with an unchanged
// number would pass both the version and the checksum test and then be read by the wrong rules.
const qint16 serializationVersion = 1;

} // namespace

// The returned cache takes over `storage`, which must not be null since the constructor uses it at
// once. The cache itself belongs to `parent` in the usual QObject way.
StorageCache* StorageCache::createImpl(
    Storage* storage, QObject* parent, const StorageCacheBounds& bounds)
{
    return new storage_cache_impl::StorageCacheImpl(storage, parent, bounds);
}

namespace storage_cache_impl {

StorageCacheImpl::StorageCacheImpl(
    Storage* storage, QObject* parent, const StorageCacheBounds& bounds)
    : StorageCache(parent)
    , m_storage(storage)
{
    // Two owners are set here, the QObject parent and the unique_ptr. That works because the
    // destructor resets the pointer while this object is still a QObject: a deleted child leaves
    // its parent's list, so the base destructor does not delete it again.
    m_storage->setParent(this);
    m_userCache = std::make_unique<UserCache>(m_storage->userDao());
    m_userPictureCache = std::make_unique<UserPictureCache>(m_storage->userPictureDao());
    m_roomCache = std::make_unique<RoomCache>(m_storage->roomDao());
    m_roomPictureCache = std::make_unique<RoomPictureCache>(m_storage->roomPictureDao());
    m_userToRoomRelationCache
        = std::make_unique<UserToRoomRelationCache>(m_storage->userToRoomRelationDao());
    // This cache receives `this` while the caches created below are still null, so it can ask for
    // their DAOs only once construction has got past them.
    m_textMessageCache
        = std::make_unique<TextMessageCache>(m_storage->textMessageDao(), this, bounds);
    m_attachmentCache = std::make_unique<AttachmentCache>(m_storage->attachmentDao(), bounds);
    m_attachmentUploadTaskCache
        = std::make_unique<AttachmentUploadTaskCache>(m_storage->attachmentUploadTaskDao());
    m_attachmentDownloadTaskCache
        = std::make_unique<AttachmentDownloadTaskCache>(m_storage->attachmentDownloadTaskDao());
    m_localDataItemCache = std::make_unique<LocalDataItemCache>(m_storage->localDataItemDao());
    m_serverPropertyCache = std::make_unique<ServerPropertyCache>(m_storage->serverPropertyDao());
    // A cached unread summary spans the user's rooms: a joined or left room changes it, a
    // membership's flags do not.
    m_userToRoomRelationCache->setUserToRoomRelationAddedOrRemovedHandler(
        [textMessageCache = m_textMessageCache.get()](
            qint64 userId) { textMessageCache->onUserToRoomRelationAddedOrRemoved(userId); });
    // Writes the file lost must not live on in memory.
    if (auto* storageImpl = dynamic_cast<StorageImpl*>(m_storage.get())) {
        // The handler reaches every cache without a null test, so it is installed only after all
        // of them exist.
        storageImpl->setTransactionLostHandler([this] { clearCache(); });
    }
    // Comes last because it reads through the local data item cache, and restoring a blob begins
    // with clearCache(), which needs every cache in place.
    loadFromLocalDataItem();
}

StorageCacheImpl::~StorageCacheImpl()
{
    // A destructor is noexcept by default, so an exception leaving it would end the process. The
    // save has to come before the resets below, as it serializes the text-message cache and writes
    // through the local data item cache.
    try {
        saveToLocalDataItem();
    } catch (const DataLayerException& exception) {
        // The next start finds no snapshot and rebuilds the derived state on demand.
        qCritical() << "Can't save StorageCacheImpl:" << exception.toString();
    }
    // The storage outlives this object and commits its last pass when destroyed.
    if (auto* storageImpl = dynamic_cast<StorageImpl*>(m_storage.get())) {
        // clearCache() would dereference the pointers that are reset below, so the handler has to
        // go before the first of them.
        storageImpl->setTransactionLostHandler({});
    }
    m_userCache.reset();
    m_userPictureCache.reset();
    m_roomCache.reset();
    m_roomPictureCache.reset();
    // Goes before the text-message cache, whose raw pointer its added-or-removed handler holds.
    m_userToRoomRelationCache.reset();
    m_textMessageCache.reset();
    m_attachmentCache.reset();
    m_attachmentUploadTaskCache.reset();
    m_attachmentDownloadTaskCache.reset();
    m_localDataItemCache.reset();
    m_serverPropertyCache.reset();
    m_storage.reset();
    qDebug() << "🔥 CACHE DESTROYED";
}

// The DAOs handed out here and below stay owned by this object and die with it. Writes have to go
// through them: one made directly on the wrapped storage's DAO would pass the cache by.
UserDao* StorageCacheImpl::userDao() const { return m_userCache.get(); }

UserPictureDao* StorageCacheImpl::userPictureDao() const { return m_userPictureCache.get(); }

RoomDao* StorageCacheImpl::roomDao() const { return m_roomCache.get(); }

RoomPictureDao* StorageCacheImpl::roomPictureDao() const { return m_roomPictureCache.get(); }

UserToRoomRelationDao* StorageCacheImpl::userToRoomRelationDao() const
{
    return m_userToRoomRelationCache.get();
}

TextMessageDao* StorageCacheImpl::textMessageDao() const { return m_textMessageCache.get(); }

AttachmentDao* StorageCacheImpl::attachmentDao() const { return m_attachmentCache.get(); }

AttachmentUploadTaskDao* StorageCacheImpl::attachmentUploadTaskDao() const
{
    return m_attachmentUploadTaskCache.get();
}

AttachmentDownloadTaskDao* StorageCacheImpl::attachmentDownloadTaskDao() const
{
    return m_attachmentDownloadTaskCache.get();
}

LocalDataItemDao* StorageCacheImpl::localDataItemDao() const { return m_localDataItemCache.get(); }

ServerPropertyDao* StorageCacheImpl::serverPropertyDao() const
{
    return m_serverPropertyCache.get();
}

UserSessionSnapshotDao* StorageCacheImpl::userSessionSnapshotDao() const
{
    return m_storage->userSessionSnapshotDao();
}

const QString& StorageCacheImpl::databaseFilePathName() const
{
    return m_storage->databaseFilePathName();
}

// A cache added to this class needs its line here too, or it would go on answering with rows that
// a lost transaction took back.
void StorageCacheImpl::clearCache()
{
    m_userCache->clear();
    m_userPictureCache->clear();
    m_roomCache->clear();
    m_roomPictureCache->clear();
    m_userToRoomRelationCache->clear();
    m_textMessageCache->clear();
    m_attachmentCache->clear();
    m_attachmentUploadTaskCache->clear();
    m_attachmentDownloadTaskCache->clear();
    m_localDataItemCache->clear();
    m_serverPropertyCache->clear();
}

void StorageCacheImpl::saveCache() { saveToLocalDataItem(); }

QString StorageCacheImpl::toString() const
{
    const QStringList texts = {
        m_userCache->toString(),
        m_userPictureCache->toString(),
        m_roomCache->toString(),
        m_roomPictureCache->toString(),
        m_userToRoomRelationCache->toString(),
        m_textMessageCache->toString(),
        m_attachmentCache->toString(),
        m_attachmentUploadTaskCache->toString(),
        m_attachmentDownloadTaskCache->toString(),
        m_localDataItemCache->toString(),
        m_serverPropertyCache->toString(),
    };
    return ToStringHelper::classNameOf(Q_FUNC_INFO) + QLatin1Char('[')
        + texts.join(QStringLiteral(", ")) + QLatin1Char(']');
}

void StorageCacheImpl::saveToLocalDataItem()
{
    qDebug() << "🔥 SAVING CACHE";
    LocalDataItemDao* dao = localDataItemDao();
    // Earlier snapshots go first, so one row at most is left. If a later step raises, the next
    // start does without a snapshot instead of finding an outdated one.
    dao->deleteLocalDataItemsByDataType(LocalDataItemDataType::StorageCache);
    const QByteArray blob = toByteArray();
    const qint64 localDataItemId = dao->nextLocalDataItemId();
    // Storing it arms the triggers that discard it on any later change, and commits at once.
    dao->insertOrReplaceLocalDataItem(
        LocalDataItem(localDataItemId, LocalDataItemDataType::StorageCache, blob));
    qDebug() << "🔥 CACHE SAVED";
}

void StorageCacheImpl::loadFromLocalDataItem()
{
    qDebug() << "🔥 LOADING CACHE";
    LocalDataItemDao* dao = localDataItemDao();
    // The list is a copy of its own, so the blob stays readable below after its row is deleted and
    // the local data item cache is cleared.
    const QList<LocalDataItem> items
        = dao->selectLocalDataItemsByDataType(LocalDataItemDataType::StorageCache, -1);
    if (items.isEmpty()) {
        qDebug() << "🔥 CACHE IS EMPTY";
        return;
    }
    // Used at most once, whatever the restore gives; this also drops the triggers before the
    // first write of the new run would fire them.
    dao->deleteLocalDataItemsByDataType(LocalDataItemDataType::StorageCache);
    // A failed restore is no error for the caller: the caches are empty then, and the run goes on
    // without the saved state.
    if (!fromByteArray(items.constLast().data())) {
        qCritical() << "Can't deserialize StorageCacheImpl, app start may slow down";
    }
    qDebug() << "🔥 CACHE LOADED";
}

QByteArray StorageCacheImpl::toByteArray() const
{
    // The other caches are left out of the blob and start each run empty.
    const QByteArray payload = m_textMessageCache->toByteArray();
    ArgList list;
    list.appendInt16(serializationVersion);
    list.appendByteArray(payload);
    list.appendByteArray(checksum({ payload }));
    return list.data();
}

bool StorageCacheImpl::fromByteArray(const QByteArray& bytes)
{
    // Clearing ahead of the checks lets each early return below leave the caches empty without
    // further work.
    clearCache();
    ArgReader reader(bytes);
    const qint16 version = reader.nextInt16();
    // Tested before the comparison, since a version that could not be read says nothing.
    if (reader.hasError()) {
        qCritical() << reader.errorText();
        return false;
    }
    if (version != serializationVersion) {
        qCritical() << "Wrong serialization version:" << version << ", " << serializationVersion
                    << "expected";
        return false;
    }
    const QByteArray payload = reader.nextByteArray();
    const QByteArray digest = reader.nextByteArray();
    if (reader.hasError()) {
        qCritical() << reader.errorText();
        return false;
    }
    // Finds a damaged payload before the text-message cache parses it. The digest covers the
    // payload alone; the version has its own test above.
    if (checksum({ payload }) != digest) {
        qCritical() << "Checksum mismatch";
        return false;
    }
    if (!m_textMessageCache->fromByteArray(payload)) {
        // No half-restored state: what the blob's first parts filled goes too.
        clearCache();
        return false;
    }
    return true;
}

// The parts run into one another without separators: {"ab", "c"} and {"a", "bc"} both give the
// digest of "abc". Both callers here pass a single part, where this makes no difference.
QByteArray StorageCacheImpl::checksum(const QList<QByteArray>& parts)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const QByteArray& part : parts) {
        hash.addData(part);
    }
    return hash.result();
}

} // namespace storage_cache_impl
