#pragma once

#include <QByteArray>

/// Part of a byte array that shares the whole one's storage instead of copying it, as Qt does
/// itself when bytes are removed from the front. Reading the slice costs nothing; the storage
/// lives until the whole array and every slice of it are gone, and the first change to a slice
/// copies it as any shared array does. The slice's bytes are not followed by a '\0'.
namespace ByteArraySlice {

/// Bytes [pos, pos + length) of whole, clamped to its size. Raw and null arrays, which have no
/// storage of their own to share, are copied.
QByteArray shared(const QByteArray& whole, qsizetype pos, qsizetype length);

/// Slices from this size on; below it a copy is as cheap as the reference count and does not
/// keep a larger buffer alive for a few bytes.
constexpr qsizetype MinSharedSize = 4096;

/// shared() done on the array itself: its window becomes bytes [pos, pos + length), clamped, with
/// no copy of the storage and no change to the reference count. A raw or null array is copied.
void narrow(QByteArray* array, qsizetype pos, qsizetype length);

/// shared() for lengths of at least MinSharedSize, a copy below.
QByteArray sharedIfLarge(const QByteArray& whole, qsizetype pos, qsizetype length);

} // namespace ByteArraySlice
