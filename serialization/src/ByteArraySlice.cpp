#include "serialization/src/ByteArraySlice.h"

namespace ByteArraySlice {

QByteArray shared(const QByteArray& whole, qsizetype pos, qsizetype length)
{
    pos = qBound<qsizetype>(0, pos, whole.size());
    length = qBound<qsizetype>(0, length, whole.size() - pos);
    QByteArray slice = whole;
    QByteArray::DataPointer& pointer = slice.data_ptr();
    if (pointer.d_ptr() == nullptr) {
        return whole.mid(pos, length);
    }
    // The copy holds a reference to the storage; only its window moves.
    pointer.setBegin(pointer.data() + pos);
    pointer.size = length;
    return slice;
}

QByteArray sharedIfLarge(const QByteArray& whole, qsizetype pos, qsizetype length)
{
    if (length >= MinSharedSize) {
        return shared(whole, pos, length);
    }
    return whole.mid(pos, length);
}

} // namespace ByteArraySlice
