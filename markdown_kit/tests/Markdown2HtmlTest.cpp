/*
 * Runs the Markdown conversion through both overloads of convert and compares the results with
 * fixed HTML. A table of input and output pairs drives one parameterised test that matches whole
 * strings, so a changed space or newline already fails it. The other tests cover empty input, long
 * multi-byte text and calls from several threads at once. The tests share nothing but constant
 * data, so their order does not matter.
 */
#include "markdown_kit/src/Markdown2Html.h"

#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"
#include "test_support/src/TestNames.h"

#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <ostream>
#include <vector>

namespace {

// isNull() is stricter than isEmpty(): a result that is empty but not null would fail here.
TEST(Markdown2Html, EmptyInputGivesANullString)
{
    EXPECT_TRUE(Markdown2Html::convert(QByteArray()).isNull());
    EXPECT_TRUE(Markdown2Html::convert(QString()).isNull());
    EXPECT_TRUE(Markdown2Html::convert(QStringLiteral("")).isNull());
}

// The pointers refer to string literals, which live as long as the program, so GoogleTest may copy
// cases freely.
struct RenderCase
{
    const char* name;
    const char* markdown;
    const char* html;
    // GoogleTest finds this by argument-dependent lookup and shows the case's name in messages in
    // place of a dump of the struct.
    friend void PrintTo(const RenderCase& c, std::ostream* os) { *os << c.name; }
};

class Markdown2HtmlRender : public testing::TestWithParam<RenderCase>
{
};

// Each input goes in once as bytes and once as a QString, and both must give the same HTML. The
// QString form is encoded back to UTF-8, so a case has to be valid UTF-8 for the two paths to
// agree.
TEST_P(Markdown2HtmlRender, GivesTheExactHtml)
{
    const RenderCase& c = GetParam();
    test_support::LogCapture log;
    const QString expected = QString::fromUtf8(c.html);
    EXPECT_EQ(Markdown2Html::convert(QByteArray(c.markdown)), expected);
    EXPECT_EQ(Markdown2Html::convert(QString::fromUtf8(c.markdown)), expected);
    EXPECT_TRUE(log.texts().isEmpty());
}

// The strings include the newline that the renderer puts after a block, so a change in its spacing
// shows up here. In the entity case &copy; becomes the two bytes C2 A9, while &amp; and &lt; stay
// escaped because they would otherwise act as markup. A hex escape swallows every hex digit after
// it, so split the literal if such a digit has to follow one.
const RenderCase kRenderCases[] = {
    { "plain text", "hello", "<p>hello</p>\n" },
    { "strong emphasis", "**bold** text", "<p><strong>bold</strong> text</p>\n" },
    { "emphasis", "*soft*", "<p><em>soft</em></p>\n" },
    { "strikethrough", "~~gone~~ here", "<p><del>gone</del> here</p>\n" },
    { "task list", "- [ ] open\n- [x] done\n",
        "<ul>\n"
        "<li class=\"task-list-item\"><input type=\"checkbox\" class=\"task-list-item-checkbox\" "
        "disabled>open</li>\n"
        "<li class=\"task-list-item\"><input type=\"checkbox\" class=\"task-list-item-checkbox\" "
        "disabled checked>done</li>\n"
        "</ul>\n" },
    { "www autolink", "see www.example.com now",
        "<p>see <a href=\"http://www.example.com\">www.example.com</a> now</p>\n" },
    { "url autolink", "at https://example.com/a?b=1",
        "<p>at <a href=\"https://example.com/a?b=1\">https://example.com/a?b=1</a></p>\n" },
    { "e-mail autolink", "mail someone@example.com",
        "<p>mail <a href=\"mailto:someone@example.com\">someone@example.com</a></p>\n" },
    { "pipe table", "| a | b |\n|---|---|\n| 1 | 2 |\n",
        "<table>\n<thead>\n<tr>\n<th>a</th>\n<th>b</th>\n</tr>\n</thead>\n"
        "<tbody>\n<tr>\n<td>1</td>\n<td>2</td>\n</tr>\n</tbody>\n</table>\n" },
    { "raw html span", "a <span class=\"x\">b</span> c",
        "<p>a <span class=\"x\">b</span> c</p>\n" },
    { "raw html block", "<div onclick=\"f()\">\nx\n</div>\n",
        "<div onclick=\"f()\">\nx\n</div>\n" },
    { "entity translated", "&copy; &amp; &lt;", "<p>\xc2\xa9 &amp; &lt;</p>\n" },
    { "special characters escaped", "1 < 2 & \"q\"", "<p>1 &lt; 2 &amp; &quot;q&quot;</p>\n" },
    { "cyrillic and emoji", "\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82 **\xf0\x9f\x98\x80**",
        "<p>\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82 "
        "<strong>\xf0\x9f\x98\x80</strong></p>\n" },
    { "heading and code", "# Title\n\n`x < y`", "<h1>Title</h1>\n<p><code>x &lt; y</code></p>\n" },
};

INSTANTIATE_TEST_SUITE_P(
    Cases, Markdown2HtmlRender, testing::ValuesIn(kRenderCases), test_support::CaseName());

TEST(Markdown2Html, KeepsCharactersThatStraddleOutputChunks)
{
    // Long multi-byte runs around markup give the renderer many chunks to hand back.
    QString text;
    // One round adds 17 bytes of UTF-8, with characters of two, three and four bytes, so the text
    // comes to 3,400 bytes. The emphasis marks and the ampersand break it into separate pieces of
    // output.
    for (int i = 0; i < 200; ++i)
        text += QStringLiteral("\u0416\u00e9\U0001F600 *\u4e2d* & ");
    const QString html = Markdown2Html::convert(text);
    // Decoding puts U+FFFD where a sequence is broken, so a character cut between two separately
    // decoded chunks would show up here; the two counts then prove that no round was lost.
    EXPECT_FALSE(html.contains(QChar::ReplacementCharacter));
    EXPECT_EQ(html.count(QStringLiteral("<em>\u4e2d</em>")), 200);
    EXPECT_EQ(html.count(QStringLiteral("\u0416\u00e9\U0001F600")), 200);
}

TEST(Markdown2Html, ConvertsOnManyThreadsAtOnce)
{
    const QString expected = Markdown2Html::convert(QStringLiteral("**a** ~~b~~ www.c.org"));
    // Without this stop, a conversion that failed everywhere would compare null with null and
    // pass.
    ASSERT_FALSE(expected.isEmpty());
    std::atomic<int> mismatches { 0 };
    std::vector<QThread*> threads;
    for (int t = 0; t < 4; ++t) {
        // The lambda captures expected and mismatches by reference, so both must outlive the
        // threads. In total 4 × 500 = 2,000 conversions run, and the workers only count
        // differences; the verdict falls on the test's own thread.
        threads.push_back(QThread::create([&] {
            for (int i = 0; i < 500; ++i) {
                if (Markdown2Html::convert(QStringLiteral("**a** ~~b~~ www.c.org")) != expected)
                    ++mismatches;
            }
        }));
        threads.back()->start();
    }
    // QThread::create leaves ownership with the caller, hence the delete after the wait. The
    // counter is read only once this loop is over.
    for (QThread* thread : threads) {
        EXPECT_TRUE(thread->wait(30000));
        delete thread;
    }
    EXPECT_EQ(mismatches.load(), 0);
}

} // namespace
