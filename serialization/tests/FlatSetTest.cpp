/*
 * Pins down the contract of FlatSet through its public interface: whatever order or repetition
 * goes in, list() comes out ascending and distinct. Most tests build small qint64 sets and compare
 * the whole list, so a wrong order fails as surely as a wrong member. The last test repeats the
 * essentials for narrow, unsigned and class elements.
 */
#include "serialization/src/FlatSet.h"

#include <gtest/gtest.h>

namespace {

using Ids = FlatSet<qint64>;

// The parentheses of the call keep the commas of a braced list from splitting the arguments of the
// EXPECT macros.
QList<qint64> ids(std::initializer_list<qint64> values) { return QList<qint64>(values); }

} // namespace

TEST(FlatSet, ConstructorNormalises)
{
    EXPECT_EQ(Ids(ids({ 3, 1, 3, 2 })).list(), ids({ 1, 2, 3 }));
    EXPECT_EQ(Ids(ids({ 5, 0, -5 })).list(), ids({ -5, 0, 5 }));
    EXPECT_TRUE(Ids().isEmpty());
    EXPECT_EQ(Ids().size(), 0);

    // The static helper works in place on a plain list, without a set: five values shrink to two.
    QList<qint64> list = ids({ 2, 2, 1, 1, 1 });
    Ids::sortAndRemoveDuplicates(&list);
    EXPECT_EQ(list, ids({ 1, 2 }));
}

TEST(FlatSet, Insert)
{
    struct Case
    {
        qint64 value;
        QList<qint64> expected;
    };
    // Each case starts from a fresh { 1, 3 }: past the end, in the gap, equal to the last, equal
    // to the first, before the front.
    for (const Case& c : { Case { 5, ids({ 1, 3, 5 }) }, Case { 2, ids({ 1, 2, 3 }) },
             Case { 3, ids({ 1, 3 }) }, Case { 1, ids({ 1, 3 }) }, Case { 0, ids({ 0, 1, 3 }) } }) {
        Ids set(ids({ 1, 3 }));
        set.insert(c.value);
        EXPECT_EQ(set.list(), c.expected) << c.value;
    }
    Ids set;
    set.insert(4);
    EXPECT_EQ(set.list(), ids({ 4 }));
}

TEST(FlatSet, Contains)
{
    EXPECT_FALSE(Ids().contains(1));
    const Ids set(ids({ 1, 3, 5 }));
    EXPECT_FALSE(set.contains(4));
    // 6 lies past the last element, where a search ends without an element to compare.
    EXPECT_FALSE(set.contains(6));
    EXPECT_FALSE(set.contains(0));
    EXPECT_TRUE(set.contains(1));
    EXPECT_TRUE(set.contains(5));
}

TEST(FlatSet, RemoveErasesOnlyAValueThatIsThere)
{
    FlatSet<qint64> set { 1, 3, 5, 7 };
    EXPECT_TRUE(set.remove(1));
    EXPECT_TRUE(set.remove(7));
    EXPECT_TRUE(set.remove(3));
    // Only 5 is left here, so 4 misses before it and 100 after it.
    EXPECT_FALSE(set.remove(4));
    EXPECT_FALSE(set.remove(100));
    EXPECT_EQ(set.list(), (QList<qint64> { 5 }));
    EXPECT_TRUE(set.remove(5));
    EXPECT_TRUE(set.isEmpty());
    EXPECT_FALSE(set.remove(5));
}

TEST(FlatSet, Unite)
{
    Ids a(ids({ 1, 3 }));
    EXPECT_EQ(a.unite(Ids(ids({ 2, 3, 4 }))).list(), ids({ 1, 2, 3, 4 }));
    // Still four elements although a began as { 1, 3 }: unite changes the set it is called on.
    EXPECT_EQ(a.unite(Ids()).list(), ids({ 1, 2, 3, 4 }));
    Ids empty;
    EXPECT_EQ(empty.unite(Ids(ids({ 7 }))).list(), ids({ 7 }));
}

TEST(FlatSet, SymmetricDifference)
{
    const Ids a(ids({ 1, 2, 3 }));
    EXPECT_EQ(Ids::symmetricDifference(a, Ids(ids({ 2, 3, 4 }))).list(), ids({ 1, 4 }));
    EXPECT_TRUE(Ids::symmetricDifference(a, a).isEmpty());
    EXPECT_EQ(Ids::symmetricDifference(a, a), Ids());
    // With one side empty, the whole other side must be carried over as the remainder.
    EXPECT_EQ(Ids::symmetricDifference(a, Ids()), a);
    EXPECT_EQ(Ids::symmetricDifference(Ids(), a), a);
}

TEST(FlatSet, EqualityAndIteration)
{
    EXPECT_EQ(Ids(ids({ 2, 1 })), Ids(ids({ 1, 2 })));
    EXPECT_NE(Ids(ids({ 1 })), Ids(ids({ 1, 2 })));
    QList<qint64> walked;
    for (const qint64 id : Ids(ids({ 9, -1, 4 }))) {
        walked.append(id);
    }
    EXPECT_EQ(walked, ids({ -1, 4, 9 }));
}

namespace {

/// An enumeration class as the model writes them: ordered and compared by its number.
class Priority
{
public:
    explicit Priority(qint8 value)
        : m_value(value)
    { }
    // Together with == this is all the comparison Priority offers, so FlatSet must manage with
    // these two.
    bool operator<(const Priority& other) const { return m_value < other.m_value; }
    bool operator==(const Priority& other) const { return m_value == other.m_value; }
    qint8 value() const { return m_value; }

private:
    qint8 m_value;
};

} // namespace

TEST(FlatSet, OtherElementTypes)
{
    FlatSet<qint16> shorts(QList<qint16> { 300, -2, 300 });
    EXPECT_EQ(shorts.list(), (QList<qint16> { -2, 300 }));
    FlatSet<qint8> bytes(QList<qint8> { 5, -128, 127 });
    EXPECT_EQ(bytes.list(), (QList<qint8> { -128, 5, 127 }));
    // Compared as signed, 0xFFFFFFFF would be -1 and come first.
    FlatSet<quint32> addresses(QList<quint32> { 0xFFFFFFFFu, 1 });
    EXPECT_EQ(addresses.list(), (QList<quint32> { 1, 0xFFFFFFFFu }));
    FlatSet<Priority> priorities(QList<Priority> { Priority(3), Priority(0), Priority(3) });
    // ASSERT stops the test here, since the at() calls below need the elements to exist.
    ASSERT_EQ(priorities.size(), 2);
    EXPECT_EQ(priorities.list().at(0).value(), 0);
    EXPECT_TRUE(priorities.contains(Priority(3)));
    priorities.insert(Priority(1));
    EXPECT_EQ(priorities.list().at(1).value(), 1);
}
