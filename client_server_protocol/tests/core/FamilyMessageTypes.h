#pragma once

// The message types of the family whose test executable includes this: those whose classes the
// family's headers declare (CSP_FAMILY_MESSAGE_TYPES, from the family's list file), so that a
// table meant to hold a row of every type of the family is checked against the type list.

#include <QSet>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace protocol_test {

inline QSet<QString> familyMessageTypes()
{
    const QStringList names
        = QString::fromLatin1(CSP_FAMILY_MESSAGE_TYPES).split(QLatin1Char(','), Qt::SkipEmptyParts);
    return QSet<QString>(names.cbegin(), names.cend());
}

/// Fails with the names of the family's types that have no row and of rows of other types.
inline void expectARowOfEveryFamilyType(const QSet<QString>& rowTypes)
{
    const QSet<QString> family = familyMessageTypes();
    ASSERT_FALSE(family.isEmpty()) << "the family's headers declare no message class";
    QStringList missing = (family - rowTypes).values();
    QStringList foreign = (rowTypes - family).values();
    missing.sort();
    foreign.sort();
    EXPECT_TRUE(missing.isEmpty()) << "types without a row: " << missing.join(", ").toStdString();
    EXPECT_TRUE(foreign.isEmpty())
        << "rows of types of another family: " << foreign.join(", ").toStdString();
}

} // namespace protocol_test
