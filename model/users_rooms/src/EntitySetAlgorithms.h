#pragma once

#include <QList>

#include <algorithm>

/// The two algorithms behind every entity set: a list in ascending order of primary key with at
/// most one entity per key.
///
/// The key of an entity comes from a key function: either passed explicitly, or the functor
/// `EntitySetAlgorithms::PrimaryKey<T>`, which the header of each set specialises for its entity
/// with a `operator()(const T&) const` returning a value ordered by `<` and compared by `==`
/// (for example a qint64 id, or a std::pair of ids for a key of two ids).
namespace EntitySetAlgorithms {

template <typename T> struct PrimaryKey;

/// Sorts the list by key and keeps one entity of each run of equal keys, in place.
template <typename T, typename KeyOf = PrimaryKey<T>>
void sortByPrimaryKeyAndRemoveDuplicates(QList<T>* list, KeyOf keyOf = KeyOf())
{
    std::sort(list->begin(), list->end(),
        [&keyOf](const T& a, const T& b) { return keyOf(a) < keyOf(b); });
    const auto newEnd = std::unique(list->begin(), list->end(),
        [&keyOf](const T& a, const T& b) { return keyOf(a) == keyOf(b); });
    list->erase(newEnd, list->end());
}

/// Index of the first entity whose key is not less than the given key (binary search).
template <typename T, typename Key, typename KeyOf = PrimaryKey<T>>
qsizetype lowerBoundByPrimaryKey(const QList<T>& list, const Key& key, KeyOf keyOf = KeyOf())
{
    const auto it = std::lower_bound(list.cbegin(), list.cend(), key,
        [&keyOf](const T& entity, const Key& k) { return keyOf(entity) < k; });
    return it - list.cbegin();
}

/// Index of the entity with the given key in a list in set order, or -1.
template <typename T, typename Key, typename KeyOf = PrimaryKey<T>>
qsizetype indexOfPrimaryKey(const QList<T>& list, const Key& key, KeyOf keyOf = KeyOf())
{
    const qsizetype index = lowerBoundByPrimaryKey(list, key, keyOf);
    if (index < list.size() && keyOf(list.at(index)) == key)
        return index;
    return -1;
}

/// Inserts the entity into a list in set order, or replaces the entity of the same key whole.
/// Entities that arrive in ascending key order are appended without a search.
template <typename T, typename KeyOf = PrimaryKey<T>>
void sortedInsert(QList<T>* list, const T& entity, KeyOf keyOf = KeyOf())
{
    if (list->isEmpty()) {
        list->append(entity);
        return;
    }
    const auto key = keyOf(entity);
    const auto lastKey = keyOf(list->constLast());
    if (lastKey < key) {
        list->append(entity);
        return;
    }
    if (lastKey == key) {
        (*list)[list->size() - 1] = entity;
        return;
    }
    const qsizetype index = lowerBoundByPrimaryKey(*list, key, keyOf);
    if (index < list->size() && keyOf(list->at(index)) == key)
        (*list)[index] = entity;
    else
        list->insert(index, entity);
}

} // namespace EntitySetAlgorithms
