// The system's Like patterns and its order of texts.
#include <gtest/gtest.h>

#include <random>

#include "platform/db/Collation.h"
#include "platform/db/LikePattern.h"
#include "platform/db/Recordset.h"
#include "tests/platform/db/TempDatabase.h"

using namespace platform::db;

namespace {

// Checks pattern matching and text order twice over, first on bare UTF-8 bytes and then through
// SQL on tables with indexes. Like and Compare turn strings into bytes for MatchLike and
// CompareText. ReferenceCompare works out the same order slowly, one character at a time, and is
// the yardstick for the fixed table and the random texts. The SQL tests each fill a temporary
// database, compare the rows found and, for Like, look for the index P01 in the query plan.
LikeResult Like(const QString& text, const QString& pattern) {
    // The byte arrays must be named locals: the call below gets bare pointers into them, and the
    // sizes count bytes, not characters.
    const QByteArray t = text.toUtf8(), p = pattern.toUtf8();
    // MatchLike takes the pattern first and the text second, the reverse of this helper's own
    // parameters.
    return MatchLike(reinterpret_cast<const utf8::Byte*>(p.constData()), int(p.size()),
                     reinterpret_cast<const utf8::Byte*>(t.constData()), int(t.size()));
}

// Three answers are told apart. A pattern with an unclosed bracket is bad even where the text has
// already failed to match: "a" against "b[" differs at the first character and still gives
// BadPattern. Empty brackets stand for no character, so "a[]b" matches "ab". The SQL wildcards %
// and _ match only themselves, and "?" takes one whole Chinese character, though that is three
// bytes in UTF-8.
TEST(Like, MatchesTheSystemsPatterns) {
    const auto yes = LikeResult::Match, no = LikeResult::NoMatch, bad = LikeResult::BadPattern;
    const struct {
        const char* text;
        const char* pattern;
        LikeResult result;
    } cases[] = {
        {"1001-01", "1001-*", yes},
        {"1001", "1001-*", no},
        {"10011", "1001-*", no},
        {"1001  ", "1001", yes},
        {"100", "1001", no},
        {"1001", "100", no},
        {"A会计", "a会*", yes},
        {"会", "a*", no},
        {"abc", "ABC", yes},
        {"", "*", yes},
        {"", "?", no},
        {"会计", "会?", yes},
        {"会计科目", "*科*", yes},
        {"a1b", "a#b", yes},
        {"aXb", "a#b", no},
        {"b", "[a-c]", yes},
        {"B", "[a-c]", yes},
        {"d", "[a-c]", no},
        {"d", "[!a-c]", yes},
        {"*", "[*]", yes},
        {"a", "[*]", no},
        {"-", "[a-]", yes},
        {"ab", "a[]b", yes},
        {"a%", "a%", yes},
        {"ab", "a%", no},
        {"a_", "a_", yes},
        {"2\\1", "*\\*", yes},
        {"21", "*\\*", no},
        {"aaab", "*a*b", yes},
        {"abcabd", "*abd", yes},
        {"abcab", "*abd", no},
        {"x", "[a", bad},
        {"a", "b[", bad},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Like(QString::fromUtf8(c.text), QString::fromUtf8(c.pattern)), c.result)
            << c.text << " Like " << c.pattern;
}

// Only the sign of the result has a meaning, so callers compare it with zero or pass it through
// Sign.
int Compare(const QString& a, const QString& b) {
    const QByteArray x = a.toUtf8(), y = b.toUtf8();
    return CompareText(reinterpret_cast<const utf8::Byte*>(x.constData()), int(x.size()),
                       reinterpret_cast<const utf8::Byte*>(y.constData()), int(y.size()));
}

TEST(Collation, OrdersAsciiWithoutCaseThenChineseByGbk) {
    EXPECT_EQ(Compare("abc", "ABC  "), 0);
    EXPECT_LT(Compare("ab", "abc"), 0);
    EXPECT_LT(Compare("Z", QStringLiteral("阿")), 0);
    EXPECT_GT(Compare(QString::fromUtf8("\U0001F600"), QStringLiteral("齄")), 0);

    test::TempDatabase t;
    // SQLite itself refuses an index named like an existing table, so this pair of definitions
    // depends on the database layer accepting it.
    t.Run({"CREATE TABLE SUBT(KNO CHAR(25),NA CHAR(30))", "CREATE INDEX SUBT ON SUBT(NA)"});
    // GBK order of level 1 is by pinyin: 啊 (B0A1) 阿 (B0A2) 八 中; mixed with ASCII and blanks.
    const char* names[] = {"中", "b", "八", "A", "阿", "a  ", "B1", "啊"};
    for (const char* n : names)
        t.db().Execute(
            QStringLiteral("Insert Into SUBT(NA) Values('%1')").arg(QString::fromUtf8(n)));
    // KNO is not filled by the inserts and is NULL in each row, so it cannot settle a tie. "A" and
    // "a  " are equal in this order and may come out either way round, which is why two results
    // are accepted below.
    const QString order = t.Rows("Select NA From SUBT Order By NA, KNO");
    EXPECT_TRUE(order == QStringLiteral("A;a;b;B1;啊;阿;八;中") ||
                order == QStringLiteral("a;A;b;B1;啊;阿;八;中"))
        << order.toStdString();
    // Equality in a Where follows the same order as sorting: both "A" and "a  " count.
    EXPECT_EQ(t.Rows("Select Count(*) From SUBT Where NA='A'"), "2");
    // Below 阿 come A, a, b, B1 and 啊, which makes five.
    EXPECT_EQ(t.Rows("Select Count(*) From SUBT Where NA<'阿'"), "5");
}

// The order by its definition: every character decoded and compared by its sort key.
int ReferenceCompare(const QString& a, const QString& b) {
    // Trailing blanks go first, so that "1001 " against "1001-" becomes a shorter text against a
    // longer one and gives -1.
    QString x = a, y = b;
    while (x.endsWith(u' ')) x.chop(1);
    while (y.endsWith(u' ')) y.chop(1);
    // UCS-4 gives one entry for each character, also for one beyond 16 bits such as U+1F600, which
    // a QString holds as two units.
    const QList<uint> cx = x.toUcs4(), cy = y.toUcs4();
    for (qsizetype i = 0; i < cx.size() && i < cy.size(); ++i) {
        // Letters that differ only in case must get equal keys here, or "abc" and "ABC" would not
        // come out as 0.
        const uint32_t kx = SortKey(char32_t(cx[i])), ky = SortKey(char32_t(cy[i]));
        if (kx != ky) return kx < ky ? -1 : 1;
    }
    // With no difference in the common part the shorter text comes first. The result is exactly
    // -1, 0 or 1, so it can be compared with Sign directly.
    return cx.size() == cy.size() ? 0 : (cx.size() < cy.size() ? -1 : 1);
}

// Brings a result of any size down to -1, 0 or 1: 5 gives 1 - 0 = 1, and -3 gives 0 - 1 = -1.
int Sign(int v) {
    return (v > 0) - (v < 0);
}

TEST(Collation, AsciiTextsCompareByteForByteAndMixedTextsInGbkOrder) {
    const struct {
        const char* a;
        const char* b;
        int order;
    } cases[] = {
        {"1001-01-02", "1001-01-02", 0},  // codes
        {"1001-01-02", "1001-01-03", -1},
        {"1001-01", "1001-01-02", -1},
        {"1001-1", "1001-01", 1},
        {"20070131", "20070201", -1},  // dates
        {"-12.50", "-12.5", 1},        // numbers as texts are texts
        {"abc", "ABC", 0},             // case
        {"Abc", "abD", -1},
        {"a_b", "A[B", 1},  // '_' (0x5F) after '[' (0x5B); folding only touches letters
        {"Z", "a", 1},
        {"1001  ", "1001", 0},  // trailing blanks
        {"1001 ", "1001-", -1},
        {" 1001", "1001", -1},
        {"", "", 0},  // empty
        {"", "   ", 0},
        {"", "0", -1},
        {"现金", "现金  ", 0},  // Chinese
        {"Z", "啊", -1},        // ASCII before Chinese
        {"1001现金", "1001银行", -1},
        {"1001现金", "1001-01", 1},
        {"啊", "阿", -1},  // GBK B0A1 before B0A2
        {"中", "八", 1},
        {"ab啊", "AB啊 ", 0},
        {"\U0001F600", "齄", 1},  // outside GBK after everything in it
    };
    // Each row is compared in both directions, as a comparison that is not symmetric would break
    // sorting and index searches. After that the 24 rows supply 48 texts, and all 48 x 48 = 2304
    // pairs are held against ReferenceCompare.
    for (const auto& c : cases) {
        const QString a = QString::fromUtf8(c.a), b = QString::fromUtf8(c.b);
        EXPECT_EQ(Sign(Compare(a, b)), c.order) << c.a << " vs " << c.b;
        EXPECT_EQ(Sign(Compare(b, a)), -c.order) << c.b << " vs " << c.a;
    }
    // Every pair of the table's texts orders as the definition orders it.
    for (const auto& x : cases)
        for (const auto& y : cases)
            for (const char* a : {x.a, x.b})
                for (const char* b : {y.a, y.b})
                    EXPECT_EQ(Sign(Compare(QString::fromUtf8(a), QString::fromUtf8(b))),
                              ReferenceCompare(QString::fromUtf8(a), QString::fromUtf8(b)))
                        << a << " vs " << b;
}

// Random texts of the kinds the books hold: ASCII codes and words in both cases, Chinese, the
// two mixed, with and without trailing blanks, of lengths about the eight bytes the comparison
// takes at a time; the second text of a pair is often the first changed in one place (a letter's
// case, one character, a blank, its length), so that long agreeing starts are compared too.
TEST(Collation, RandomTextsOrderAsTheDefinitionOrdersThem) {
    // The fixed seed repeats the same texts on each run with the same standard library, so a
    // failure can be reproduced.
    std::mt19937 random(20070501);
    // The signs next to the letters are here on purpose: '@' (0x40) stands just before 'A', '['
    // (0x5B) just after 'Z' and '`' (0x60) just before 'a'. Case folding that reaches one place
    // too far shows up on them.
    const QString ascii = QStringLiteral("0123456789-.AaBbYyZz_[]@` ~");
    // Each of these characters is a single UTF-16 unit. A character that needs two would be torn
    // apart by pick and by the changes below.
    const QString chinese = QStringLiteral("啊阿八中现金银行科目齄");
    // Both bounds of the distribution are included, hence the size less one; the string must not
    // be empty.
    const auto pick = [&](const QString& from) {
        return from[int(std::uniform_int_distribution<int>(0, int(from.size()) - 1)(random))];
    };
    // Kind 0 is ASCII only, kind 1 Chinese only, and kind 2 takes ASCII about two times in three.
    // One text in three also gets one to three blanks at its end.
    const auto text = [&](int kind) {
        QString t;
        const int length = std::uniform_int_distribution<int>(0, 20)(random);
        for (int i = 0; i < length; ++i)
            t += kind == 0 || (kind == 2 && random() % 3) ? pick(ascii) : pick(chinese);
        if (random() % 3 == 0) t += QString(int(random() % 3) + 1, u' ');
        return t;
    };
    const auto changed = [&](QString t) {
        // An empty text takes place 0, which avoids a division by zero. Inserting at 0 and
        // chopping still work on it, while the two cases that write to a place test for it first.
        const int at = t.isEmpty() ? 0 : int(random() % t.size());
        switch (random() % 6) {
            case 0:
                // A digit, a sign or a Chinese character has no other case and stays as it is, so
                // the pair may also be equal.
                if (!t.isEmpty()) t[at] = t[at].isUpper() ? t[at].toLower() : t[at].toUpper();
                break;
            case 1:
                if (!t.isEmpty()) t[at] = pick(random() % 2 ? ascii : chinese);
                break;
            case 2:
                t.insert(at, pick(random() % 2 ? ascii : chinese));
                break;
            case 3:
                t += u' ';
                break;
            case 4:
                t.chop(1);
                break;
            default:
                break;  // the same text
        }
        return t;
    };
    // About half of the pairs are a text and its changed copy; two independent texts would mostly
    // differ within the first few characters.
    for (int i = 0; i < 20000; ++i) {
        const QString a = text(int(random() % 3));
        const QString b = random() % 2 ? changed(a) : text(int(random() % 3));
        // ASSERT ends the test at the first wrong pair, where EXPECT could report thousands.
        ASSERT_EQ(Sign(Compare(a, b)), ReferenceCompare(a, b))
            << a.toStdString() << " vs " << b.toStdString();
        ASSERT_EQ(Sign(Compare(b, a)), ReferenceCompare(b, a))
            << b.toStdString() << " vs " << a.toStdString();
    }
}

TEST(Like, PrefixPatternsUseTheIndexAndFindTheSameRows) {
    test::TempDatabase t;
    t.Run({"CREATE TABLE P0(KNO CHAR(25),F LONG)", "CREATE INDEX P01 ON P0(KNO)"});
    // The codes around the prefix test the ends of the range: "1001." and "10010" begin with 1001
    // but not with "1001-", and "1001-Ab" and "1001-aC" differ in the case of the letter after the
    // prefix.
    const char* codes[] = {"1001",  "1001-01", "1001-01-1", "1001-Ab", "1001-aC",
                           "10010", "1002",    "1001.",     "会计-1",  "会计1"};
    for (const char* c : codes)
        t.db().Execute(QStringLiteral("Insert Into P0 Values('%1',1)").arg(QString::fromUtf8(c)));
    // The rows are listed in the order of the collation: '-' (0x2D), '.' (0x2E) and '0' (0x30) put
    // "1001-01" before "1001." and that before "10010".
    const struct {
        const char* pattern;
        const char* rows;
    } cases[] = {
        {"1001-*", "1001-01;1001-01-1;1001-Ab;1001-aC"},
        {"1001-a*", "1001-Ab;1001-aC"},
        {"1001-A?", "1001-Ab;1001-aC"},
        {"1001*", "1001;1001-01;1001-01-1;1001-Ab;1001-aC;1001.;10010"},
        {"会计*", "会计-1;会计1"},
        {"会计-*", "会计-1"},
    };
    for (const auto& c : cases) {
        const QString where =
            QStringLiteral(" From P0 Where KNO Like '%1'").arg(QString::fromUtf8(c.pattern));
        EXPECT_EQ(t.Rows("Select KNO" + where + " Order By KNO"), QString::fromUtf8(c.rows))
            << c.pattern;
        // The query has no Order By, so sorting cannot be what brings P01 into the plan. The
        // table's own name, P0, does not satisfy the search.
        EXPECT_TRUE(t.Rows("EXPLAIN QUERY PLAN Select Count(*)" + where).contains("P01"))
            << c.pattern;
    }
}

TEST(Like, RangesOfTrimmedCodesAndAlternativesKeepTheRowsOfLikeAlone) {
    test::TempDatabase t;
    t.Run({"CREATE TABLE P0(KNO CHAR(25),TT CHAR(2))", "CREATE INDEX P01 ON P0(KNO)",
           "CREATE INDEX P0 ON P0(TT)"});
    // "1002 " has a trailing blank and "10?2" holds a real question mark. The first condition
    // finds eight of these codes: 1002 twice, 1012, 10A2, 10?2, 1002-01, 1012-01-1 and 10a2-x. The
    // last one finds only 10?2.
    const char* codes[] = {"1002",  "1002-01", "1012",  "1012-01-1", "10A2", "10a2-x",
                           "1002 ", "10021",   "1003",  "2002",      "10",   "102",
                           "1002.", "会计-1",  "会计2", "10?2"};
    for (const char* c : codes)
        t.db().Execute(
            QStringLiteral("Insert Into P0 Values('%1','01')").arg(QString::fromUtf8(c)));
    const char* conditions[] = {
        "(RTrim(KNO) Like '10?2' Or KNO Like '10?2-*')",
        "(KNO Like '1002' Or KNO Like '1002-*')",
        "(KNO Like '1002' Or KNO Like '1012' Or KNO Like '1002-*' Or KNO Like '1012-*')",
        "(RTrim(KNO) Like '1*' Or KNO Like '1*-*')",
        "(RTrim(KNO) Like '会计?' Or KNO Like '会计?-*')",
        "RTrim(KNO) Like '10[?]2'",
    };
    for (const char* c : conditions) {
        const QString condition = QString::fromUtf8(c);
        // The same condition on an expression the rewriter leaves alone: Like without a range.
        QString plain = condition;
        // Three replacements are needed because the column occurs inside RTrim, after a blank and
        // straight after the opening bracket.
        plain.replace(QStringLiteral("RTrim(KNO)"), QStringLiteral("RTrim(KNO||'')"));
        plain.replace(QStringLiteral(" KNO Like"), QStringLiteral(" (KNO||'') Like"));
        plain.replace(QStringLiteral("(KNO Like"), QStringLiteral("((KNO||'') Like"));
        // Every Like must have been changed, four of them in the third condition. One left over
        // would still get its range, and the comparison would no longer be with Like alone.
        ASSERT_EQ(plain.count(QStringLiteral("||''")), condition.count(QStringLiteral("Like")));
        // "1002" and "1002 " tie in this order, but both read as 1002, so the joined text does not
        // depend on which comes first.
        const QString rows = t.Rows("Select KNO From P0 Where " + condition + " Order By KNO");
        EXPECT_EQ(rows, t.Rows("Select KNO From P0 Where " + plain + " Order By KNO")) << c;
        // Two empty results would also be equal and prove nothing.
        EXPECT_FALSE(rows.isEmpty()) << c;
        // Every row has TT '01', so the added range on TT excludes nothing; it offers the planner
        // a second index, and P01 must still be in the plan.
        EXPECT_TRUE(t.Rows("EXPLAIN QUERY PLAN Select Count(*) From P0 Where " + condition +
                           " And TT>='01' And TT<='12'")
                        .contains("P01"))
            << c;
    }
}

}  // namespace
