#pragma once

#include "model/text_messages/src/TextMessageType.h"
#include "model/users_rooms/src/UserProperties.h"

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>

class TextMessageProperties;

/// Turns the previous-format database file of a storage directory (version 8) into a file of the
/// current format (version 9) the first time the server starts on that directory. The old file is
/// only read; the new one is written under a temporary name and takes its own name only once it
/// is complete, so an interrupted run leaves nothing that the next start would take for a
/// finished conversion. Main thread only, at start-up, before the storage opens the directory.
class V8ToV9DatabaseConvertor
{
public:
    /// The database file of the current version, in the storage directory.
    static constexpr const char* kDatabaseFileName = "orlimo_server_database_v9.db";

    V8ToV9DatabaseConvertor() = default;
    V8ToV9DatabaseConvertor(const V8ToV9DatabaseConvertor&) = delete;
    V8ToV9DatabaseConvertor& operator=(const V8ToV9DatabaseConvertor&) = delete;

    /// Converts when the directory holds the old file and not the new one. True when there was
    /// nothing to do or the conversion succeeded; false when it failed, which is logged
    /// critically and leaves no new file behind (the caller must then not open the storage).
    bool tryToConvertIfNotExists(const QString& storageDirPath);

    /// The old USER.PROFILE_FIELDS form. Never fails: a damaged field is logged as a warning and
    /// skipped.
    static UserProperties userPropsFromSerializedProfileFields(const QByteArray& serialized);
    /// The old TEXT_MESSAGE.METADATA form, applied in place over what the caller passes in.
    /// Never fails: a damaged pair is logged as a warning and skipped.
    static void processSerializedTextMessageMetadata(
        const QByteArray& serialized, TextMessageType* type, TextMessageProperties* properties);
    /// The property list nested in the metadata, applied in place; lenient like the above.
    static void processSerializedTextMessageMetadataProperties(
        const QByteArray& serialized, TextMessageProperties* properties);

private:
    void convert(const QString& v8FilePath, const QString& v9FilePath, const QString& tmpFilePath);

    void createTables();
    void createIdCounterTable();
    void createRoomTable();
    void createUserTable();
    void createUserToRoomRelationTable();
    void createUserPictureTable();
    void createTextMessageTable();
    void createAttachmentTable();
    void createAttachmentDownloadTaskTable();
    void createAttachmentUploadTaskTable();
    void createLocalDataItemTable();
    void createServerPropertyTable();

    void convertTables();
    void convertIdCounterTable();
    void convertRoomTable();
    void convertUserTable();
    void convertUserToRoomRelationTable();
    void convertUserPictureTable();
    void convertTextMessageTable();
    void convertAttachmentTable();
    void convertAttachmentDownloadTaskTable();
    void convertAttachmentUploadTaskTable();
    void convertLocalDataItemTable();
    void convertServerPropertyTable();

    void closeDatabases();

    QSqlDatabase m_v8Database;
    QSqlDatabase m_v9Database;
};
