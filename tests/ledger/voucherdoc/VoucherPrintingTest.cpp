// Printing from the voucher window: one voucher with its operators, number and totals, a long
// voucher's page count and totals, and every chosen voucher printed without a question.

#include "ledger/LedgerCommands.h"
#include "tests/ledger/model/support/MarchVoucher.h"
#include "tests/ledger/voucherdoc/VoucherCommandsFixture.h"
#include "tests/support/CommandDriving.h"
#include "tests/support/NotoCjkFonts.h"

using platform::print::ScriptedPrintTargets;
using VoucherView = CQvzwpzView;

namespace {

// The voucher is deliberately out of balance, 100 debit against 90 credit, so that the printed
// total must also show the difference of 10.00. Print gives back the text of each page, which the
// checks search.
TEST_F(VoucherCommandsTest, PrintedVoucherCarriesOperatorsNumberAndTotals) {
    Store("0001", {{"付款", "1001", 1, 100, 0, ""}, {"付款", "5101", -1, 90, 0, ""}}, "109");
    // Operator 101 and mark 4 are written straight into the stored voucher before it is opened;
    // the page is then expected to name the reviewer both as reviewer and as bookkeeper, while the
    // maker stays 109.
    Db().Execute(QStringLiteral("Update CerDir Set OPN='101',MK='4' Where CER='0001'"));
    Doc* doc = OpenVoucher(QStringLiteral("03_0001"));
    ASSERT_NE(doc, nullptr);
    const QStringList pages = Print(doc, QStringLiteral("one.pdf"));
    ASSERT_EQ(pages.size(), 1);
    const QString& page = pages[0];
    EXPECT_TRUE(page.contains(QStringLiteral("制证：他人(109)"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("复核：") + Reviewer()));
    EXPECT_TRUE(page.contains(QStringLiteral("记账：") + Reviewer()));
    EXPECT_TRUE(page.contains(QStringLiteral("第0001号")));
    EXPECT_TRUE(page.contains(QStringLiteral("合计")));
    EXPECT_TRUE(page.contains(QStringLiteral("借-贷=10.00")));
    EXPECT_TRUE(page.contains(QStringLiteral("出纳：")));
    // Text alone does not prove that a page can be drawn, so the first page is rendered as well.
    EXPECT_FALSE(RenderPdfPage(printed.filePath(QStringLiteral("one.pdf")), 1,
                               QStringLiteral("voucher_printed_page"))
                     .isEmpty());

    // On pre-printed forms only the notes marked for them.
    for (CFormStructure* layout : {&doc->m_structure, &View(doc)->m_structure})
        for (int i = 0; i < layout->m_notes.GetSize(); ++i)
            if (layout->m_notes[i].sNote == u"出纳员前导") layout->m_notes[i].bIsUse = false;
    // The third argument prints on pre-printed forms. The cashier's caption, whose mark was just
    // cleared in both the document's and the view's layout, must disappear, while the maker's note
    // stays.
    const QStringList onForms = Print(doc, QStringLiteral("forms.pdf"), true);
    ASSERT_EQ(onForms.size(), 1);
    EXPECT_FALSE(onForms[0].contains(QStringLiteral("出纳：")));
    EXPECT_TRUE(onForms[0].contains(QStringLiteral("制证：他人(109)")));
}

// A PDF goes wherever it is sent: its title names the program, the unit and the voucher, as the
// main window does, but not where the year file lies on this machine.
TEST_F(VoucherCommandsTest, APrintedFileIsTitledWithoutTheYearFilesPath) {
    StoreBalanced(QStringLiteral("0001"), QStringLiteral("101"));
    Doc* doc = OpenVoucher(QStringLiteral("03_0001"));
    ASSERT_NE(doc, nullptr);
    Print(doc, QStringLiteral("titled.pdf"));
    const QString caption = app.GetQvMainFrm()->windowTitle();
    const QString path = u'(' + YearPath() + u')';
    // Checked first because removing a path that is not in the caption would change nothing, and
    // the comparison at the end would then not show that the path was left out.
    ASSERT_TRUE(caption.contains(path)) << caption.toStdString();
    ASSERT_TRUE(caption.contains(doc->GetTitle())) << caption.toStdString();
    const QString title = ReadPdfInfo(printed.filePath(QStringLiteral("titled.pdf"))).title;
    // The expected title is the window caption with only the bracketed path cut out, so the rest
    // must match exactly.
    EXPECT_EQ(title, QString(caption).remove(path));
}

TEST_F(VoucherCommandsTest, LongVoucherPrintsItsPageCountAndRunningOrPageTotals) {
    CVoucherLineArray lines;
    // The two-digit memos, 行01 to 行40, are what the pattern below counts to find how many lines
    // fit on a page.
    for (int i = 1; i <= 40; ++i)
        lines.Add({QStringLiteral("行%1").arg(i, 2, 10, QChar(u'0')), "1001", 1, double(i), 0, ""});
    ASSERT_EQ(
        StoreMarchVoucher(SessionOf(Db()), QStringLiteral("0001"), lines, QStringLiteral("101")),
        1);
    Doc* doc = OpenVoucher(QStringLiteral("03_0001"));
    ASSERT_NE(doc, nullptr);
    const QStringList pages = Print(doc, QStringLiteral("long.pdf"));
    ASSERT_GE(pages.size(), 2);
    // Taken from the printed page and not fixed here, so the test holds for any page layout that
    // needs at least two pages.
    const int perPage = int(pages[0].count(QRegularExpression(QStringLiteral("行\\d\\d"))));
    ASSERT_GT(perPage, 0);
    const int n = int(pages.size());
    EXPECT_TRUE(pages[0].contains(QStringLiteral("第0001(1/%1)号").arg(n)));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("第0001(2/%1)号").arg(n)));
    // The second page may be the last one and not full, so its last line is capped at 40.
    const int last = std::min(2 * perPage, 40);
    // Sum of consecutive whole numbers; one of the two factors is even, so the division is exact.
    // With 10 lines a page, the second page would show 210 as running total (1 to 20) and 155 as
    // page total (11 to 20).
    const auto sum = [](int from, int to) { return (from + to) * (to - from + 1) / 2; };
    // The largest total, 1 to 40, is 820, so no thousands separator has to be allowed for.
    const auto amount = [](int value) { return QStringLiteral("%1.00").arg(value); };
    EXPECT_TRUE(pages[1].contains(amount(sum(1, last)))) << pages[1].toStdString();

    // Switches the open document from running totals to page totals; the number of pages must not
    // change.
    doc->m_entry.bPageSums = true;
    const QStringList perPageSums = Print(doc, QStringLiteral("pagesums.pdf"));
    ASSERT_EQ(perPageSums.size(), n);
    EXPECT_TRUE(perPageSums[1].contains(amount(sum(perPage + 1, last))));
    // The running total must be gone, not printed beside the page total.
    EXPECT_FALSE(perPageSums[1].contains(amount(sum(1, last))));
}

// Five vouchers are printed by one command, twice. The test checks that no print target was asked
// for, that the window still shows the voucher it began with, and that each voucher got its own
// file.
TEST_F(VoucherCommandsTest, PrintingChosenVouchersPrintsEachWithoutAskingAndReturns) {
    QString keys;
    for (int i = 1; i <= 5; ++i) {
        const QString number = QStringLiteral("000%1").arg(i);
        StoreBalanced(number, "101");
        // The keys are joined without a separator, each seven characters long: 03_000103_0002 and
        // so on.
        keys += QStringLiteral("03_") + number;
    }
    Doc* doc = OpenChosen(keys, true);
    ASSERT_NE(doc, nullptr);
    // Remembered so that the check after each run can tell whether printing left the window on
    // another voucher.
    const QString shown = doc->m_header.CER;
    ScriptedPrintTargets targets;
    ASSERT_TRUE(ChooseContextCommand(View(doc), ledger::ID_PRINT_CHOSEN));
    EXPECT_TRUE(targets.Asked().empty());
    EXPECT_EQ(doc->m_header.CER, shown);
    QStringList numbers;
    const QStringList files = QDir(printed.path()).entryList({QStringLiteral("*.pdf")});
    ASSERT_EQ(files.size(), 5);
    for (const QString& file : files) {
        // Spaces are removed because extracted text may have them inside the number, which the
        // pattern would then miss.
        const QString text = PdfPageTexts(printed.filePath(file)).value(0).remove(u' ');
        const QRegularExpressionMatch match =
            QRegularExpression(QStringLiteral("第(\\d{4})号")).match(text);
        numbers << match.captured(1);
    }
    // Sorted so that the order of the files does not matter; a voucher missing or printed twice
    // still fails the comparison.
    numbers.sort();
    EXPECT_EQ(numbers, QStringList({"0001", "0002", "0003", "0004", "0005"}));

    // On pre-printed forms: the data without the title, again five and back where it began.
    ASSERT_TRUE(ChooseContextCommand(View(doc), ledger::ID_PRINT_CHOSEN_ON_FORMS));
    EXPECT_TRUE(targets.Asked().empty());
    EXPECT_EQ(doc->m_header.CER, shown);
    const QStringList all = QDir(printed.path()).entryList({QStringLiteral("*.pdf")});
    // Ten files mean that the second run added its own five and overwrote none of the first.
    ASSERT_EQ(all.size(), 10);
    // Skips the first five names, which relies on the second run's files sorting after those of
    // the first.
    for (const QString& file : all.mid(5)) {
        const QString text = PdfPageTexts(printed.filePath(file)).value(0);
        EXPECT_FALSE(text.contains(QStringLiteral("记账凭证"))) << file.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("付款"))) << file.toStdString();
    }
}

}  // namespace

namespace {

// Vouchers printed in the Chinese fonts most desktops have read back as printed: the number with
// its page count after a letter, the memos and the operators' captions, no radical for an
// ideograph; the same for the chosen vouchers printed directly into the print folder.
TEST_F(VoucherCommandsTest, VouchersReadBackAsPrintedInNotoFonts) {
    // Declared first so that the fonts object lives through all the printing and reading below.
    NotoCjkFonts noto;
    ASSERT_TRUE(noto.Installed()) << noto.Missing().toStdString();
    CVoucherLineArray lines;
    // Forty lines push the voucher over one page, which brings the page count into its number. Odd
    // lines are debits and even lines credits of the same amount, twenty each, so the voucher
    // balances. The second memo is made largely of characters that have a radical of the same
    // shape.
    for (int i = 1; i <= 40; ++i)
        lines.Add({i % 2 ? QStringLiteral("库存现金收款人")
                         : QStringLiteral("银行存款日月方目示行入户用"),
                   "1001", i % 2 ? 1 : -1, 1234567.89, 0, ""});
    ASSERT_EQ(
        StoreMarchVoucher(SessionOf(Db()), QStringLiteral("0003"), lines, QStringLiteral("101")),
        1);
    Doc* doc = OpenVoucher(QStringLiteral("03_0003"));
    ASSERT_NE(doc, nullptr);
    const QStringList pages = Print(doc, QStringLiteral("noto.pdf"));
    ASSERT_GE(pages.size(), 2);
    const QString all = pages.join(QString());
    for (const QString& expected :
         {QStringLiteral("第0003(1/%1)号").arg(pages.size()), QStringLiteral("库存现金收款人"),
          QStringLiteral("银行存款日月方目示行入户用"), QStringLiteral("1,234,567.89"),
          QStringLiteral("制证："), QStringLiteral("记账凭证")})
        EXPECT_TRUE(all.contains(expected)) << expected.toStdString() << "\n" << all.toStdString();
    // Looks at the whole file, since a radical looks like its ideograph on paper and would show
    // only in the text read back.
    EXPECT_EQ(PdfRadicals(printed.filePath(QStringLiteral("noto.pdf"))), QString());

    StoreBalanced("0004", "101");
    // Two keys run together, 03_0003 and 03_0004: one voucher of several pages and one short one.
    Doc* chosen = OpenChosen(QStringLiteral("03_000303_0004"), true);
    ASSERT_NE(chosen, nullptr);
    ScriptedPrintTargets targets;
    ASSERT_TRUE(ChooseContextCommand(View(chosen), ledger::ID_PRINT_CHOSEN));
    // The name filter leaves out noto.pdf, which the first part of the test printed into the same
    // folder.
    const QStringList files = QDir(printed.path()).entryList({QStringLiteral("直接打印*.pdf")});
    ASSERT_EQ(files.size(), 2);
    for (const QString& file : files) {
        const QString path = printed.filePath(file);
        const QString text = PdfPageTexts(path).join(QString()).remove(u' ');
        // The page count is optional in the pattern, so both the long voucher's number with its
        // count and a plain 第0004号 match.
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("第000[34](\\(1/\\d\\))?号"))))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("记账凭证"))) << text.toStdString();
        EXPECT_EQ(PdfRadicals(path), QString()) << file.toStdString();
    }
}

}  // namespace
