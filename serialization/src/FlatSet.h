#pragma once

#include <QList>

#include <algorithm>

/// A set kept as one contiguous list, sorted ascending by `<` and free of elements that compare
/// `==`. Membership and insertion positions are binary searches, set algebra is a linear merge,
/// and list() hands the elements to code that wants a plain list (argument lists, log texts)
/// without conversion. A value type: copies share the list until one of them changes.
///
/// T needs a strict weak order `<` and an equality `==` that agree with it.
template <typename T> class FlatSet
{
public:
    using value_type = T;
    using const_iterator = typename QList<T>::const_iterator;

    FlatSet() = default;

    /// Copies the list and normalises the copy, so that lists arriving unsorted or with repeats
    /// (decoded messages, storage queries) become a valid set instead of being refused.
    FlatSet(const QList<T>& list)
        : m_list(list)
    {
        sortAndRemoveDuplicates(&m_list);
    }

    FlatSet(std::initializer_list<T> values)
        : FlatSet(QList<T>(values))
    { }

    /// Sorts the list ascending and drops every element equal to its predecessor.
    static void sortAndRemoveDuplicates(QList<T>* list)
    {
        std::sort(list->begin(), list->end());
        const auto newEnd = std::unique(list->begin(), list->end());
        list->erase(newEnd, list->end());
    }

    void insert(const T& value)
    {
        // Ascending input, the common case, appends without a search or a shift.
        if (m_list.isEmpty() || m_list.constLast() < value) {
            m_list.append(value);
            return;
        }
        if (m_list.constLast() == value) {
            return;
        }
        const auto it = std::lower_bound(m_list.cbegin(), m_list.cend(), value);
        if (it != m_list.cend() && *it == value) {
            return;
        }
        m_list.insert(it - m_list.cbegin(), value);
    }

    /// Finds the value by sorted search and erases it; false when it was not in the set.
    bool remove(const T& value)
    {
        const auto it = std::lower_bound(m_list.cbegin(), m_list.cend(), value);
        if (it == m_list.cend() || *it != value) {
            return false;
        }
        m_list.remove(it - m_list.cbegin());
        return true;
    }

    bool contains(const T& value) const
    {
        const auto it = std::lower_bound(m_list.cbegin(), m_list.cend(), value);
        return it != m_list.cend() && *it == value;
    }

    /// Replaces this set by the union of both sets; returns this set.
    FlatSet& unite(const FlatSet& other)
    {
        QList<T> result;
        result.reserve(m_list.size() + other.m_list.size());
        auto a = m_list.cbegin();
        const auto aEnd = m_list.cend();
        auto b = other.m_list.cbegin();
        const auto bEnd = other.m_list.cend();
        while (a != aEnd && b != bEnd) {
            if (*a < *b) {
                result.append(*a++);
            } else if (*b < *a) {
                result.append(*b++);
            } else {
                result.append(*a);
                ++a;
                ++b;
            }
        }
        for (; a != aEnd; ++a) {
            result.append(*a);
        }
        for (; b != bEnd; ++b) {
            result.append(*b);
        }
        m_list = std::move(result);
        return *this;
    }

    /// The elements that are in exactly one of the two sets, ascending.
    static FlatSet symmetricDifference(const FlatSet& a, const FlatSet& b)
    {
        FlatSet result;
        result.m_list.reserve(std::max(a.m_list.size(), b.m_list.size()) / 2);
        auto i = a.m_list.cbegin();
        const auto iEnd = a.m_list.cend();
        auto j = b.m_list.cbegin();
        const auto jEnd = b.m_list.cend();
        while (i != iEnd && j != jEnd) {
            if (*i < *j) {
                result.m_list.append(*i++);
            } else if (*j < *i) {
                result.m_list.append(*j++);
            } else {
                ++i;
                ++j;
            }
        }
        for (; i != iEnd; ++i) {
            result.m_list.append(*i);
        }
        for (; j != jEnd; ++j) {
            result.m_list.append(*j);
        }
        return result;
    }

    /// The elements in ascending order.
    const QList<T>& list() const { return m_list; }
    qsizetype size() const { return m_list.size(); }
    bool isEmpty() const { return m_list.isEmpty(); }

    const_iterator begin() const { return m_list.cbegin(); }
    const_iterator end() const { return m_list.cend(); }
    const_iterator cbegin() const { return m_list.cbegin(); }
    const_iterator cend() const { return m_list.cend(); }

    bool operator==(const FlatSet& other) const
    {
        // Element by element rather than QList's ==, which hands memcmp a null pointer when an
        // empty list that never allocated meets one that did.
        return m_list.size() == other.m_list.size()
            && std::equal(m_list.cbegin(), m_list.cend(), other.m_list.cbegin());
    }
    bool operator!=(const FlatSet& other) const { return !(*this == other); }

private:
    QList<T> m_list;
};
