#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

namespace misc_impl {

/// Reads a complete ZIP archive held in memory: the central directory, then stored and
/// deflated entries. Every offset and size is checked against the buffer and inflation never
/// goes beyond an entry's declared size. Failures are values with an error text.
class ZipArchiveReader
{
public:
    struct Entry
    {
        QByteArray name; // as stored, 8-bit
        bool isDirectory = false;
        quint16 flags = 0;
        quint16 method = 0;
        quint32 crc32 = 0;
        quint64 compressedSize = 0;
        quint64 uncompressedSize = 0;
        quint64 localHeaderOffset = 0;
    };

    enum class OpenResult {
        Opened,
        NotAnArchive, // no end-of-central-directory record
        Corrupt, // a record was found but the directory does not hold together
    };

    /// Largest uncompressed size accepted for one entry.
    static constexpr quint64 kMaxEntrySize = quint64(1) << 30;

    /// `data` is read in place and must outlive the reader unchanged.
    explicit ZipArchiveReader(const QByteArray& data);

    OpenResult open();
    const QList<Entry>& entries() const { return m_entries; }
    /// The uncompressed content with its checksum verified; false on failure.
    bool extract(const Entry& entry, QByteArray* content);
    const QString& errorText() const { return m_errorText; }

private:
    bool fail(const QString& text);
    bool inflateRaw(const char* input, quint64 inputSize, quint64 outputSize, QByteArray* output);

    const QByteArray& m_data;
    QList<Entry> m_entries;
    QString m_errorText;
};

} // namespace misc_impl
