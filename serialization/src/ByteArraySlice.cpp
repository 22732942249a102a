/*
 * Cuts a part out of a byte array by moving the start and size of its data pointer, leaving the
 * storage alone. shared() copies the array object, which adds a reference, and narrows that copy.
 */
#include "serialization/src/ByteArraySlice.h"

namespace ByteArraySlice {

QByteArray shared(const QByteArray& whole, qsizetype pos, qsizetype length)
{
    QByteArray slice = whole;
    narrow(&slice, pos, length);
    return slice;
}

void narrow(QByteArray* array, qsizetype pos, qsizetype length)
{
    pos = qBound<qsizetype>(0, pos, array->size());
    // Depends on pos being clamped already: for size 10, pos 8 and length 5 give 2 bytes.
    length = qBound<qsizetype>(0, length, array->size() - pos);
    QByteArray::DataPointer& pointer = array->data_ptr();
    if (pointer.d_ptr() == nullptr) {
        *array = array->mid(pos, length);
        return;
    }
    // The array keeps its reference to the storage; only its window moves.
    pointer.setBegin(pointer.data() + pos);
    pointer.size = length;
}

QByteArray sharedIfLarge(const QByteArray& whole, qsizetype pos, qsizetype length)
{
    if (length >= MinSharedSize) {
        return shared(whole, pos, length);
    }
    return whole.mid(pos, length);
}

} // namespace ByteArraySlice
