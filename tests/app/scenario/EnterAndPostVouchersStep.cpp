// The bookkeeper enters January's vouchers by hand in both categories, February's by hand, from
// an entry template he makes first and by the exchange gain and loss command; the accountant
// reviews them all, prints them and closes both months. After each part the stored vouchers are
// checked against the year's tables.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QRadioButton>
#include <QTreeView>
#include <map>

#include "ledger/LedgerCommands.h"
#include "ledger/templates/EntryTemplateDlg.h"
#include "ledger/templates/EntryTemplateEditDlgs.h"
#include "ledger/voucherdoc/QvzwpzDoc.h"
#include "ledger/voucherdoc/QvzwpzView.h"
#include "shell/app/SystemCommands.h"
#include "shell/mainframe/QvMainFrm.h"
#include "tests/app/scenario/Scenario.h"
#include "tests/app/scenario/ScenarioData.h"
#include "tests/app/scenario/Steps.h"
#include "tests/app/scenario/VoucherPosting.h"
#include "tests/app/scenario/VoucherWindow.h"
#include "tests/app/scenario/WindowDriving.h"
#include "tests/forms/support/FormCells.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/Screenshots.h"
#include "tests/support/Waiting.h"

using namespace platform::app;
using namespace scenario;

namespace {

// The same command opens the template dialog in two modes: for editing templates here, and for
// picking one when EnterFromTheTemplate gives it from a voucher window. IsPickMode tells them
// apart.
constexpr int kEntryTemplatesSettingsCommand = shell::ID_ENTRY_TEMPLATES;

// Dates are yyyyMMdd text, so 20070228 gives "02". The leading zero stays, as the TT column and
// the log texts have it.
QString MonthOf(const Voucher& voucher) {
    return Of(voucher.date).mid(4, 2);
}

QDate DateOf(const Voucher& voucher) {
    return QDate::fromString(Of(voucher.date), QStringLiteral("yyyyMMdd"));
}

// A new voucher window on the voucher's day with its date and number typed in.
CQvzwpzDoc* StartVoucher(Scenario& scenario, const Voucher& voucher, CQvzwpzView*& view) {
    // The day is set before the window opens. On failure the function returns null and the caller
    // must stop; view is set in either case.
    Scenario::SetToday(DateOf(voucher));
    CQvzwpzDoc* doc = NewVoucherWindow(scenario);
    scenario.ExpectLogged(13, QStringLiteral("新建文档：记账凭证"));
    view = doc ? ViewOf(scenario, doc) : nullptr;
    EXPECT_NE(view, nullptr);
    if (!view) return nullptr;
    // A new voucher starts on the date of the last one saved: the bookkeeper types its own.
    TypeNote(*view, *doc, QStringLiteral("制证月"), MonthOf(voucher));
    TypeNote(*view, *doc, QStringLiteral("制证日"), Of(voucher.date).mid(6, 2));
    TypeNote(*view, *doc, QStringLiteral("凭证号"), Of(voucher.number));
    return doc;
}

// Shared end of the three ways of entering a voucher; the log entry names it by month and number
// joined with an underscore.
void Saved(Scenario& scenario, CQvzwpzDoc* doc, const Voucher& voucher) {
    SaveAndClose(scenario, doc);
    scenario.ExpectLogged(
        105, QStringLiteral("新增凭证：%1_%2").arg(MonthOf(voucher), Of(voucher.number)));
}

void EnterByHand(Scenario& scenario, const Voucher& voucher, bool screenshot) {
    CQvzwpzView* view = nullptr;
    CQvzwpzDoc* doc = StartVoucher(scenario, voucher, view);
    ASSERT_NE(doc, nullptr);
    TypeLines(*view, *doc, voucher.lines);
    // The grid is compared before saving, which separates a typing error from a storing error; the
    // stored rows are checked later by CheckTheMonth.
    EXPECT_EQ(GridLines(*doc), ExpectedGridLines(voucher.lines))
        << Of(voucher.number).toStdString();
    if (screenshot) ExpectScreenshot(scenario.Frame(), QStringLiteral("tour-02-voucher"));
    Saved(scenario, doc, voucher);
}

// The template the February issue of materials is made from: one line a voucher line, the
// memo as a text expression, the fixed amount and quantity as numbers.
void MakeTheEntryTemplate(Scenario& scenario, const Voucher& voucher) {
    scenario.InDialog(kEntryTemplatesSettingsCommand, [&](QWidget* modal) {
        auto* dialog = qobject_cast<CEntryTemplateDlg*>(modal);
        ASSERT_NE(dialog, nullptr);
        ASSERT_FALSE(dialog->IsPickMode());
        // Confirming the new template opens the edit dialog again for another one, and the second
        // handler cancels it.
        WithModalDialogs([&] { ClickButton(dialog, CEntryTemplateDlg::kNew); },
                         {[&](QWidget* edit) {
                              Retype(edit, CEntryTemplateEditDlg::kName, Of(voucher.lines[0].memo));
                              ClickButton(edit, CEntryTemplateEditDlg::kConfirm);
                          },
                          [](QWidget* edit) { ClickButton(edit, IDCANCEL); }});
        ASSERT_EQ(dialog->Templates().GetItemCount(), 1);
        // The same "new" button adds a template or a line, depending on which list is active. The
        // focus therefore moves to the line list first, and the wait lets that change take effect;
        // otherwise the next click would start another template.
        ShowActive(dialog);
        dialog->Lines().ReportView()->setFocus();
        QTRY_VERIFY(dialog->IsLineListActive());
        // One handler for each voucher line plus a last one that cancels the extra dialog: three
        // lines make four handlers. The lambdas hold references into voucher.lines, which outlives
        // the dialogs.
        std::vector<std::function<void(QWidget*)>> edits;
        for (const Line& line : voucher.lines)
            edits.push_back([&line](QWidget* edit) {
                // The memo field takes an expression, so the text is put in quotation marks to be
                // read as a literal.
                Retype(edit, CEntryTemplateLineEditDlg::kMemo, u'"' + Of(line.memo) + u'"');
                Retype(edit, CEntryTemplateLineEditDlg::kAccount, Of(line.account));
                // The sign of the amount picks the side and the amount itself is typed without it:
                // -500 becomes a credit of 500.
                ClickButton(edit, line.amount > 0 ? CEntryTemplateLineEditDlg::kDebit
                                                  : CEntryTemplateLineEditDlg::kCredit);
                Retype(edit, CEntryTemplateLineEditDlg::kAmount,
                       QString::number(std::abs(line.amount)));
                // A line without a quantity leaves the field empty instead of typing 0.
                Retype(edit, CEntryTemplateLineEditDlg::kQuantity,
                       line.quantity ? QString::number(std::abs(line.quantity)) : QString());
                ClickButton(edit, CEntryTemplateLineEditDlg::kConfirm);
            });
        edits.push_back([](QWidget* edit) { ClickButton(edit, IDCANCEL); });
        WithModalDialogs([&] { ClickButton(dialog, CEntryTemplateDlg::kNew); }, edits);
        EXPECT_EQ(dialog->Lines().GetItemCount(), int(voucher.lines.size()));
        ClickButton(dialog, IDCANCEL);
    });
    scenario.ExpectLogged(103, QStringLiteral("增加凭证分录模板"));
    for (size_t i = 0; i < voucher.lines.size(); ++i)
        scenario.ExpectLogged(103, QStringLiteral("增加凭证分录模板记录"));
    // AutCer holds one row for each template line, so the count equals the number of lines as long
    // as this is the only template.
    EXPECT_EQ(scenario.Count(QStringLiteral("Select Count(*) From AutCer")),
              qint32(voucher.lines.size()));
}

void EnterFromTheTemplate(Scenario& scenario, const Voucher& voucher) {
    CQvzwpzView* view = nullptr;
    CQvzwpzDoc* doc = StartVoucher(scenario, voucher, view);
    ASSERT_NE(doc, nullptr);
    // The first cell is made current before the command, so the template is called up from the
    // start of the empty voucher.
    ASSERT_TRUE(ClickFormCell(*view, 0, 0));
    WithModalDialogs([&] { EXPECT_TRUE(scenario.Command(shell::ID_ENTRY_TEMPLATES)); },
                     {[](QWidget* window) {
                          auto* dialog = qobject_cast<CEntryTemplateDlg*>(window);
                          ASSERT_NE(dialog, nullptr);
                          ASSERT_TRUE(dialog->IsPickMode());
                          // Any earlier selection is dropped, then row 0 is chosen: the one
                          // template MakeTheEntryTemplate left in the list.
                          dialog->Templates().DeselectAllItems();
                          dialog->Templates().SetItemSelected(0, true);
                          dialog->Templates().setFocus();
                          ClickButton(window, IDOK);
                      },
                      [](QWidget* window) {
                          // The first OK runs the template's lines, the second takes them.
                          ClickButton(window, IDOK);
                          ClickButton(window, IDOK);
                      }});
    // The template was named after the memo of the voucher's first line, so the log is searched
    // for that text.
    scenario.ExpectLogged(
        105, QStringLiteral("使用分录模板“%1”生成记账凭证").arg(Of(voucher.lines[0].memo)));
    EXPECT_EQ(GridLines(*doc), ExpectedGridLines(voucher.lines));
    Saved(scenario, doc, voucher);
}

// No line is typed here: the command itself fills the grid, and the result must equal the lines in
// the year's table.
void EnterTheExchangeGainAndLoss(Scenario& scenario, const Voucher& voucher) {
    CQvzwpzView* view = nullptr;
    CQvzwpzDoc* doc = StartVoucher(scenario, voucher, view);
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(ClickFormCell(*view, 0, 0));
    EXPECT_TRUE(scenario.Command(ledger::ID_EXCHANGE_GAIN_LOSS));
    scenario.ExpectLogged(106, QStringLiteral("结转汇兑损益"));
    EXPECT_EQ(GridLines(*doc), ExpectedGridLines(voucher.lines));
    Saved(scenario, doc, voucher);
}

// The month's stored vouchers against the tables: headers, lines, and per account the sum of
// the signed amounts and quantities.
void CheckTheMonth(Scenario& scenario, const QString& month) {
    int headers = 0, lines = 0;
    std::map<QString, std::pair<double, double>> sums;
    for (const Voucher& voucher : kVouchers) {
        if (MonthOf(voucher) != month) continue;
        ++headers;
        // Max makes the query return exactly one row even when the header is missing, and the
        // comparison with the date then fails.
        EXPECT_EQ(
            scenario.Text(QStringLiteral("Select Max(T) From CerDir Where TT='%1' And CER='%2'")
                              .arg(month, Of(voucher.number))),
            Of(voucher.date));
        for (const Line& line : voucher.lines) {
            ++lines;
            // Amounts and quantities are summed with their signs: a debit of 500 and a credit of
            // 200 on one account give 300, the same figure as Sum(F*MY) over the stored rows.
            sums[Of(line.account)].first += line.amount;
            sums[Of(line.account)].second += line.quantity;
        }
    }
    // Opening balances are kept in P0 too, but without a voucher number; the condition on CER
    // leaves them out.
    const QString entries = QStringLiteral(" From P0 Where TT='%1' And Trim(CER)<>''").arg(month);
    EXPECT_EQ(
        scenario.Count(QStringLiteral("Select Count(*) From CerDir Where TT='%1'").arg(month)),
        headers);
    EXPECT_EQ(scenario.Count("Select Count(*)" + entries), lines);
    // These sums alone would miss a line stored on an account the table does not use in this
    // month; the line count above would then be off.
    for (const auto& [account, sum] : sums) {
        const QString where = entries + QStringLiteral(" And KNO='%1'").arg(account);
        EXPECT_NEAR(scenario.Number("Select Sum(F*MY)" + where), sum.first, 0.005)
            << month.toStdString() << " " << account.toStdString();
        EXPECT_NEAR(scenario.Number("Select Sum(F*NU)" + where), sum.second, 0.00005)
            << month.toStdString() << " " << account.toStdString();
    }
}

}  // namespace

// Vouchers are entered in the order of kVouchers, and each month is checked before the next
// begins. The step stops at the first month with a failure, so nothing is reviewed or closed on
// wrong entries.
void EnterAndPostVouchers(Scenario& scenario) {
    // January, by hand in both categories.
    for (const Voucher& voucher : kVouchers)
        if (MonthOf(voucher) == u"01") EnterByHand(scenario, voucher, false);
    CheckTheMonth(scenario, QStringLiteral("01"));
    if (::testing::Test::HasFailure()) return;

    // February: the template is made before the voucher that uses it.
    bool shot = false;
    for (const Voucher& voucher : kVouchers) {
        if (MonthOf(voucher) != u"02") continue;
        const QString madeBy = Of(voucher.madeBy);
        if (madeBy == u"template") {
            MakeTheEntryTemplate(scenario, voucher);
            EnterFromTheTemplate(scenario, voucher);
        } else if (madeBy == u"exchange") {
            EnterTheExchangeGainAndLoss(scenario, voucher);
        } else {
            // The screenshot is taken once, of the first February voucher entered by hand.
            EnterByHand(scenario, voucher, !shot);
            shot = true;
        }
    }
    CheckTheMonth(scenario, QStringLiteral("02"));
    if (::testing::Test::HasFailure()) return;

    // Closing comes last, after every voucher has been reviewed and printed.
    ReviewEveryVoucher(scenario);
    PrintEveryVoucher(scenario);
    CloseJanuaryAndFebruary(scenario);
}
