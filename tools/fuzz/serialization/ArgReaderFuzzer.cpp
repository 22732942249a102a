// Reads arbitrary bytes with the argument reader: the first input byte chooses a read plan
// (always the kind under the cursor, or a kind that may not match), the rest is the list.
#include "serialization/src/ArgReader.h"

#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

// Makes the one read that belongs to the tag and drops the value; the outcome shows only in the
// reader's state. The tag need not match the element under the cursor: the plan-driven caller
// passes mismatches on purpose, so nothing here may assume that the read succeeded.
void readByTag(ArgReader* reader, int tag)
{
    switch (tag) {
    case ArgType::Bool:
        reader->nextBool();
        break;
    case ArgType::Int8:
        reader->nextInt8();
        break;
    case ArgType::UInt8:
        reader->nextUInt8();
        break;
    case ArgType::Int16:
        reader->nextInt16();
        break;
    case ArgType::UInt16:
        reader->nextUInt16();
        break;
    case ArgType::Int32:
        reader->nextInt32();
        break;
    case ArgType::UInt32:
        reader->nextUInt32();
        break;
    case ArgType::Int64:
        reader->nextInt64();
        break;
    case ArgType::UInt64:
        reader->nextUInt64();
        break;
    case ArgType::Float:
        reader->nextFloat();
        break;
    case ArgType::Double:
        reader->nextDouble();
        break;
    case ArgType::Int8List:
        reader->nextInt8List();
        break;
    case ArgType::UInt8List:
        reader->nextUInt8List();
        break;
    case ArgType::Int16List:
        reader->nextInt16List();
        break;
    case ArgType::UInt16List:
        reader->nextUInt16List();
        break;
    case ArgType::Int32List:
        reader->nextInt32List();
        break;
    case ArgType::UInt32List:
        reader->nextUInt32List();
        break;
    case ArgType::Int64List:
        reader->nextInt64List();
        break;
    case ArgType::UInt64List:
        reader->nextUInt64List();
        break;
    case ArgType::FloatList:
        reader->nextFloatList();
        break;
    case ArgType::DoubleList:
        reader->nextDoubleList();
        break;
    case ArgType::ArgList: {
        // The nested list gets a reader of its own, and reading it by its own tags must end
        // without an error. This also runs when nextArgList failed, so the list returned then has
        // to read cleanly as well.
        const ArgList nested = reader->nextArgList();
        ArgReader inner(nested);
        while (inner.hasNext()) {
            readByTag(&inner, inner.argTypeOfNext().value());
        }
        check(!inner.hasError());
        break;
    }
    case ArgType::ByteArray:
        reader->nextByteArray();
        break;
    case ArgType::String:
        reader->nextString();
        break;
    case ArgType::StringList:
        reader->nextStringList();
        break;
    case ArgType::Point:
        reader->nextPoint();
        break;
    case ArgType::Size:
        reader->nextSize();
        break;
    case ArgType::Rect:
        reader->nextRect();
        break;
    default:
        // No reader operation for this tag; take the plain integer read, which must fail.
        reader->nextInt32();
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) {
        return 0;
    }
    // The lowest bit of this byte picks the branch, and an odd value also seeds the sequence of
    // tags. An input of one byte leaves an empty list to read.
    const int plan = data[0];
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    ArgReader reader(bytes);
    if (plan % 2 == 0) {
        // Reading each element by its own kind never fails.
        const bool startedFailed = reader.hasError();
        // The loop ends only if each matching read moves the cursor on; a read that stayed in
        // place would show up as a hang.
        while (reader.hasNext()) {
            readByTag(&reader, reader.argTypeOfNext().value());
        }
        // Bytes that do not parse may put the reader in error from the start, so the check is that
        // the reads left the error state as it was, not that there is no error.
        check(startedFailed == reader.hasError());
    } else {
        // Reads of kinds chosen by the plan: the first failure sticks.
        int tag = plan;
        for (int i = 0; i < 64 && !reader.hasError(); ++i) {
            // Steps through tags 0 to 35, including any without a case in readByTag. The plan
            // itself is not the first tag: plan 5 gives 38 % 36 = 2, then 17, 14, 29, 26, 5 and 2
            // again. The sequence depends on the first byte alone, so a failing input can be
            // replayed.
            tag = (tag * 7 + 3) % 36;
            readByTag(&reader, tag);
        }
        // The text is saved before one more read. If an error was already recorded, that read must
        // not replace its text; if the text is empty, the extra read may be the first to fail, and
        // the check lets it pass.
        const QString firstError = reader.errorText();
        readByTag(&reader, ArgType::Int64);
        check(!reader.hasError() || reader.errorText() == firstError || firstError.isEmpty());
    }
    (void)reader.toString();
    return 0;
}
