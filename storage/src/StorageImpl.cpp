/*
 * Builds the whole storage over one database file and takes it down again. The constructor
 * prepares the folder and the file, opens the connection, then stacks the statement pool, the id
 * counter and the shared needs on it, and gives those needs to each data-access object. All of
 * them are owned here through raw pointers, and release() frees them after a failed construction
 * as well as at destruction. Transaction control is passed on to the pool, through which the
 * objects share one connection.
 */
#include "storage/src/StorageImpl.h"

#include "foundation/misc/src/DataLayerException.h"
#include "foundation/misc/src/FileUtil.h"
#include "storage/src/SQLiteDatabase.h"
#include "storage/src/impl/AttachmentDaoImpl.h"
#include "storage/src/impl/AttachmentDownloadTaskDaoImpl.h"
#include "storage/src/impl/AttachmentUploadTaskDaoImpl.h"
#include "storage/src/impl/DaoImplNeeds.h"
#include "storage/src/impl/EntityIdCounterDaoImpl.h"
#include "storage/src/impl/LocalDataItemDaoImpl.h"
#include "storage/src/impl/PreparedStatementPool.h"
#include "storage/src/impl/RoomDaoImpl.h"
#include "storage/src/impl/RoomPictureDaoImpl.h"
#include "storage/src/impl/ServerPropertyDaoImpl.h"
#include "storage/src/impl/TextMessageDaoImpl.h"
#include "storage/src/impl/UserDaoImpl.h"
#include "storage/src/impl/UserPictureDaoImpl.h"
#include "storage/src/impl/UserSessionSnapshotDaoImpl.h"
#include "storage/src/impl/UserToRoomRelationDaoImpl.h"

#include <QDir>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

const char constructorSignature[] = "StorageImpl::StorageImpl(const QString&, QObject*)";

// Serves the constructor alone: the location it reports always starts with the constructor's
// signature.
[[noreturn]] void raise(int line, const QString& message)
{
    throw DataLayerException(
        QString::fromLatin1(constructorSignature) + QLatin1Char(':') + QString::number(line),
        message);
}

/// The library creates a new file, and its journals after it, with the file's own mode; an
/// empty file made here owner-only is a valid empty database.
void restrictDatabaseFile(const QString& path)
{
    const QByteArray encoded = QFile::encodeName(path);
    // There is no O_TRUNC, so an existing database keeps its content. The mode given here applies
    // only to a new file; the fchmod below brings an older file to the same owner-only mode.
    const int fd = ::open(encoded.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
    // A file that cannot be opened here is not reported; opening the database comes next and
    // raises its own error. The descriptor must be closed before that: on POSIX systems, closing
    // any descriptor of a file drops the locks the process holds on it.
    if (fd >= 0) {
        ::fchmod(fd, S_IRUSR | S_IWUSR);
        ::close(fd);
    }
}

} // namespace

StorageImpl::StorageImpl(const QString& databaseFilePathName, QObject* parent)
    : Storage(parent)
{
    // SQLite takes an empty name as a request for a temporary database, deleted on closing, so the
    // data would silently be lost.
    if (databaseFilePathName.isEmpty()) {
        raise(__LINE__, QStringLiteral("The databaseFilePathName is empty."));
    }
    m_databaseFilePathName = databaseFilePathName;
    // A bare file name resolves against the current directory, so there is always a folder to
    // prepare.
    const QString folderPath = QFileInfo(databaseFilePathName).absolutePath();
    // The database holds password hashes, session ids and keys.
    if (!FileUtil::makeOwnerOnlyPath(folderPath)) {
        raise(__LINE__, QStringLiteral("Cannot create folder: ") + folderPath);
    }
    // Must come after the folder exists and before the library opens the file, because the
    // journals take over the mode the file has by then.
    restrictDatabaseFile(databaseFilePathName);
    // C++ does not run the destructor of an object whose constructor throws, so the parts built so
    // far must be freed by hand.
    try {
        m_database = new SQLiteDatabase(databaseFilePathName);
        // SQLite keeps this setting per connection, so it goes through configure(), which lets
        // reopen() repeat it. It has no effect inside a transaction and therefore comes before
        // anything that could begin one.
        m_database->configure(QStringLiteral("PRAGMA foreign_keys = ON"));
        // From here each object needs the ones before it: the pool takes the database, the counter
        // takes the pool, and the needs take both.
        m_preparedStatementPool = new storage_impl::PreparedStatementPool(m_database);
        m_idCounter = new storage_impl::EntityIdCounterDaoImpl(m_preparedStatementPool);
        m_daoImplNeeds = new storage_impl::DaoImplNeeds(m_preparedStatementPool, m_idCounter);
        m_userDao = new storage_impl::UserDaoImpl(m_daoImplNeeds);
        m_userPictureDao = new storage_impl::UserPictureDaoImpl(m_daoImplNeeds);
        m_roomDao = new storage_impl::RoomDaoImpl(m_daoImplNeeds);
        m_roomPictureDao = new storage_impl::RoomPictureDaoImpl(m_daoImplNeeds);
        m_userToRoomRelationDao = new storage_impl::UserToRoomRelationDaoImpl(m_daoImplNeeds);
        m_textMessageDao = new storage_impl::TextMessageDaoImpl(m_daoImplNeeds);
        m_attachmentDao = new storage_impl::AttachmentDaoImpl(m_daoImplNeeds);
        m_attachmentUploadTaskDao = new storage_impl::AttachmentUploadTaskDaoImpl(m_daoImplNeeds);
        m_attachmentDownloadTaskDao
            = new storage_impl::AttachmentDownloadTaskDaoImpl(m_daoImplNeeds);
        m_localDataItemDao = new storage_impl::LocalDataItemDaoImpl(m_daoImplNeeds);
        m_serverPropertyDao = new storage_impl::ServerPropertyDaoImpl(m_daoImplNeeds);
        m_userSessionSnapshotDao = new storage_impl::UserSessionSnapshotDaoImpl(m_daoImplNeeds);
    } catch (...) {
        // No storage exists after a failed construction: the file must not stay open.
        release();
        throw;
    }
}

StorageImpl::~StorageImpl() { release(); }

void StorageImpl::setTransactionLostHandler(std::function<void()> handler)
{
    // The pool exists for the whole life of a constructed storage, so no null check is needed.
    // Whatever the handler captures must stay valid until it is removed or the storage is gone.
    m_preparedStatementPool->setTransactionLostHandler(std::move(handler));
}

void StorageImpl::abandonTransaction() { m_preparedStatementPool->abandonTransaction(); }

// Frees the users of the connection before the connection itself. Every pointer is set to null
// after its delete, so a second call would do nothing.
void StorageImpl::release()
{
    // The counter and the needs go before the data-access objects that were given them, so the
    // destructors of those objects must not use either.
    delete m_idCounter;
    m_idCounter = nullptr;
    delete m_daoImplNeeds;
    m_daoImplNeeds = nullptr;
    delete m_userDao;
    m_userDao = nullptr;
    delete m_userPictureDao;
    m_userPictureDao = nullptr;
    delete m_roomDao;
    m_roomDao = nullptr;
    delete m_roomPictureDao;
    m_roomPictureDao = nullptr;
    delete m_userToRoomRelationDao;
    m_userToRoomRelationDao = nullptr;
    delete m_textMessageDao;
    m_textMessageDao = nullptr;
    delete m_attachmentDao;
    m_attachmentDao = nullptr;
    delete m_attachmentUploadTaskDao;
    m_attachmentUploadTaskDao = nullptr;
    delete m_attachmentDownloadTaskDao;
    m_attachmentDownloadTaskDao = nullptr;
    delete m_localDataItemDao;
    m_localDataItemDao = nullptr;
    delete m_serverPropertyDao;
    m_serverPropertyDao = nullptr;
    delete m_userSessionSnapshotDao;
    m_userSessionSnapshotDao = nullptr;
    // The pool outlives the data-access objects that work with its statements, and goes before the
    // database: a statement still unfinalised would make the closing of the connection fail.
    delete m_preparedStatementPool;
    m_preparedStatementPool = nullptr;
    delete m_database;
    m_database = nullptr;
}

// Turning the member into its interface pointer needs the complete implementation class, so these
// accessors stand here, where its header is included, and not in the class body.
UserDao* StorageImpl::userDao() const { return m_userDao; }

UserPictureDao* StorageImpl::userPictureDao() const { return m_userPictureDao; }

RoomDao* StorageImpl::roomDao() const { return m_roomDao; }

RoomPictureDao* StorageImpl::roomPictureDao() const { return m_roomPictureDao; }

UserToRoomRelationDao* StorageImpl::userToRoomRelationDao() const
{
    return m_userToRoomRelationDao;
}

TextMessageDao* StorageImpl::textMessageDao() const { return m_textMessageDao; }

AttachmentDao* StorageImpl::attachmentDao() const { return m_attachmentDao; }

AttachmentUploadTaskDao* StorageImpl::attachmentUploadTaskDao() const
{
    return m_attachmentUploadTaskDao;
}

AttachmentDownloadTaskDao* StorageImpl::attachmentDownloadTaskDao() const
{
    return m_attachmentDownloadTaskDao;
}

LocalDataItemDao* StorageImpl::localDataItemDao() const { return m_localDataItemDao; }

ServerPropertyDao* StorageImpl::serverPropertyDao() const { return m_serverPropertyDao; }

UserSessionSnapshotDao* StorageImpl::userSessionSnapshotDao() const
{
    return m_userSessionSnapshotDao;
}

// The path as it was passed in, not made absolute: a relative one still depends on the current
// directory.
const QString& StorageImpl::databaseFilePathName() const { return m_databaseFilePathName; }
