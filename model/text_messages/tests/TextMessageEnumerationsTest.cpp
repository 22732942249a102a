/*
 * Pins down the numbers, names and display texts of the message type, markup type and priority
 * enumerations. The numbers are checked in both directions: fromInt must map unknown input to a
 * fallback with a critical log, and values forced in by a cast must print as their number. Names
 * and display texts are compared by walking all(), so the expected tables depend on its ascending
 * order. Display texts also depend on the language held globally by Tr, which a guard object
 * switches for one test and then restores.
 */
#include "model/text_messages/src/TextMarkupType.h"
#include "model/text_messages/src/TextMessagePriority.h"
#include "model/text_messages/src/TextMessageType.h"
#include "serialization/src/FlatSet.h"

#include "foundation/internationalization/src/Tr.h"
#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"
#include "test_support/src/TestNames.h"

#include <gtest/gtest.h>

namespace {

// Switches the global display language for the lifetime of the object. Restoring in the destructor
// keeps the language from leaking into later tests, also when a test body returns early.
class DisplayLanguageGuard
{
public:
    // The previous language is read in the initializer list, before the body overwrites it;
    // reading it later would make the destructor restore the wrong one.
    explicit DisplayLanguageGuard(Tr::LanguageId languageId)
        : m_previous(Tr::displayLanguage())
    {
        Tr::setDisplayLanguage(languageId);
    }
    ~DisplayLanguageGuard() { Tr::setDisplayLanguage(m_previous); }

private:
    Tr::LanguageId m_previous;
};

struct FromIntCase
{
    // Picks the enumeration in fromIntOf and also becomes part of the test name.
    const char* enumeration;
    int number;
    int expected;
    // True when the number is outside the table, which must give exactly one critical log that
    // goes with the fallback in expected.
    bool logs;
};

int fromIntOf(const FromIntCase& c)
{
    // Wrapping the pointer in a QByteArray makes the comparisons below look at the characters;
    // comparing two const char pointers would compare addresses.
    const QByteArray name(c.enumeration);
    if (name == "TextMessageType") {
        return TextMessageType::fromInt(c.number).value();
    }
    if (name == "TextMarkupType") {
        return TextMarkupType::fromInt(c.number).value();
    }
    // Reached for every other string, so a misspelt enumeration name in a case would be tested as
    // a priority.
    return TextMessagePriority::fromInt(c.number).value();
}

class TextMessageEnumerationFromIntTest : public ::testing::TestWithParam<FromIntCase>
{
};

TEST_P(TextMessageEnumerationFromIntTest, MapsKnownNumbersAndLogsTheRest)
{
    const FromIntCase c = GetParam();
    // The capture has to exist before fromIntOf runs, or the log of an unknown number would be
    // missed.
    test_support::LogCapture log;
    EXPECT_EQ(fromIntOf(c), c.expected);
    EXPECT_EQ(log.criticalCount(QStringLiteral("Unexpected value:")), c.logs ? 1 : 0);
    if (c.logs) {
        EXPECT_TRUE(log.contains(QString::number(c.number)));
    }
}

// The fallbacks are Regular, TextPlain and Normal. Message types lie 256 apart, so 1 and 2 are
// unknown there, and markup types start at 1, so even 0 logs. The priority cases test both edges
// of the range 0 to 5 and the numbers just outside it.
INSTANTIATE_TEST_SUITE_P(Numbers, TextMessageEnumerationFromIntTest,
    ::testing::Values(FromIntCase { "TextMessageType", 0, TextMessageType::Regular, false },
        FromIntCase { "TextMessageType", 1, TextMessageType::Regular, true },
        FromIntCase { "TextMessageType", 2, TextMessageType::Regular, true },
        FromIntCase { "TextMessageType", 256, TextMessageType::Issue, false },
        FromIntCase { "TextMessageType", 512, TextMessageType::Meeting, false },
        FromIntCase { "TextMarkupType", 0, TextMarkupType::TextPlain, true },
        FromIntCase { "TextMarkupType", 3, TextMarkupType::TextMarkdown, false },
        FromIntCase { "TextMarkupType", 5, TextMarkupType::TextLatex, false },
        FromIntCase { "TextMarkupType", 6, TextMarkupType::TextPlain, true },
        FromIntCase { "TextMessagePriority", -1, TextMessagePriority::Normal, true },
        FromIntCase { "TextMessagePriority", 0, TextMessagePriority::Blocker, false },
        FromIntCase { "TextMessagePriority", 5, TextMessagePriority::Trivial, false },
        FromIntCase { "TextMessagePriority", 6, TextMessagePriority::Normal, true }),
    [](const ::testing::TestParamInfo<FromIntCase>& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, so a minus sign
        // is spelled out: -1 becomes TextMessagePriority_minus_1. The suffixes must also differ
        // within the suite.
        const int number = info.param.number;
        return std::string(info.param.enumeration) + "_"
            + (number < 0 ? "minus_" + std::to_string(-number) : std::to_string(number));
    });

TEST(TextMessageEnumerationsTest, NamesAreTheValueNames)
{
    // One list collects the names of all three enumerations in turn, 3 + 5 + 6 = 14 entries, so
    // the expected list depends on the order of the loops as well as on the order inside each
    // all().
    QStringList names;
    for (const TextMessageType& type : TextMessageType::all()) {
        names.append(type.name());
    }
    for (const TextMarkupType& markup : TextMarkupType::all()) {
        names.append(markup.name());
    }
    for (const TextMessagePriority& priority : TextMessagePriority::all()) {
        names.append(priority.name());
    }
    EXPECT_EQ(names,
        QStringList({ QStringLiteral("Regular"), QStringLiteral("Issue"), QStringLiteral("Meeting"),
            QStringLiteral("TextPlain"), QStringLiteral("TextHtml"), QStringLiteral("TextMarkdown"),
            QStringLiteral("TextCode"), QStringLiteral("TextLatex"), QStringLiteral("Blocker"),
            QStringLiteral("Critical"), QStringLiteral("High"), QStringLiteral("Normal"),
            QStringLiteral("Low"), QStringLiteral("Trivial") }));
}

TEST(TextMessageEnumerationsTest, AllListsAreCompleteAscendingAndBuiltOnce)
{
    const FlatSet<TextMessageType>& types = TextMessageType::all();
    // The size is asserted first because the element accesses below would run out of range on a
    // shorter list.
    ASSERT_EQ(types.size(), 3);
    EXPECT_EQ(types.list().at(0).value(), 0);
    EXPECT_EQ(types.list().at(1).value(), 256);
    EXPECT_EQ(types.list().at(2).value(), 512);
    EXPECT_EQ(&TextMessageType::all(), &types);

    const QList<TextMarkupType>& markups = TextMarkupType::all();
    ASSERT_EQ(markups.size(), 5);
    for (int i = 0; i < 5; ++i) {
        // Markup numbers begin at 1, so index 0 holds 1 and index 4 holds 5. For priorities,
        // further down, index and number are the same.
        EXPECT_EQ(markups.at(i).value(), i + 1);
    }
    const QList<TextMessagePriority>& priorities = TextMessagePriority::all();
    ASSERT_EQ(priorities.size(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(priorities.at(i).value(), i);
    }
    EXPECT_EQ(&TextMarkupType::all(), &markups);
    EXPECT_EQ(&TextMessagePriority::all(), &priorities);
}

TEST(TextMessageEnumerationsTest, NameOfAStoredNumberOutsideTheTableIsTheNumber)
{
    test_support::LogCapture log;
    // The casts create values that fromInt would not return. The name then falls back to the
    // decimal number, and each of the three calls logs once.
    EXPECT_EQ(TextMessageType(static_cast<TextMessageType::Value>(7)).name(), QStringLiteral("7"));
    EXPECT_EQ(TextMarkupType(static_cast<TextMarkupType::Value>(0)).name(), QStringLiteral("0"));
    EXPECT_EQ(TextMessagePriority(static_cast<TextMessagePriority::Value>(-3)).name(),
        QStringLiteral("-3"));
    EXPECT_EQ(log.criticalCount(QStringLiteral("Unexpected m_value:")), 3);

    // The same message text is counted again below; without clearing, the count would be 5 instead
    // of 2.
    log.clear();
    EXPECT_EQ(TextMessagePriority(static_cast<TextMessagePriority::Value>(-1)).displayName(),
        QStringLiteral("-1"));
    EXPECT_EQ(
        TextMessageType(static_cast<TextMessageType::Value>(1)).displayName(), QStringLiteral("1"));
    EXPECT_EQ(log.criticalCount(QStringLiteral("Unexpected m_value:")), 2);
}

// A smaller number means a higher priority: Blocker is 0, Normal 3, Low 4 and Trivial 5. Equal
// priorities count as true, and Trivial against Low is false because 5 is greater than 4.
TEST(TextMessageEnumerationsTest, PriorityOrderPutsSmallerNumbersHigher)
{
    EXPECT_TRUE(TextMessagePriority(TextMessagePriority::Blocker)
                    .isEqualOrHigherThan(TextMessagePriority::Normal));
    EXPECT_TRUE(TextMessagePriority(TextMessagePriority::Normal)
                    .isEqualOrHigherThan(TextMessagePriority::Normal));
    EXPECT_FALSE(TextMessagePriority(TextMessagePriority::Trivial)
                     .isEqualOrHigherThan(TextMessagePriority::Low));
}

TEST(TextMessageEnumerationsTest, PriorityLogForm)
{
    EXPECT_EQ(TextMessagePriority(TextMessagePriority::High).toString(),
        QStringLiteral("QString TextMessagePriority[m_value=High]"));
}

struct DisplayNameCase
{
    Tr::LanguageId language;
    // Both arrays follow the order of all(), and the test walks them with a running index that has
    // no bounds check. A new enumeration value therefore needs a larger array and a new text in
    // each row.
    const char* type[3];
    const char* priority[6];
};

class TextMessageDisplayNameTest : public ::testing::TestWithParam<DisplayNameCase>
{
};

TEST_P(TextMessageDisplayNameTest, GivesTheTextOfTheDisplayLanguage)
{
    const DisplayNameCase c = GetParam();
    // Must be created before the first displayName call and must stay a named variable; a
    // temporary would restore the old language at the end of its statement.
    DisplayLanguageGuard guard(c.language);
    int i = 0;
    for (const TextMessageType& type : TextMessageType::all()) {
        EXPECT_EQ(type.displayName(), QString::fromUtf8(c.type[i++])) << type.name().toStdString();
    }
    // The index starts over because the priority texts have their own array.
    i = 0;
    for (const TextMessagePriority& priority : TextMessagePriority::all()) {
        EXPECT_EQ(priority.displayName(), QString::fromUtf8(c.priority[i++]))
            << priority.name().toStdString();
    }
}

// Spanish, French, Romanian and Chinese expect the English priority texts, and German differs from
// English only in Hoch and Niedrig. A new translation for one of these has to be entered here too.
// The literals hold non-ASCII characters, which is why the test converts them with fromUtf8.
INSTANTIATE_TEST_SUITE_P(Languages, TextMessageDisplayNameTest,
    ::testing::Values(DisplayNameCase { Tr::LanguageId::German,
                          { "Normale Nachricht", "Aufgabe", "Besprechungsagenda" },
                          { "Blocker", "Critical", "Hoch", "Normal", "Niedrig", "Trivial" } },
        DisplayNameCase { Tr::LanguageId::English, { "Regular Message", "Issue", "Meeting Agenda" },
            { "Blocker", "Critical", "High", "Normal", "Low", "Trivial" } },
        DisplayNameCase { Tr::LanguageId::Spanish,
            { "Mensaje normal", "Incidencia", "Agenda de la reunión" },
            { "Blocker", "Critical", "High", "Normal", "Low", "Trivial" } },
        DisplayNameCase { Tr::LanguageId::French, { "Message normal", "Problème", "Ordre du jour" },
            { "Blocker", "Critical", "High", "Normal", "Low", "Trivial" } },
        DisplayNameCase { Tr::LanguageId::Hungarian,
            { "Normál üzenet", "Feladat", "Ülés napirendje" },
            { "Blokkoló", "Kritikus", "Magas", "Normál", "Alacsony", "Triviális" } },
        DisplayNameCase { Tr::LanguageId::Romanian,
            { "Mesaj obișnuit", "Problema", "Agenda ședinței" },
            { "Blocker", "Critical", "High", "Normal", "Low", "Trivial" } },
        DisplayNameCase { Tr::LanguageId::Russian,
            { "Обычное сообщение", "Задача", "Повестка совещания" },
            { "Блокировщик", "Критический", "Высокий", "Обычный", "Низкий", "Тривиальный" } },
        DisplayNameCase { Tr::LanguageId::Turkish, { "Normal Mesaj", "Görev", "Toplantı Gündemi" },
            { "Engelleyici", "Kritik", "Yüksek", "Normal", "Düşük", "Aşırı önemsiz" } },
        DisplayNameCase { Tr::LanguageId::Ukrainian,
            { "Звичайне повідомлення", "Завдання", "Порядок денний наради" },
            { "Блокатор", "Критичний", "Високий", "Звичайний", "Низький", "Незначний" } },
        DisplayNameCase { Tr::LanguageId::Chinese, { "普通消息", "问题", "会议议程" },
            { "Blocker", "Critical", "High", "Normal", "Low", "Trivial" } }),
    [](const ::testing::TestParamInfo<DisplayNameCase>& info) {
        // The language code is the only source of the suffix, so each language can have just one
        // row; GoogleTest rejects duplicate names.
        return test_support::testName(Tr::toLanguageCode(info.param.language));
    });

} // namespace
