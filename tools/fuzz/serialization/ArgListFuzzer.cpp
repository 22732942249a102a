// Parses arbitrary bytes as an argument list; an accepted list must read back, print and
// re-encode without fault.
#include "serialization/src/ArgList.h"

#include <QPoint>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <cstdlib>

namespace {

// Unlike assert, this still fires in builds that define NDEBUG.
void check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

// Reads each element with the getter that matches its stored type and recurses into nested lists,
// so the same checks hold at every depth.
void readEveryElement(const ArgList& list)
{
    for (qint64 i = 0; i < list.size(); ++i) {
        const ArgType type = list.argTypeAt(i);
        bool ok = false;
        // The cases keep just the getter's success flag, and apart from a nested list the value
        // read is dropped. The flag starts out false and the default case leaves it so: an
        // accepted element whose type has no case aborts at the check below. A type added to
        // ArgType therefore needs a case here too.
        switch (type.value()) {
        case ArgType::Bool: {
            bool v;
            ok = list.getBool(i, &v);
            break;
        }
        case ArgType::Int8: {
            qint8 v;
            ok = list.getInt8(i, &v);
            break;
        }
        case ArgType::UInt8: {
            quint8 v;
            ok = list.getUInt8(i, &v);
            break;
        }
        case ArgType::Int16: {
            qint16 v;
            ok = list.getInt16(i, &v);
            break;
        }
        case ArgType::UInt16: {
            quint16 v;
            ok = list.getUInt16(i, &v);
            break;
        }
        case ArgType::Int32: {
            qint32 v;
            ok = list.getInt32(i, &v);
            break;
        }
        case ArgType::UInt32: {
            quint32 v;
            ok = list.getUInt32(i, &v);
            break;
        }
        case ArgType::Int64: {
            qint64 v;
            ok = list.getInt64(i, &v);
            break;
        }
        case ArgType::UInt64: {
            quint64 v;
            ok = list.getUInt64(i, &v);
            break;
        }
        case ArgType::Float: {
            float v;
            ok = list.getFloat(i, &v);
            break;
        }
        case ArgType::Double: {
            double v;
            ok = list.getDouble(i, &v);
            break;
        }
        case ArgType::Int8List: {
            QList<qint8> v;
            ok = list.getInt8List(i, &v);
            break;
        }
        case ArgType::UInt8List: {
            QList<quint8> v;
            ok = list.getUInt8List(i, &v);
            break;
        }
        case ArgType::Int16List: {
            QList<qint16> v;
            ok = list.getInt16List(i, &v);
            break;
        }
        case ArgType::UInt16List: {
            QList<quint16> v;
            ok = list.getUInt16List(i, &v);
            break;
        }
        case ArgType::Int32List: {
            QList<qint32> v;
            ok = list.getInt32List(i, &v);
            break;
        }
        case ArgType::UInt32List: {
            QList<quint32> v;
            ok = list.getUInt32List(i, &v);
            break;
        }
        case ArgType::Int64List: {
            QList<qint64> v;
            ok = list.getInt64List(i, &v);
            break;
        }
        case ArgType::UInt64List: {
            QList<quint64> v;
            ok = list.getUInt64List(i, &v);
            break;
        }
        case ArgType::FloatList: {
            QList<float> v;
            ok = list.getFloatList(i, &v);
            break;
        }
        case ArgType::DoubleList: {
            QList<double> v;
            ok = list.getDoubleList(i, &v);
            break;
        }
        case ArgType::ArgList: {
            ArgList v;
            ok = list.getArgList(i, &v);
            // The nested list is walked only if its getter succeeded; a failure falls through to
            // the check after the switch.
            if (ok) {
                readEveryElement(v);
            }
            break;
        }
        case ArgType::ByteArray: {
            QByteArray v;
            ok = list.getByteArray(i, &v);
            break;
        }
        case ArgType::String: {
            QString v;
            ok = list.getString(i, &v);
            break;
        }
        case ArgType::StringList: {
            QList<QString> v;
            ok = list.getStringList(i, &v);
            break;
        }
        case ArgType::Point: {
            QPoint v;
            ok = list.getPoint(i, &v);
            break;
        }
        case ArgType::Size: {
            QSize v;
            ok = list.getSize(i, &v);
            break;
        }
        case ArgType::Rect: {
            QRect v;
            ok = list.getRect(i, &v);
            break;
        }
        default:
            break;
        }
        // The parse accepted the element, so its own getter must read it.
        check(ok);
        // Another kind must be refused.
        qint64 other = 0;
        // Int64 stands in for the wrong kind, and the getter must not convert: an Int32 element
        // holding 5 is refused although the value would fit. Int64 elements are exempt, since for
        // them this is the right getter.
        check(type == ArgType::Int64 || !list.getInt64(i, &other));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    ArgList list;
    if (!ArgList::fromByteArray(bytes, &list)) {
        // A refused parse must leave the output list empty, with no elements read before the
        // fault.
        check(list.size() == 0 && list.data().isEmpty());
        return 0;
    }
    // An accepted list holds exactly the input bytes; nothing is normalized, and no trailing bytes
    // are dropped.
    check(list.data() == bytes);
    readEveryElement(list);
    (void)list.toString();
    (void)list.toStringMasked({ 0, 1 });

    // Appending the list as a single element and taking it out at index 0 must give an equal list.
    // This runs for an empty list as well, so an empty nested list has to survive the trip.
    ArgList copy;
    copy.appendArgList(list);
    ArgList nested;
    check(copy.getArgList(0, &nested) && nested == list);

    // An empty list has no element to remove, and its size would give no valid index below.
    if (list.size() > 0) {
        ArgList shorter = list;
        // Removes the middle element, or the lower of the two middle ones: index 0 of 1 element, 1
        // of 4, 2 of 5. With neighbours on both sides, a wrong cut would damage the bytes around
        // it.
        check(shorter.removeAt((list.size() - 1) / 2));
        ArgList reparsed;
        // The bytes left after the removal must form a valid list by themselves. For a list of one
        // element this means that the data of an emptied list must parse too.
        check(ArgList::fromByteArray(shorter.data(), &reparsed) && reparsed == shorter);
    }
    return 0;
}
