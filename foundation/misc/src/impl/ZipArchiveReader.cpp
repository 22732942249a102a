/*
 * Reads a ZIP archive from memory, starting at its end. open() looks for the end record, checks it
 * and lists the central directory in m_entries; extract() follows one entry to its local header,
 * unpacks the data and compares the checksum. Offsets and sizes come from the data itself, so they
 * are checked against the buffer before bytes are read through them. Sizes, method and checksum
 * are taken from the central directory, as a local header may leave sizes and checksum to a later
 * record.
 */
#include "foundation/misc/src/impl/ZipArchiveReader.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

namespace misc_impl {

namespace {

constexpr quint32 kEndOfCentralDirectorySignature = 0x06054b50;
constexpr quint32 kCentralHeaderSignature = 0x02014b50;
constexpr quint32 kLocalHeaderSignature = 0x04034b50;
// The three sizes cover the fixed part of each record; names, extra fields and comments of
// variable length follow it.
constexpr qsizetype kEndOfCentralDirectorySize = 22;
constexpr qsizetype kCentralHeaderSize = 46;
constexpr qsizetype kLocalHeaderSize = 30;
constexpr qsizetype kMaxCommentSize = 0xffff;
constexpr quint16 kMethodStored = 0;
constexpr quint16 kMethodDeflated = 8;
constexpr quint16 kFlagEncrypted = 0x0001;
// Deflate cannot expand data by more than about 1032 to 1; a larger declared size is a lie.
constexpr quint64 kMaxDeflateRatio = 1032;

// Puts the number together byte by byte, so neither the alignment of `p` nor the byte order of the
// machine matters: 0x34 0x12 gives 0x1234. Without the unsigned pointer, bytes from 0x80 up could
// be extended with their sign.
quint16 le16(const char* p)
{
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return quint16(u[0] | (u[1] << 8));
}

quint32 le32(const char* p)
{
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    // Widened before the shift, because a top byte from 0x80 up does not fit an int once shifted
    // by 24.
    return quint32(u[0]) | (quint32(u[1]) << 8) | (quint32(u[2]) << 16) | (quint32(u[3]) << 24);
}

// True when [offset, offset + size) lies inside a buffer of `total` bytes.
bool inBounds(quint64 offset, quint64 size, quint64 total)
{
    // Subtracts instead of adding, so that a huge offset and size cannot wrap round; the first
    // test keeps the subtraction from going below 0. With a total of 100, offset 90 and size 20
    // fail, as 20 > 10.
    return offset <= total && size <= total - offset;
}

} // namespace

ZipArchiveReader::ZipArchiveReader(const QByteArray& data)
    : m_data(data)
{ }

// Returns false so that a failed check can record its text and leave in one statement.
bool ZipArchiveReader::fail(const QString& text)
{
    m_errorText = text;
    return false;
}

ZipArchiveReader::OpenResult ZipArchiveReader::open()
{
    // Without this, a second open() would list every entry twice.
    m_entries.clear();
    const char* data = m_data.constData();
    const qsizetype total = m_data.size();
    if (total < kEndOfCentralDirectorySize) {
        fail(QStringLiteral("No end of central directory record"));
        return OpenResult::NotAnArchive;
    }

    qsizetype eocd = -1;
    // The comment behind the end record has a 16-bit length, so the record starts at most 22 +
    // 65,535 bytes before the end.
    const qsizetype lowest
        = std::max<qsizetype>(0, total - kEndOfCentralDirectorySize - kMaxCommentSize);
    for (qsizetype pos = total - kEndOfCentralDirectorySize; pos >= lowest; --pos) {
        // The signature may also occur by chance inside the comment, so the record and its comment
        // must end exactly where the data ends. Without a comment, 100 bytes of data have the
        // record at 78, as 78 + 22 + 0 = 100. Extra bytes after the archive make this test fail.
        if (le32(data + pos) == kEndOfCentralDirectorySignature
            && pos + kEndOfCentralDirectorySize + le16(data + pos + 20) == total) {
            eocd = pos;
            break;
        }
    }
    if (eocd < 0) {
        fail(QStringLiteral("No end of central directory record"));
        return OpenResult::NotAnArchive;
    }

    const quint16 diskNumber = le16(data + eocd + 4);
    const quint16 centralDirectoryDisk = le16(data + eocd + 6);
    const quint16 entriesOnDisk = le16(data + eocd + 8);
    const quint16 entryCount = le16(data + eocd + 10);
    const quint32 directorySize = le32(data + eocd + 12);
    const quint32 directoryOffset = le32(data + eocd + 16);
    // Fields with all bits set are the format's sign that the real values are in ZIP64 records.
    if (entryCount == 0xffff || directorySize == 0xffffffff || directoryOffset == 0xffffffff) {
        fail(QStringLiteral("ZIP64 archives are not supported"));
        return OpenResult::Corrupt;
    }
    if (diskNumber != 0 || centralDirectoryDisk != 0 || entriesOnDisk != entryCount) {
        fail(QStringLiteral("Multi-volume archives are not supported"));
        return OpenResult::Corrupt;
    }
    // The limit is the start of the end record, not the end of the data, so the directory cannot
    // overlap that record.
    if (!inBounds(directoryOffset, directorySize, quint64(eocd))) {
        fail(QStringLiteral("Central directory lies outside the archive"));
        return OpenResult::Corrupt;
    }

    quint64 pos = directoryOffset;
    const quint64 directoryEnd = quint64(directoryOffset) + directorySize;
    for (quint32 i = 0; i < entryCount; ++i) {
        // The fixed part has to fit before its fields are read; the whole record is tested below,
        // once its variable lengths are known.
        if (!inBounds(pos, kCentralHeaderSize, directoryEnd)
            || le32(data + pos) != kCentralHeaderSignature) {
            fail(QStringLiteral("Bad central directory header of entry %1").arg(i));
            return OpenResult::Corrupt;
        }
        const char* header = data + pos;
        // The high byte names the system whose attribute layout the entry uses, 0 for DOS and 3
        // for Unix.
        const quint16 madeByHost = quint16(le16(header + 4) >> 8);
        Entry entry;
        entry.flags = le16(header + 8);
        entry.method = le16(header + 10);
        entry.crc32 = le32(header + 16);
        entry.compressedSize = le32(header + 20);
        entry.uncompressedSize = le32(header + 24);
        const quint16 nameSize = le16(header + 28);
        const quint16 extraSize = le16(header + 30);
        const quint16 commentSize = le16(header + 32);
        const quint32 externalAttributes = le32(header + 38);
        entry.localHeaderOffset = le32(header + 42);
        const quint64 recordSize = quint64(kCentralHeaderSize) + nameSize + extraSize + commentSize;
        if (!inBounds(pos, recordSize, directoryEnd)) {
            fail(QStringLiteral("Central directory entry %1 is truncated").arg(i));
            return OpenResult::Corrupt;
        }
        entry.name = QByteArray(header + kCentralHeaderSize, nameSize);
        const bool dosDirectory = (externalAttributes & 0x10) != 0 && madeByHost == 0;
        // Unix keeps the file mode in the upper 16 bits: a directory with mode 040755 leaves
        // 040000 under the type mask.
        const bool unixDirectory
            = madeByHost == 3 && ((externalAttributes >> 16) & 0170000) == 0040000;
        // Either sign is enough, since a tool may mark a directory by a trailing slash, by its
        // attributes or by both.
        entry.isDirectory = entry.name.endsWith('/') || entry.name.endsWith('\\') || dosDirectory
            || unixDirectory;
        m_entries.append(entry);
        pos += recordSize;
    }
    return OpenResult::Opened;
}

bool ZipArchiveReader::extract(const Entry& entry, QByteArray* content)
{
    const char* data = m_data.constData();
    const quint64 total = quint64(m_data.size());
    const QString name = QString::fromLocal8Bit(entry.name);
    if (entry.flags & kFlagEncrypted)
        return fail(QStringLiteral("Encrypted entry: ") + name);
    // Refused before the output buffer is allocated, because its size is the declared one.
    if (entry.uncompressedSize > kMaxEntrySize)
        return fail(QStringLiteral("Entry too large: ") + name);
    if (!inBounds(entry.localHeaderOffset, kLocalHeaderSize, total)
        || le32(data + entry.localHeaderOffset) != kLocalHeaderSignature)
        return fail(QStringLiteral("Bad local header: ") + name);
    const char* local = data + entry.localHeaderOffset;
    // The local header has its own name and extra lengths, which may differ from those in the
    // central directory, so the data position has to be computed from these.
    const quint64 dataOffset
        = entry.localHeaderOffset + kLocalHeaderSize + le16(local + 26) + le16(local + 28);
    if (!inBounds(dataOffset, entry.compressedSize, total))
        return fail(QStringLiteral("Entry data lies outside the archive: ") + name);
    const char* input = data + dataOffset;

    QByteArray output;
    if (entry.method == kMethodStored) {
        if (entry.compressedSize != entry.uncompressedSize)
            return fail(QStringLiteral("Stored entry sizes differ: ") + name);
        output = QByteArray(input, qsizetype(entry.compressedSize));
    } else if (entry.method == kMethodDeflated) {
        // Also tested ahead of the allocation: 10 compressed bytes may declare at most 10 * 1,032
        // + 1,024 = 11,344.
        if (entry.uncompressedSize > entry.compressedSize * kMaxDeflateRatio + 1024)
            return fail(QStringLiteral("Implausible uncompressed size: ") + name);
        if (!inflateRaw(input, entry.compressedSize, entry.uncompressedSize, &output))
            return fail(QStringLiteral("Corrupt deflate data: ") + name);
    } else {
        return fail(QStringLiteral("Unsupported compression method %1: ").arg(entry.method) + name);
    }

    // Taken over the unpacked bytes for both methods; `*content` is assigned only after it
    // matches.
    const quint32 crc = quint32(::crc32(::crc32(0L, Z_NULL, 0),
        reinterpret_cast<const Bytef*>(output.constData()), uInt(output.size())));
    if (crc != entry.crc32)
        return fail(QStringLiteral("CRC mismatch: ") + name);
    *content = output;
    return true;
}

bool ZipArchiveReader::inflateRaw(
    const char* input, quint64 inputSize, quint64 outputSize, QByteArray* output)
{
    // Sizes fit uInt: both are bounded by the 32-bit fields of the central directory.
    QByteArray buffer(qsizetype(outputSize), Qt::Uninitialized);
    z_stream stream {};
    // Negative window bits select raw deflate data, as ZIP entries have no zlib header or trailer.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return false;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input));
    stream.avail_in = uInt(inputSize);
    stream.next_out = reinterpret_cast<Bytef*>(buffer.data());
    stream.avail_out = uInt(outputSize);
    // One call is enough, because the whole input and the whole output buffer are there from the
    // start.
    int status = inflate(&stream, Z_FINISH);
    // An empty entry may still carry the final empty block; a full output buffer with input
    // left over means the declared size was too small.
    const bool complete = status == Z_STREAM_END && stream.total_out == outputSize;
    // Released before the result is looked at, so a failed entry frees the stream's memory too.
    inflateEnd(&stream);
    if (!complete)
        return false;
    *output = buffer;
    return true;
}

} // namespace misc_impl
