/*
 * Checks how a multilingual text picks the string to show, and how the language table maps ids,
 * codes and names to each other. The display language is process-wide state, so both fixtures save
 * it when they are built and put it back when they are destroyed. The table-driven suite sets a
 * language for each case and compares the chosen text, while the plain tests cover the language
 * table, unknown input and placeholder filling. Log output is captured where a lookup is expected
 * to log or to stay silent.
 */
#include "foundation/internationalization/src/Tr.h"

#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"

#include <QList>
#include <QMap>
#include <QString>

#include <gtest/gtest.h>

#include <utility>

namespace {

// Every test leaves the process-wide display language as it found it.
class TrTest : public testing::Test
{
protected:
    // Restoring in the destructor also works when a fatal assertion leaves the test body early, so
    // a failed test does not pass its language on to the next one.
    ~TrTest() override { Tr::setDisplayLanguage(m_previous); }

    // Read during construction, before the test body can change the language; a later read would
    // save the changed value.
    Tr::LanguageId m_previous = Tr::displayLanguage();
};

struct TextCase
{
    // Becomes part of the test name, so it must be unique in the suite and hold only letters,
    // digits and underscores.
    const char* label;
    Tr::LanguageId displayLanguage;
    QMap<Tr::LanguageId, QString> texts;
    QString expected;
};

class TrTextTest : public testing::TestWithParam<TextCase>
{
protected:
    ~TrTextTest() override { Tr::setDisplayLanguage(m_previous); }

    Tr::LanguageId m_previous = Tr::displayLanguage();
};

// Expects the display language's text if it is not empty, then the English one, then an empty
// string; no third language stands in.
TEST_P(TrTextTest, PicksDisplayLanguageThenEnglish)
{
    const TextCase& c = GetParam();
    Tr::setDisplayLanguage(c.displayLanguage);
    EXPECT_EQ(Tr(c.texts).text(), c.expected);
}

// Has no French entry, which is what sends the "frenchFallsBack" case to English.
const QMap<Tr::LanguageId, QString> kGermanEnglish = {
    { Tr::German, QStringLiteral("Hallo") },
    { Tr::English, QStringLiteral("Hello") },
};

// An entry that is present but empty counts as missing: German "" with English "Hello" gives
// "Hello". The search ends at English, so under French an empty English text gives an empty result
// even though "Hallo" is there.
INSTANTIATE_TEST_SUITE_P(Cases, TrTextTest,
    testing::Values(TextCase { "english", Tr::English, kGermanEnglish, QStringLiteral("Hello") },
        TextCase { "german", Tr::German, kGermanEnglish, QStringLiteral("Hallo") },
        TextCase { "frenchFallsBack", Tr::French, kGermanEnglish, QStringLiteral("Hello") },
        TextCase { "emptyDisplayTextFallsBack", Tr::German,
            { { Tr::German, QString() }, { Tr::English, QStringLiteral("Hello") } },
            QStringLiteral("Hello") },
        TextCase { "noEnglishNoDisplay", Tr::French, { { Tr::German, QStringLiteral("Hallo") } },
            QString() },
        TextCase { "emptyEnglish", Tr::French,
            { { Tr::English, QString() }, { Tr::German, QStringLiteral("Hallo") } }, QString() },
        TextCase { "onlyDisplay", Tr::Chinese,
            { { Tr::Chinese, QString::fromUtf8("\u4f60\u597d") } },
            QString::fromUtf8("\u4f60\u597d") },
        TextCase { "emptyMap", Tr::English, {}, QString() }),
    [](const testing::TestParamInfo<TextCase>& info) { return std::string(info.param.label); });

// The first check relies on the fixtures restoring the language, since a test that ran earlier in
// the process could otherwise have left another one set.
TEST_F(TrTest, DisplayLanguageStartsEnglishAndChanges)
{
    EXPECT_EQ(Tr::displayLanguage(), Tr::English);
    Tr::setDisplayLanguage(Tr::Ukrainian);
    EXPECT_EQ(Tr::displayLanguage(), Tr::Ukrainian);
}

TEST_F(TrTest, MissingTextsShareOneEmptyString)
{
    const Tr a(QMap<Tr::LanguageId, QString> {});
    const Tr b(QMap<Tr::LanguageId, QString> { { Tr::German, QStringLiteral("x") } });
    EXPECT_TRUE(a.text().isEmpty());
    // Compares addresses, not values: two unrelated objects without a usable text must return a
    // reference to the same string.
    EXPECT_EQ(&a.text(), &b.text());
    // A copy shares the texts.
    const Tr copy = Tr(kGermanEnglish);
    EXPECT_EQ(copy.text(), QStringLiteral("Hello"));
}

TEST_F(TrTest, LanguageTable)
{
    const QList<Tr::LanguageId> ids = Tr::allLanguageIds();
    ASSERT_EQ(ids.size(), 10);
    // Ids must run from 0 upward without gaps, because the loop further down casts an index to an
    // id.
    for (int i = 0; i < ids.size(); ++i)
        EXPECT_EQ(static_cast<int>(ids.at(i)), i);
    EXPECT_EQ(Tr::allLanguageIds(), ids);
    EXPECT_EQ(&Tr::langMap(), &Tr::langMap());

    // Rows stand in id order, so a language added to the table needs its row at the position equal
    // to its id.
    const QList<std::pair<QString, QString>> expected = {
        { QStringLiteral("de"), QString::fromUtf8("Deutsch - German") },
        { QStringLiteral("en"), QString::fromUtf8("English") },
        { QStringLiteral("es"), QString::fromUtf8("Espa\u00f1ol - Spanish") },
        { QStringLiteral("fr"), QString::fromUtf8("Fran\u00e7ais - French") },
        { QStringLiteral("hu"), QString::fromUtf8("Magyar - Hungarian") },
        { QStringLiteral("ro"), QString::fromUtf8("Rom\u00e2n\u0103 - Romanian") },
        { QStringLiteral("ru"),
            QString::fromUtf8("\u0420\u0443\u0441\u0441\u043a\u0438\u0439 - Russian") },
        { QStringLiteral("tr"), QString::fromUtf8("T\u00fcrk\u00e7e - Turkish") },
        { QStringLiteral("uk"),
            QString::fromUtf8(
                "\u0423\u043a\u0440\u0430\u0457\u043d\u0441\u044c\u043a\u0430 - Ukrainian") },
        { QStringLiteral("zh"), QString::fromUtf8("\u6c49\u8bed - Chinese") },
    };
    ASSERT_EQ(Tr::langMap().size(), 10);
    test_support::LogCapture log;
    for (int i = 0; i < 10; ++i) {
        const auto id = static_cast<Tr::LanguageId>(i);
        EXPECT_EQ(Tr::langMap().value(id), expected.at(i)) << i;
        EXPECT_EQ(Tr::toLanguageCode(id), expected.at(i).first) << i;
        EXPECT_EQ(Tr::toLanguageName(id), expected.at(i).second) << i;
        EXPECT_EQ(Tr::toLanguageId(expected.at(i).first), id) << i;
    }
    // For "en" a failed lookup would return English as well, so only the silent log tells a real
    // match from the fallback.
    EXPECT_TRUE(log.texts().isEmpty());
}

// The three lookups treat unknown input differently: the code and id lookups fall back to English
// and log a critical message, while the name lookup returns a null text and logs nothing.
TEST_F(TrTest, UnknownLanguagesFallBackToEnglish)
{
    const auto unknown = static_cast<Tr::LanguageId>(42);
    {
        test_support::LogCapture log;
        EXPECT_EQ(Tr::toLanguageCode(unknown), QStringLiteral("en"));
        EXPECT_EQ(log.texts(QtCriticalMsg),
            QStringList { QStringLiteral("Language code not found by languageId: 42") });
    }
    {
        test_support::LogCapture log;
        const QString name = Tr::toLanguageName(unknown);
        EXPECT_TRUE(name.isNull());
        EXPECT_TRUE(log.texts().isEmpty());
    }
    // Codes match exactly: upper case, a null text and a leading space all miss, although "de" is
    // known.
    for (const QString& code : { QStringLiteral("DE"), QString(), QStringLiteral(" de") }) {
        test_support::LogCapture log;
        EXPECT_EQ(Tr::toLanguageId(code), Tr::English) << code.toStdString();
        EXPECT_EQ(log.texts(QtCriticalMsg),
            QStringList {
                QStringLiteral("LanguageId not found by languageCode: \"%1\"").arg(code) });
    }
}

TEST_F(TrTest, PlaceholdersAreFilledAfterText)
{
    const Tr tr(
        QMap<Tr::LanguageId, QString> { { Tr::English, QStringLiteral("At least %1 of %2") },
            { Tr::German, QStringLiteral("Mindestens %1 von %2") } });
    EXPECT_EQ(tr.text().arg(3).arg(8), QStringLiteral("At least 3 of 8"));
    // The object was built under the earlier language, so this shows that text() chooses at each
    // call and not at construction.
    Tr::setDisplayLanguage(Tr::German);
    EXPECT_EQ(tr.text().arg(3).arg(8), QStringLiteral("Mindestens 3 von 8"));
}

} // namespace
