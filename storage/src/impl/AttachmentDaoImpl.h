/*
 * Declares the SQLite storage of attachments together with the query texts that depend on its
 * indexes. The object holds no rows of its own: its calls go to the database through the
 * DaoImplNeeds given at construction. The room maps come in four shapes, whole, by range, first of
 * a range and after an id, so that a caller can bound how much one call reads.
 */
#pragma once

#include "storage/src/AttachmentDao.h"

class SQLiteStatementWrapper;

namespace storage_impl {

class DaoImplNeeds;

/// The SQLite form of AttachmentDao over the table ATTACHMENT and its indexes on the message
/// and the room. Creating it on an existing database changes nothing.
class AttachmentDaoImpl : public AttachmentDao
{
public:
    // The texts that read or delete by message, room or author; they are public so that the
    // query plans of exactly these texts can be checked against the indexes.
    static constexpr const char* kSelectAttachmentsByTextMessageIdSql
        = "SELECT * FROM ATTACHMENT WHERE TEXT_MESSAGE_ID = ? ORDER BY ATTACHMENT_ID ASC";
    // Without an ORDER BY the order of the rows is SQLite's choice; only the set of pairs is
    // fixed.
    static constexpr const char* kSelectIdToLastModifiedByRoomIdSql
        = "SELECT ATTACHMENT_ID, LAST_MODIFIED_UTC_MILLIS FROM ATTACHMENT WHERE ROOM_ID = ? ";
    static constexpr const char* kSelectIdToLastModifiedByRoomIdAndRangeSql
        = "SELECT ATTACHMENT_ID, LAST_MODIFIED_UTC_MILLIS FROM ATTACHMENT WHERE ROOM_ID = ? AND ? "
          "<= ATTACHMENT_ID AND ATTACHMENT_ID <= ?";
    // The ORDER BY gives the LIMIT its meaning: without it SQLite could return any rows of the
    // range up to that number.
    static constexpr const char* kSelectFirstIdToLastModifiedByRoomIdAndRangeSql
        = "SELECT ATTACHMENT_ID, LAST_MODIFIED_UTC_MILLIS FROM ATTACHMENT WHERE ROOM_ID = ? AND ? "
          "<= ATTACHMENT_ID AND ATTACHMENT_ID <= ? ORDER BY ATTACHMENT_ID ASC LIMIT ?";
    // The strict comparison lets the last id of one step serve as the start of the next without
    // repeating it.
    static constexpr const char* kSelectIdToLastModifiedByRoomIdAfterIdSql
        = "SELECT ATTACHMENT_ID, LAST_MODIFIED_UTC_MILLIS FROM ATTACHMENT WHERE ROOM_ID = ? AND "
          "ATTACHMENT_ID > ? ORDER BY ATTACHMENT_ID ASC LIMIT ?";
    // Reaches the author through the message, so an attachment whose message row is gone is not
    // found.
    static constexpr const char* kSelectAttachmentIdsByUserIdSql
        = "SELECT ATTACHMENT_ID FROM ATTACHMENT WHERE TEXT_MESSAGE_ID IN(SELECT TEXT_MESSAGE_ID "
          "FROM TEXT_MESSAGE WHERE USER_ID = ?) ORDER BY ATTACHMENT_ID ASC";
    static constexpr const char* kDeleteAttachmentsByRoomIdSql
        = "DELETE FROM ATTACHMENT WHERE ROOM_ID = ?";
    static constexpr const char* kDeleteAttachmentsByTextMessageIdSql
        = "DELETE FROM ATTACHMENT WHERE TEXT_MESSAGE_ID = ?";
    // Uses the same subquery as the select by author, so both cover the same attachments as long
    // as the message rows are unchanged between them.
    static constexpr const char* kDeleteAttachmentsByUserIdSql
        = "DELETE FROM ATTACHMENT WHERE TEXT_MESSAGE_ID IN(SELECT TEXT_MESSAGE_ID FROM "
          "TEXT_MESSAGE WHERE USER_ID = ?)";

    // Runs the table and index creation at once, so the database behind `needs` must be open, and
    // the tables that the later queries join must exist before those are used.
    explicit AttachmentDaoImpl(DaoImplNeeds* needs);

    qint64 nextAttachmentId() override;
    void insertAttachment(const Attachment& attachment) override;
    void updateAttachment(const Attachment& attachment) override;
    void deleteAttachmentByAttachmentId(qint64 attachmentId) override;
    void deleteAttachmentsByRoomId(qint64 roomId) override;
    Attachment findAttachmentByAttachmentId(qint64 attachmentId) override;
    AttachmentSet selectAttachmentsByTextMessageId(qint64 textMessageId) override;
    AttachmentSet selectAttachmentsByAttachmentIds(const FlatSet<qint64>& attachmentIds) override;
    EntityIdToLastModifiedMap attachmentIdToLastModifiedMap(qint64 roomId) override;
    EntityIdToLastModifiedMap attachmentIdToLastModifiedMap(
        qint64 roomId, const EntityIdRange& range) override;
    FlatSet<qint64> attachmentIdsByUserId(qint64 userId) override;
    void deleteAttachmentsByTextMessageId(qint64 textMessageId) override;
    void deleteAttachmentsByUserId(qint64 userId) override;
    QByteArray attachmentSummaryChecksum(qint64 roomId, int pageSize) override;
    EntityIdToLastModifiedMap attachmentIdToLastModifiedMapAfter(
        qint64 roomId, qint64 afterId, qint64 limit) override;
    EntityIdToLastModifiedMap attachmentIdToLastModifiedMapFirst(
        qint64 roomId, const EntityIdRange& range, qint64 limit) override;
    qint64 attachmentCount() override;

    /// Reads the current row of a "SELECT *" in column order.
    static Attachment fromRow(SQLiteStatementWrapper* row);

private:
    // Not owned: the class never deletes it, so it must outlive this object.
    DaoImplNeeds* m_needs;
};

} // namespace storage_impl
