/*
 * Takes the entered vouchers through review, printing and the close of two months, and checks each
 * stage against the tables of the scenario. Review and printing both go through InTheBrowser,
 * which opens the voucher browser, compares its list with the expected keys, selects them all and
 * hands the dialog to the caller's function. The same month-and-number keys serve to find each
 * voucher's printed page again. Review logs in the accountant, and that login remains for whatever
 * is called next. Results are read from the log, the year file's tables and the PDF files.
 */
#include "tests/app/scenario/VoucherPosting.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QRegularExpression>
#include <map>

#include "ledger/LedgerCommands.h"
#include "ledger/browser/VoucherBrowserDlg.h"
#include "ledger/monthclose/dialogs/MonthCloseDlg.h"
#include "ledger/voucherdoc/QvzwpzDoc.h"
#include "ledger/voucherdoc/QvzwpzView.h"
#include "platform/app/ChildFrame.h"
#include "platform/print/PrintTargets.h"
#include "shell/app/SystemCommands.h"
#include "shell/mainframe/QvMainFrm.h"
#include "tests/app/scenario/Scenario.h"
#include "tests/app/scenario/ScenarioData.h"
#include "tests/app/scenario/VoucherWindow.h"
#include "tests/support/ComboDriving.h"
#include "tests/support/CommandDriving.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/ListDriving.h"
#include "tests/support/MenuDriving.h"
#include "tests/ui/print/PdfProbe.h"

using namespace platform::app;
using namespace scenario;

namespace {

constexpr int kMonthCloseCommand = shell::ID_MONTH_CLOSE;

// The vouchers' keys "TT_CER" in the browser's order, month and number.
QStringList Keys() {
    // The month is part of the key because numbers start again each month: X001 occurs in January
    // and in February, giving "01_X001" and "02_X001". Sorting is needed as the table runs by
    // date, where February's Z001 stands before X002.
    QStringList keys;
    for (const Voucher& voucher : kVouchers)
        keys << Of(voucher.date).mid(4, 2) + u'_' + Of(voucher.number);
    keys.sort();
    return keys;
}

// File Open on the vouchers: the browser, every voucher selected, handed to `drive`.
CQvzwpzDoc* InTheBrowser(Scenario& scenario,
                         const std::function<void(CVoucherBrowserDlg&)>& drive) {
    // Stays null when the command yields no voucher document. ReviewEveryVoucher cancels the
    // browser and ignores the result; PrintEveryVoucher requires a document.
    CQvzwpzDoc* doc = nullptr;
    WithModalDialog(
        [&] {
            doc = dynamic_cast<CQvzwpzDoc*>(
                scenario.OpenFromModuleBar(kLedgerModule, kVoucherTemplate, 0, false));
        },
        [&](QWidget* modal) {
            auto* browser = qobject_cast<CVoucherBrowserDlg*>(modal);
            ASSERT_NE(browser, nullptr);
            // Every month: the empty item of the month box.
            auto* month = qobject_cast<QComboBox*>(Control(browser, CVoucherBrowserDlg::kMonth));
            ASSERT_NE(month, nullptr);
            ASSERT_TRUE(ChooseInDropDown(month, month->itemText(0)));
            CVoucherListCtrl& list = browser->GetList();
            QStringList shown;
            for (int row = 0; row < list.GetItemCount(); ++row) shown << list.GetItemText(row, 0);
            EXPECT_EQ(shown.join(u' ').toStdString(), Keys().join(u' ').toStdString());
            // Whatever the browser selected by itself is dropped first, so that the selection
            // consists of the expected vouchers alone.
            list.DeselectAllItems();
            // SelectKeys takes the keys run together without a separator, "01_X00101_X002...",
            // seven characters each. Keep voucher numbers at four characters; the result must be
            // the number of vouchers, seven here.
            EXPECT_EQ(list.SelectKeys(Keys().join(QString())), int(kVouchers.size()));
            drive(*browser);
        });
    return doc;
}

}  // namespace

void CloseWindows(Scenario& scenario) {
    for (auto* frame : scenario.Frame()->GetChildFrames()) frame->CloseWithoutAsking();
    // Deletion of closed windows is deferred to the event loop; sending those events here carries
    // it out before the function returns.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void ReviewEveryVoucher(Scenario& scenario) {
    // Vouchers are reviewed by another operator than the one who made them.
    Scenario::SetToday(QDate(2007, 3, 1));
    // The query below expects 102 in OPN and the maker 103 in OPP, so the login must change before
    // the review command is given.
    ASSERT_TRUE(scenario.LogInAs(Of(kAccountant.number)));
    InTheBrowser(scenario, [](CVoucherBrowserDlg& browser) {
        EXPECT_TRUE(ChooseSelectionMenuCommand(browser.GetList(), ledger::ID_REVIEW));
        // The review is done by the menu command itself; Cancel merely closes the browser without
        // opening a voucher, and the checks below show that the review stands.
        ClickButton(&browser, IDCANCEL);
    });
    scenario.ExpectLogged(105, QStringLiteral("复核：") + Keys().join(u' '));
    // The mark '4' is looked for in both tables: all seven vouchers in CerDir must carry it, and
    // no row of P0 with a voucher number may lack it. Rows with a blank CER are left out.
    EXPECT_EQ(scenario.Count(QStringLiteral("Select Count(*) From CerDir Where MK='4' And "
                                            "OPN='%1' And OPP='%2'")
                                 .arg(Of(kAccountant.number), Of(kBookkeeper.number))),
              qint32(kVouchers.size()));
    EXPECT_EQ(scenario.Count(QStringLiteral("Select Count(*) From P0 Where Trim(CER)<>'' And "
                                            "MK<>'4'")),
              0);
}

void PrintEveryVoucher(Scenario& scenario) {
    const QString folder = QFileInfo(Scenario::PdfPath(QStringLiteral("vouchers"))).path() +
                           QStringLiteral("/vouchers");
    // PDF files of an earlier run would upset the count of files below, so the folder is emptied
    // and made anew.
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    platform::print::SetDirectPrintFolder(folder);
    CQvzwpzDoc* doc = InTheBrowser(scenario, [](CVoucherBrowserDlg& browser) {
        EXPECT_TRUE(ChooseSelectionMenuCommand(browser.GetList(), ledger::ID_BROWSE_SINGLY));
    });
    ASSERT_NE(doc, nullptr);
    scenario.ExpectLogged(14, QStringLiteral("打开文档：记账凭证"));
    {
        // Lives only for this block and records the questions about a print target; with the
        // direct folder set, printing must not ask one.
        platform::print::ScriptedPrintTargets noQuestions;
        // 打印多张凭证 in the voucher's context menu.
        CQvzwpzView* view = ViewOf(scenario, doc);
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(ChooseContextCommand(view, ledger::ID_PRINT_CHOSEN));
        EXPECT_TRUE(noQuestions.Asked().empty());
    }
    platform::print::SetDirectPrintFolder(QString());
    CloseWindows(scenario);

    // One page a voucher, with its number, lines and people.
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    ASSERT_EQ(files.size(), int(kVouchers.size()));
    std::map<QString, QString> printed;  // number and month -> page
    for (const QString& file : files) {
        EXPECT_EQ(ReadPdfInfo(folder + u'/' + file).pages, 1) << file.toStdString();
        QString page = PdfPageTexts(folder + u'/' + file).value(0);
        // Text taken from a PDF may be broken by spaces and line ends, so all white space goes
        // before the patterns are tried. The memos are compared with this stripped page, so a memo
        // containing a space would not be found.
        page.remove(QRegularExpression(QStringLiteral("\\s")));
        const QString number =
            QRegularExpression(QStringLiteral("第([XZ]\\d{3})号")).match(page).captured(1);
        const QString month =
            QRegularExpression(QStringLiteral("2007年(\\d{2})月")).match(page).captured(1);
        // An unmatched pattern leaves its part of the key empty, and two pages of one voucher
        // share a key; either way some voucher's key is missing below.
        printed[month + u'_' + number] = page;
    }
    for (const Voucher& voucher : kVouchers) {
        const QString key = Of(voucher.date).mid(4, 2) + u'_' + Of(voucher.number);
        // Asked before printed[key], which would insert an empty page for a missing key.
        ASSERT_TRUE(printed.count(key)) << key.toStdString();
        const QString& page = printed[key];
        EXPECT_TRUE(page.contains(
            QStringLiteral("制证：%1(%2)").arg(Of(kBookkeeper.name), Of(kBookkeeper.number))))
            << page.toStdString();
        EXPECT_TRUE(page.contains(
            QStringLiteral("复核：%1(%2)").arg(Of(kAccountant.name), Of(kAccountant.number))));
        for (const Line& line : voucher.lines) EXPECT_TRUE(page.contains(Of(line.memo)));
    }
}

void CloseJanuaryAndFebruary(Scenario& scenario) {
    for (int month = 1; month <= 2; ++month) {
        // The answer is laid ready before the dialog opens, because the question comes while OK is
        // being handled inside InDialog.
        scenario.Messages().Answer(IDYES);  // close now, for ever
        scenario.InDialog(kMonthCloseCommand, [month](QWidget* modal) {
            auto* dialog = qobject_cast<CMonthCloseDlg*>(modal);
            ASSERT_NE(dialog, nullptr);
            // The dialog proposes the month itself, so the label is checked before OK: "2007 年 01
            // 月" on the first round and "02" on the second, which works only in ascending order.
            EXPECT_EQ(dialog->GetDlgItemAs<QLabel>(CMonthCloseDlg::kMonthLabel)->text(),
                      QStringLiteral("2007 年 %1 月").arg(month, 2, 10, QChar(u'0')));
            ClickButton(dialog, IDOK);
        });
        scenario.ExpectLogged(104, QStringLiteral("%1 月份结账").arg(month, 2, 10, QChar(u'0')));
        // The highest MM is the last month closed, 1 after the first round and 2 after the second.
        EXPECT_EQ(scenario.Count(QStringLiteral("Select Max(MM) From SysTab")), month);
    }
}
