// March in the single-entry bank account: the account and its opening balance set up from the
// Settings menu, the unit's items entered day by day, the bank's statement gone through (the items
// it shows get the mark "双方达", the bank's own items are entered with "对方达"), and the
// reconciliation statement whose adjusted balances agree, printed.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QLocale>
#include <cmath>
#include <vector>

#include "forms/document/QvDoc.h"
#include "ledger/accounts/dialogs/AccountDlg.h"
#include "ledger/accounts/dialogs/AccountEditDlg.h"
#include "platform/app/ChildFrame.h"
#include "platform/app/FrameworkCommands.h"
#include "platform/app/MessageCodes.h"
#include "platform/print/PrintCommands.h"
#include "platform/print/PrintTargets.h"
#include "shell/app/SystemCommands.h"
#include "shell/mainframe/QvMainFrm.h"
#include "single/SingleCommands.h"
#include "single/bydate/QvxmDoc2.h"
#include "single/bydate/QvxmView2.h"
#include "single/entries/XmEntryDialogs.h"
#include "single/reconciliation/QvxmDoc4.h"
#include "single/reconciliation/XmReconcileDlg.h"
#include "tests/app/scenario/Scenario.h"
#include "tests/app/scenario/ScenarioData.h"
#include "tests/app/scenario/Steps.h"
#include "tests/app/scenario/WindowDriving.h"
#include "tests/forms/support/FormCells.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/ListDriving.h"
#include "tests/support/Screenshots.h"
#include "tests/ui/print/PdfProbe.h"
#include "ui/lists/CCatalogListCtrl.h"

namespace {

using Entry = CQvxmDoc2;

const QString kBankCode = QStringLiteral("1002");
const QString kBankName = QStringLiteral("银行存款");
constexpr double kBankOpening = 50000.00;
// The single-entry ledger's module number.
constexpr int kSingleEntryModule = 2;

// The items of March: receipts positive, payments negative. `mark` is where each stands once the
// bank's statement came: "2" both sides have it, "0" the unit's only (not yet through the bank),
// "1" the bank's only. Before the statement the unit knows only its own items, all marked "0".
struct BankItem {
    const char* date;
    const char* memo;
    double amount;
    char mark;
};
const std::vector<BankItem> kBankItems = {
    {"20070305", "收到货款", 30000.00, '2'},   {"20070320", "支付电费", -1200.00, '2'},
    {"20070320", "支付货款", -8000.00, '0'},   {"20070330", "收到转账支票", 5000.00, '0'},
    {"20070331", "银行存款利息", 150.00, '1'}, {"20070331", "银行手续费", -50.00, '1'},
};

QString Money(double amount) {
    return QString::number(amount, 'f', 2);
}

// Opens a single-entry form from the module bar, `conditions` driving its query dialog.
CQvDoc* OpenTemplate(Scenario& scenario, int templateNo,
                     const std::function<void(QWidget*)>& conditions) {
    CQvDoc* doc = nullptr;
    WithModalDialog(
        [&] { doc = scenario.OpenFromModuleBar(kSingleEntryModule, templateNo, 0, false); },
        conditions);
    return doc;
}

void SetText(QWidget* dialog, int id, const QString& text) {
    Retype(dialog, id, text);
}

// The bank account in the single-entry chart, then its opening balance.
void SetUpTheAccount(Scenario& scenario) {
    WithModalDialog([&] { ASSERT_TRUE(scenario.Command(shell::ID_SINGLE_ENTRY_ACCOUNTS)); },
                    [&](QWidget* chart) {
                        // New proposes one account after the other until cancelled.
                        WithModalDialogs(
                            [&] { ClickButton(chart, CAccountDlg::kNew); },
                            {[&](QWidget* edit) {
                                 SetText(edit, CAccountEditDlg::kCode, kBankCode);
                                 SetText(edit, CAccountEditDlg::kName, kBankName);
                                 ClickButton(edit, platform::app::IDOK);
                             },
                             [](QWidget* edit) { ClickButton(edit, platform::app::IDCANCEL); }});
                        ClickButton(chart, CAccountDlg::kClose);
                    });
    scenario.ExpectLogged(200, QStringLiteral("增加科目：%1(%2)").arg(kBankName, kBankCode));
    EXPECT_EQ(
        scenario.Text(QStringLiteral("Select RTrim(NA) From XM Where KNO='%1'").arg(kBankCode)),
        kBankName);

    WithModalDialog([&] { ASSERT_TRUE(scenario.Command(shell::ID_SINGLE_ENTRY_OPENING_BALANCES)); },
                    [&](QWidget* window) {
                        auto* chart = dynamic_cast<CAccountDlg*>(window);
                        ASSERT_NE(chart, nullptr);
                        const int row = scenario::RowOf(chart->GetList(), kBankCode);
                        ASSERT_GE(row, 0);
                        ClickRow(chart->GetList(), row);
                        WithModalDialog([&] { PressEnter(chart); },
                                        [&](QWidget* edit) {
                                            SetText(edit, CAccountEditDlg::kAmount,
                                                    Money(kBankOpening));
                                            ClickButton(edit, platform::app::IDOK);
                                        });
                        ClickButton(chart, CAccountDlg::kClose);
                    });
    scenario.ExpectLogged(
        201, QStringLiteral("将(%1)的期初余额修改成：%2").arg(kBankCode, Money(kBankOpening)));
    EXPECT_NEAR(
        scenario.Number(
            QStringLiteral("Select Sum(F*MY) From PX Where KNO='%1' And RN=0").arg(kBankCode)),
        kBankOpening, 0.005);
}

// The entry-by-date form as the user works in it: cells typed key by key, the day moved with the
// previous-day and next-day commands, saved with File Save.
class DayBook {
public:
    DayBook(Scenario& scenario, Entry& doc) : m_scenario(scenario), m_doc(doc) {}

    void GoTo(const QString& date) {
        while (m_doc.m_date < date && m_scenario.Command(single::ID_NEXT_DAY)) {
        }
        while (m_doc.m_date > date && m_scenario.Command(single::ID_PREVIOUS_DAY)) {
        }
        ASSERT_EQ(m_doc.m_date, date);
    }
    int RowOf(const QString& memo) const {
        for (int row = 0; row < m_doc.GetRowCount(); ++row)
            if (m_doc.Cell(row, Entry::kMemoField) == memo) return row;
        return -1;
    }
    // The first row without a memo, a new one at the end when every row has one.
    int FreeRow() {
        int row = RowOf(QString());
        if (row < 0) {
            row = m_doc.GetRowCount();
            m_doc.AppendBlankRow();
            View().InitViewSettings();
            View().UpdateScrollSizes(true);
        }
        return row;
    }
    void Type(int row, int field, const QString& text) {
        const int column = m_doc.GetShownColumnIndex(field);
        ASSERT_GE(column, 0) << field;
        ASSERT_TRUE(ClickFormCell(View(), row, column));
        m_doc.SetCell(row, field, QString());
        PressKeys(&View(), text);
        // Leaving the cell ends the edit.
        const int away = field == Entry::kMemoField ? Entry::kMarkField : Entry::kMemoField;
        ASSERT_TRUE(ClickFormCell(View(), row, m_doc.GetShownColumnIndex(away)));
    }
    void Enter(const BankItem& item, char mark) {
        const int row = FreeRow();
        Type(row, Entry::kMemoField, QString::fromUtf8(item.memo));
        Type(row, Entry::kCodeField, kBankCode);
        Type(row, item.amount > 0 ? Entry::kDebitField : Entry::kCreditField,
             Money(std::fabs(item.amount)));
        Type(row, Entry::kMarkField, QString(QChar::fromLatin1(mark)));
    }
    void Save() {
        ASSERT_TRUE(m_scenario.Command(platform::app::ID_FILE_SAVE));
        EXPECT_FALSE(m_doc.HasUnsavedEdits()) << m_doc.m_date.toStdString();
        m_scenario.ExpectLogged(202, QStringLiteral("修改：%1的账簿记录").arg(m_doc.m_title));
    }

private:
    CQvxmView2& View() const { return *dynamic_cast<CQvxmView2*>(m_doc.GetViews().front()); }

    Scenario& m_scenario;
    Entry& m_doc;
};

void EnterTheMonth(Scenario& scenario) {
    scenario.SetToday(QDate(2007, 3, 5));
    auto* doc =
        dynamic_cast<Entry*>(OpenTemplate(scenario, Entry::kTemplateNo, [](QWidget* dialog) {
            SetText(dialog, CXmByDateDlg::kMonth, QStringLiteral("03"));
            SetText(dialog, CXmByDateDlg::kDay, QStringLiteral("05"));
            ClickButton(dialog, CXmByDateDlg::kOpen);
        }));
    ASSERT_NE(doc, nullptr);
    scenario.ExpectLogged(14, QStringLiteral("打开文档：按日期录入数据"));
    DayBook book(scenario, *doc);

    // The unit's own items as they happen, not yet seen by the bank.
    QString date;
    for (const BankItem& item : kBankItems) {
        if (item.mark == '1') continue;
        if (date != QLatin1String(item.date)) {
            if (!date.isEmpty()) book.Save();
            date = QLatin1String(item.date);
            book.GoTo(date);
        }
        book.Enter(item, '0');
    }
    book.Save();

    // The bank's statement of the month: what it shows of the unit's items is marked on both
    // sides; its own items are entered as the other party's.
    date.clear();
    for (const BankItem& item : kBankItems) {
        if (item.mark == '0') continue;
        if (date != QLatin1String(item.date)) {
            if (!date.isEmpty()) book.Save();
            date = QLatin1String(item.date);
            book.GoTo(date);
        }
        if (item.mark == '2') {
            const int row = book.RowOf(QString::fromUtf8(item.memo));
            ASSERT_GE(row, 0) << item.memo;
            book.Type(row, Entry::kMarkField, QStringLiteral("2"));
        } else {
            book.Enter(item, item.mark);
        }
    }
    book.Save();
    for (auto* child : scenario.Frame()->GetChildFrames()) child->close();

    // The account's rows are the month's items as they stand now, each once.
    for (const BankItem& item : kBankItems)
        EXPECT_EQ(scenario.Count(
                      QStringLiteral("Select Count(*) From PX Where KNO='%1' And RN>0 "
                                     "And T='%2' And RTrim(MRY)='%3' And F=%4 And "
                                     "Abs(MY-%5)<0.005 And RTrim(CER)='%6'")
                          .arg(kBankCode, QLatin1String(item.date), QString::fromUtf8(item.memo))
                          .arg(item.amount > 0 ? 1 : -1)
                          .arg(Money(std::fabs(item.amount)))
                          .arg(QChar::fromLatin1(item.mark))),
                  1)
            << item.memo;
    EXPECT_EQ(scenario.Count(QStringLiteral("Select Count(*) From PX Where RN>0")),
              qint32(kBankItems.size()));
}

// The statement's lines: own date, memo, amount, other date, memo, amount.
QList<QStringList> StatementLines(const CQvDoc& doc) {
    QList<QStringList> lines;
    for (int r = 0; r < doc.GetRowCount(); ++r) {
        QStringList cells;
        for (int p = 0; p < 6; ++p) cells << doc.m_rows[r].GetAt(p);
        lines << cells;
    }
    return lines;
}

void ReconcileWithTheBank(Scenario& scenario) {
    scenario.SetToday(QDate(2007, 3, 31), QTime(16, 0));
    // Figures of the statement from the items: the unit's balance counts what it has recorded,
    // the bank's balance (as its statement shows it) what the bank has recorded.
    double own = kBankOpening, bank = kBankOpening;
    double ownIncome = 0, ownExpense = 0, bankIncome = 0, bankExpense = 0;
    for (const BankItem& item : kBankItems) {
        if (item.mark != '1') own += item.amount;
        if (item.mark != '0') bank += item.amount;
        double& unreached = item.mark == '1' ? (item.amount > 0 ? ownIncome : ownExpense)
                                             : (item.amount > 0 ? bankIncome : bankExpense);
        if (item.mark != '2') unreached += std::fabs(item.amount);
    }
    const double ownAdjusted = own + ownIncome - ownExpense;
    const double bankAdjusted = bank + bankIncome - bankExpense;
    EXPECT_NEAR(ownAdjusted, bankAdjusted, 0.005) << "the items of the table do not reconcile";

    auto* doc = dynamic_cast<CQvxmDoc4*>(
        OpenTemplate(scenario, CQvxmDoc4::kTemplateNo, [&](QWidget* dialog) {
            const QString texts[] = {"2007", "03", "01",      "2007",
                                     "03",   "31", kBankCode, Money(bank)};
            const int ids[] = {CXmReconcileDlg::kStartYear, CXmReconcileDlg::kStartMonth,
                               CXmReconcileDlg::kStartDay,  CXmReconcileDlg::kEndYear,
                               CXmReconcileDlg::kEndMonth,  CXmReconcileDlg::kEndDay,
                               CXmReconcileDlg::kAccount,   CXmReconcileDlg::kBalance};
            for (int i = 0; i < 8; ++i)
                if (Control(dialog, ids[i])->isEnabled()) SetText(dialog, ids[i], texts[i]);
            ClickButton(dialog, CXmReconcileDlg::kOk);
        }));
    ASSERT_NE(doc, nullptr);
    scenario.ExpectLogged(14, QStringLiteral("打开文档：余额调节表"));

    const QList<QStringList> lines = StatementLines(*doc);
    ASSERT_GE(lines.size(), 4);
    const auto amount = [](const QString& text) { return text.toDouble(); };
    const QStringList& first = lines.first();
    EXPECT_EQ(first[1], QStringLiteral("调节前本账户余额"));
    EXPECT_NEAR(amount(first[2]), own, 0.005);
    EXPECT_NEAR(amount(first[5]), bank, 0.005);
    EXPECT_NEAR(amount(lines[1][2]), ownIncome, 0.005);
    EXPECT_NEAR(amount(lines[1][5]), bankIncome, 0.005);
    const QStringList& last = lines.last();
    EXPECT_EQ(last[1], QStringLiteral("调节后本账户余额"));
    EXPECT_EQ(last[4], QStringLiteral("调节后对方账户余额"));
    EXPECT_NEAR(amount(last[2]), ownAdjusted, 0.005);
    EXPECT_NEAR(amount(last[5]), bankAdjusted, 0.005);
    EXPECT_EQ(last[2], last[5]);
    // Every unreached item stands on the side that lacks it, with its date; the payments' totals
    // come after the receipts.
    for (const BankItem& item : kBankItems) {
        if (item.mark == '2') continue;
        const int side = item.mark == '1' ? 0 : 3;
        const QString date =
            QStringLiteral("%1.%2.%3")
                .arg(QLatin1String(item.date).left(4), QLatin1String(item.date).mid(4, 2),
                     QLatin1String(item.date).mid(6, 2));
        int found = 0;
        for (const QStringList& line : lines)
            if (line[side] == date && line[side + 1] == QString::fromUtf8(item.memo) &&
                std::fabs(amount(line[side + 2]) - std::fabs(item.amount)) < 0.005)
                ++found;
        EXPECT_EQ(found, 1) << item.memo;
    }
    int expenseLines = 0;
    for (const QStringList& line : lines)
        if (line[1] == QStringLiteral("减：未达支出") &&
            line[4] == QStringLiteral("减：未达支出") &&
            std::fabs(amount(line[2]) - ownExpense) < 0.005 &&
            std::fabs(amount(line[5]) - bankExpense) < 0.005)
            ++expenseLines;
    EXPECT_EQ(expenseLines, 1);

    ExpectScreenshot(scenario.Frame(), QStringLiteral("tour-05-bank"));

    const QString pdf = Scenario::PdfPath(QStringLiteral("bank-reconciliation"));
    {
        platform::print::ScriptedPrintTargets targets;
        targets.PrintToPdf(pdf);
        ASSERT_TRUE(scenario.Command(platform::print::ID_FILE_PRINT));
    }
    const QStringList pages = PdfPageTexts(pdf);
    ASSERT_EQ(pages.size(), 1);
    QString page = pages[0];
    page.remove(u' ');
    for (const QString& text :
         {QStringLiteral("余额调节表"), QStringLiteral("账户代码：") + kBankCode,
          QStringLiteral("账户名称：") + kBankName,
          QStringLiteral("2007年03月01日至2007年03月31日"), QStringLiteral("调节后本账户余额"),
          QStringLiteral("调节后对方账户余额"), QStringLiteral("银行存款利息"),
          QStringLiteral("收到转账支票")})
        EXPECT_TRUE(page.contains(text)) << text.toStdString() << "\n" << page.toStdString();
    EXPECT_EQ(page.count(QString::number(ownAdjusted, 'f', 2)) +
                  page.count(QLocale(QLocale::English).toString(ownAdjusted, 'f', 2)),
              2)
        << page.toStdString();
}

}  // namespace

void KeepTheBankAccount(Scenario& scenario) {
    // The month starts from the Settings menu, with no window of the earlier steps open; the
    // accountant keeps the bank account.
    for (auto* child : scenario.Frame()->GetChildFrames()) child->close();
    scenario.Messages().Clear();
    ASSERT_TRUE(scenario.LogInAs(scenario::Of(scenario::kAccountant.number)));
    scenario.SetToday(QDate(2007, 3, 1));
    // The single-entry module's tab makes the 设置 menu its own.
    ASSERT_TRUE(scenario.ClickModuleTab(kSingleEntryModule));
    SetUpTheAccount(scenario);
    if (::testing::Test::HasFailure()) return;
    EnterTheMonth(scenario);
    if (::testing::Test::HasFailure()) return;
    ReconcileWithTheBank(scenario);
    // The windows close: the next step starts from the Settings menu.
    for (auto* child : scenario.Frame()->GetChildFrames()) child->close();
    EXPECT_TRUE(scenario.Frame()->GetChildFrames().empty());
    EXPECT_EQ(scenario.Messages().Texts(), QStringList()) << "the month asked nothing";
}
