// The accountant reads January and February: the books of the cash, bank, material and dollar
// accounts, the balances and turnover table and a search of the posted lines, each opened from
// the general ledger's forms in the module bar and answered through its query dialog. Every
// figure is checked against sums of the year's tables; the books and the table are printed.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QDate>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <algorithm>
#include <cmath>
#include <functional>

#include "books/BooksCommands.h"
#include "books/accountbook/ZwSanLView.h"
#include "books/balances/BalanceQueryDlg.h"
#include "books/balances/ZwFaShengEView.h"
#include "books/search/RecordSearchDlg.h"
#include "forms/document/QvDoc.h"
#include "forms/view/CForthView.h"
#include "ledger/accounts/dialogs/AccountDlg.h"
#include "ledger/voucherdoc/QvzwpzDoc.h"
#include "platform/app/ChildFrame.h"
#include "platform/app/FrameworkCommands.h"
#include "platform/app/MessageCodes.h"
#include "platform/print/PrintCommands.h"
#include "platform/print/PrintTargets.h"
#include "shell/mainframe/QvMainFrm.h"
#include "tests/app/scenario/Scenario.h"
#include "tests/app/scenario/ScenarioData.h"
#include "tests/app/scenario/Steps.h"
#include "tests/app/scenario/WindowDriving.h"
#include "tests/forms/support/FormCells.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/ListDriving.h"
#include "tests/support/Screenshots.h"
#include "tests/ui/print/PdfProbe.h"
#include "ui/frames/CommandIds.h"
#include "ui/lists/CCatalogListCtrl.h"

using namespace scenario;

namespace {

const QString kFirstMonth = QStringLiteral("01");
const QString kLastMonth = QStringLiteral("02");

// --- Figures from the year's tables ------------------------------------------------------------

const Account& AccountNamed(const char16_t* name) {
    for (const Account& account : kChart)
        if (Of(account.name) == Of(name)) return account;
    ADD_FAILURE() << "no account " << Of(name).toStdString();
    return kChart.front();
}

QString CodeNamed(const char16_t* name) {
    return Of(AccountNamed(name).code);
}

bool InSubtree(const QString& code, const QString& account) {
    return code == account || code.startsWith(account + u'-');
}

bool HasSubAccounts(const QString& account) {
    for (const Account& a : kChart)
        if (Of(a.code).startsWith(account + u'-')) return true;
    return false;
}

// Quantity or dollars of an opening or a line, whichever the account keeps.
double Units(const Opening& opening) {
    return opening.quantity + opening.foreign;
}
double Units(const Line& line) {
    return line.quantity + line.foreign;
}

struct Sums {
    double amount = 0;
    double units = 0;
};

Sums OpeningSumsOf(const QString& account) {
    Sums sums;
    for (const Opening& opening : kOpenings)
        if (InSubtree(Of(opening.code), account)) {
            sums.amount += opening.amount;
            sums.units += Units(opening);
        }
    return sums;
}

// One posted line of the account's subtree, in the order the vouchers were made.
struct Posted {
    QString date;
    QString memo;
    const Line* line;
};

std::vector<Posted> PostedLines(const QString& account, const QString& first, const QString& last) {
    std::vector<Posted> lines;
    for (const Voucher& voucher : kVouchers) {
        const QString month = Of(voucher.date).mid(4, 2);
        if (month < first || month > last) continue;
        for (const Line& line : voucher.lines)
            if (InSubtree(Of(line.account), account))
                lines.push_back({Of(voucher.date), Of(line.memo), &line});
    }
    return lines;
}

QString LastDayOf(const QString& month) {
    return QString::number(QDate(2007, month.toInt(), 1).daysInMonth());
}

// --- A book as its rows read -------------------------------------------------------------------

// One row of a book: month, day, memo (blanks removed), debit, credit, direction and balance;
// quantities (or dollars) beside them in the quantity and currency books.
// Every member past the date and memo has an initializer: most rows are built from their
// first fields and fill the rest as they go.
struct BookLine {
    QString month, day, memo;
    double debit = 0, credit = 0;
    QString direction = {};
    double balance = 0;
    double debitUnits = 0, creditUnits = 0, balanceUnits = 0;
};

QString Direction(double balance) {
    return balance > 0.00001 ? QStringLiteral("借")
                             : (balance < -0.00001 ? QStringLiteral("贷") : QStringLiteral("平"));
}

QString Text(const BookLine& line, bool units) {
    QString text = line.month + u'/' + line.day + u' ' + line.memo +
                   QStringLiteral(" 借%1 贷%2 %3%4")
                       .arg(line.debit, 0, 'f', 2)
                       .arg(line.credit, 0, 'f', 2)
                       .arg(line.direction)
                       .arg(line.balance, 0, 'f', 2);
    if (units)
        text += QStringLiteral(" [%1 %2 %3]")
                    .arg(line.debitUnits, 0, 'f', 4)
                    .arg(line.creditUnits, 0, 'f', 4)
                    .arg(line.balanceUnits, 0, 'f', 4);
    return text;
}

double Number(const QString& cell) {
    return QString(cell).remove(u',').toDouble();
}

QString CellText(const CQvDoc& doc, int row, int field) {
    const int position = doc.GetShownColumnIndex(field);
    return position < 0 ? QString() : doc.m_rows[row].GetAt(position);
}

// The rows of an open book; the opening row's memo is not compared (it is the opening entry's
// own text when there is one).
QStringList BookRows(const CQvDoc& doc, bool units) {
    QStringList rows;
    for (int r = 0; r < doc.GetRowCount(); ++r) {
        BookLine line{CellText(doc, r, 3), CellText(doc, r, 4), CellText(doc, r, 6).remove(u' ')};
        if (r == 0 && !line.memo.contains(QStringLiteral("合计"))) line.memo.clear();
        line.debit = Number(CellText(doc, r, 20));
        line.credit = Number(CellText(doc, r, 22));
        line.direction = CellText(doc, r, 23);
        line.balance = Number(CellText(doc, r, 24));
        line.debitUnits = Number(CellText(doc, r, 30));
        line.creditUnits = Number(CellText(doc, r, 32));
        line.balanceUnits = Number(CellText(doc, r, 34));
        rows << Text(line, units);
    }
    return rows;
}

// A year-to-date row shows its turnover but neither direction nor balance.
BookLine YearToDate(const QString& month, double debit, double credit, double debitUnits,
                    double creditUnits) {
    BookLine line{month, LastDayOf(month), QStringLiteral("本年累计"), debit, credit};
    line.debitUnits = debitUnits;
    line.creditUnits = creditUnits;
    return line;
}

// The detail book of an account without sub-accounts: the opening row, every line with its
// running balance, a month total for months of two lines or more, and a year-to-date row from
// the second month on. Balances are shown unsigned beside their direction.
QStringList ExpectedDetailBook(const QString& account, bool units) {
    const Sums opening = OpeningSumsOf(account);
    QStringList rows;
    double balance = opening.amount, balanceUnits = opening.units;
    const auto shown = [units](BookLine line, double signedBalance, double signedUnits) {
        line.direction = Direction(signedBalance);
        line.balance = std::abs(signedBalance);
        line.balanceUnits = std::abs(signedUnits);
        return Text(line, units);
    };
    rows << shown({kFirstMonth, QStringLiteral("01"), QString()}, balance, balanceUnits);
    double yearDebit = 0, yearCredit = 0, yearDebitUnits = 0, yearCreditUnits = 0;
    bool firstClosed = true;
    for (int m = kFirstMonth.toInt(); m <= kLastMonth.toInt(); ++m) {
        const QString month = QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'));
        const std::vector<Posted> lines = PostedLines(account, month, month);
        if (lines.empty()) continue;
        BookLine total{month, LastDayOf(month), QStringLiteral("本月合计")};
        for (const Posted& posted : lines) {
            const double amount = posted.line->amount, moved = Units(*posted.line);
            BookLine line{month, posted.date.right(2), QString(posted.memo).remove(u' ')};
            (amount > 0 ? line.debit : line.credit) = std::abs(amount);
            (amount > 0 ? line.debitUnits : line.creditUnits) = std::abs(moved);
            balance += amount;
            balanceUnits += amount > 0 ? std::abs(moved) : -std::abs(moved);
            total.debit += line.debit;
            total.credit += line.credit;
            total.debitUnits += line.debitUnits;
            total.creditUnits += line.creditUnits;
            rows << shown(line, balance, balanceUnits);
        }
        if (lines.size() >= 2) rows << shown(total, balance, balanceUnits);
        yearDebit += total.debit;
        yearCredit += total.credit;
        yearDebitUnits += total.debitUnits;
        yearCreditUnits += total.creditUnits;
        if (!firstClosed)
            rows << Text(YearToDate(month, yearDebit, yearCredit, yearDebitUnits, yearCreditUnits),
                         units);
        firstClosed = false;
    }
    return rows;
}

// The summary book of an account with sub-accounts: the opening total, then each month's
// turnover with its closing balance and, from the second month on, the year to date.
QStringList ExpectedSummaryBook(const QString& account) {
    QStringList rows;
    double balance = OpeningSumsOf(account).amount;
    BookLine opening{kFirstMonth, QStringLiteral("01"), QString()};
    opening.direction = Direction(balance);
    opening.balance = std::abs(balance);
    rows << Text(opening, false);
    double yearDebit = 0, yearCredit = 0;
    bool firstMonth = true;
    for (int m = kFirstMonth.toInt(); m <= kLastMonth.toInt(); ++m) {
        const QString month = QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'));
        const std::vector<Posted> lines = PostedLines(account, month, month);
        if (lines.empty()) continue;
        BookLine total{month, LastDayOf(month), QStringLiteral("本月合计")};
        for (const Posted& posted : lines)
            (posted.line->amount > 0 ? total.debit : total.credit) += std::abs(posted.line->amount);
        balance += total.debit - total.credit;
        total.direction = Direction(balance);
        total.balance = std::abs(balance);
        rows << Text(total, false);
        yearDebit += total.debit;
        yearCredit += total.credit;
        if (!firstMonth) rows << Text(YearToDate(month, yearDebit, yearCredit, 0, 0), false);
        firstMonth = false;
    }
    return rows;
}

// --- Driving the windows -----------------------------------------------------------------------

// Opens a general-ledger form from the module bar as the user does; `query` answers the form's
// query dialog. The opened document, or null.
CQvDoc* OpenFromModuleBar(Scenario& scenario, int templateNo,
                          const std::function<void(QWidget*)>& query) {
    scenario.Messages().Clear();
    CQvDoc* document = nullptr;
    WithModalDialog([&] { document = scenario.OpenFromModuleBar(1, templateNo, 0, false); },
                    [&](QWidget* dialog) {
                        query(dialog);
                        // A refused query stays open: say why and give up the form.
                        if (!dialog->isVisible()) return;
                        ADD_FAILURE() << "the query of form " << templateNo << " was refused: "
                                      << scenario.Messages().Texts().join(u'|').toStdString();
                        if (auto* modal = qobject_cast<QDialog*>(dialog)) modal->reject();
                    });
    EXPECT_NE(document, nullptr) << "form " << templateNo << " did not open";
    return document;
}

// Answers the book query (dialog 860): the months and the typed account code.
std::function<void(QWidget*)> BookQuery(const QString& code) {
    return [code](QWidget* dialog) {
        Retype(dialog, CAccountDlg::kStartMonth, kFirstMonth);
        Retype(dialog, CAccountDlg::kEndMonth, kLastMonth);
        Retype(dialog, CAccountDlg::kAccountText, code);
        ClickButton(dialog, CAccountDlg::kOpen);
    };
}

CQvDoc* OpenBook(Scenario& scenario, const QString& code) {
    CQvDoc* book = OpenFromModuleBar(scenario, 102, BookQuery(code));
    if (book) scenario.ExpectLogged(14, QStringLiteral("打开文档：会计账簿"));
    return book;
}

// Prints the active form to a PDF file through its print command; the pages' texts.
QStringList PrintActiveForm(Scenario& scenario, const QString& name) {
    const QString pdf = Scenario::PdfPath(name);
    platform::print::ScriptedPrintTargets targets;
    targets.PrintToPdf(pdf);
    EXPECT_TRUE(scenario.Command(platform::print::ID_FILE_PRINT)) << name.toStdString();
    return PdfPageTexts(pdf);
}

void CloseActiveForm(Scenario& scenario) {
    EXPECT_TRUE(scenario.Command(platform::app::ID_FILE_CLOSE));
}

// The detail book shown month by month and back, and the voucher of a row opened from it.
void ReadAgainByMonthAndOpenAVoucher(Scenario& scenario, CQvDoc& book, const QString& code) {
    EXPECT_TRUE(scenario.ContextCommand(books::ID_SUMMARY_OUTPUT));
    EXPECT_EQ(BookRows(book, false), ExpectedSummaryBook(code));
    EXPECT_TRUE(scenario.ContextCommand(books::ID_AUTOMATIC_OUTPUT));
    EXPECT_EQ(BookRows(book, false), ExpectedDetailBook(code, false));

    // The first line of the book: its voucher opens in the voucher window.
    const Voucher* first = nullptr;
    for (const Voucher& voucher : kVouchers)
        for (const Line& line : voucher.lines)
            if (!first && Of(line.account) == code) first = &voucher;
    ASSERT_NE(first, nullptr);
    auto* view = dynamic_cast<CZwSanLView*>(book.GetViews().front());
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(ClickFormCell(*view, 1, 0));
    ASSERT_EQ(CellText(book, 1, 5), Of(first->number));
    ASSERT_TRUE(scenario.ContextCommand(ui::ID_LOOK_UP));
    scenario.ExpectLogged(14, QStringLiteral("打开文档：记账凭证"));
    auto* voucher = dynamic_cast<CQvzwpzDoc*>(scenario.Frame()->GetActiveDocument());
    ASSERT_NE(voucher, nullptr);
    EXPECT_EQ(voucher->m_header.CER, Of(first->number));
    EXPECT_EQ(voucher->m_header.T, Of(first->date));
    CloseActiveForm(scenario);
    EXPECT_EQ(scenario.Frame()->GetActiveDocument(), &book);
}

// The books of several accounts printed in one run, each into its own file of the folder for
// direct printouts, in the order chosen.
void PrintBooksOfManyAccounts(Scenario& scenario, const QStringList& codes) {
    const QString folder = QFileInfo(Scenario::PdfPath(QStringLiteral("many-books"))).path() +
                           QStringLiteral("/many-books");
    QDir(folder).removeRecursively();
    platform::print::SetDirectPrintFolder(folder);
    platform::print::ScriptedPrintTargets targets;
    WithModalDialog([&] { EXPECT_TRUE(scenario.ContextCommand(books::ID_PRINT_MANY)); },
                    [&](QWidget* dialog) {
                        auto* chooser = qobject_cast<CAccountDlg*>(dialog);
                        ASSERT_NE(chooser, nullptr);
                        auto& list = chooser->GetList();
                        for (int i = 0; i < codes.size(); ++i)
                            for (int row = 0; row < list.GetItemCount(); ++row)
                                if (list.GetItemText(row, 0) == codes[i])
                                    ClickRow(list, row, i ? Qt::ControlModifier : Qt::NoModifier);
                        ClickButton(dialog, CAccountDlg::kOpen);
                    });
    platform::print::SetDirectPrintFolder(QString());
    EXPECT_TRUE(targets.Asked().empty());
    const QStringList files = QDir(folder).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), codes.size());
    for (int i = 0; i < codes.size(); ++i) {
        const QStringList pages = PdfPageTexts(QDir(folder).filePath(files[i]));
        ASSERT_EQ(pages.size(), 1) << files[i].toStdString();
        for (const Account& account : kChart) {
            if (Of(account.code) == codes[i]) {
                EXPECT_TRUE(pages.front().contains(Of(account.name))) << files[i].toStdString();
            }
        }
    }
}

// --- The books ---------------------------------------------------------------------------------

void ReadAccountBooks(Scenario& scenario) {
    const struct {
        const char16_t* account;
        const char* title;
        bool units;
    } books[] = {
        {u"库存现金", "总 分 类 账", false},
        {u"工商银行", nullptr, false},
        {u"原材料", "会 计 账 页", true},
        {u"美元户", "会 计 账 页", true},
    };
    for (const auto& b : books) {
        const QString code = CodeNamed(b.account);
        SCOPED_TRACE(code.toStdString());
        CQvDoc* book = OpenBook(scenario, code);
        ASSERT_NE(book, nullptr);
        if (b.title) {
            EXPECT_EQ(book->m_structure.m_sTitle, QString::fromUtf8(b.title));
        }
        EXPECT_EQ(BookRows(*book, b.units), ExpectedDetailBook(code, b.units));
        if (Of(b.account) == u"库存现金")
            PrintBooksOfManyAccounts(scenario, {code, CodeNamed(u"应收账款")});
        if (Of(b.account) == u"原材料") {
            EXPECT_EQ(book->m_entry.nForm, 1);
            ExpectScreenshot(scenario.Frame()->GetActiveChildFrame(),
                             QStringLiteral("tour-03-account-book"));
            const QStringList pages = PrintActiveForm(scenario, QStringLiteral("material-book"));
            ASSERT_EQ(pages.size(), 1);
            const Sums closing = OpeningSumsOf(code);
            double tonnes = closing.units, amount = closing.amount;
            for (const Posted& posted : PostedLines(code, kFirstMonth, kLastMonth)) {
                amount += posted.line->amount;
                tonnes += posted.line->amount > 0 ? std::abs(Units(*posted.line))
                                                  : -std::abs(Units(*posted.line));
            }
            for (const QString& text : {Of(AccountNamed(b.account).unit),
                                        QLocale(QLocale::English).toString(amount, 'f', 2),
                                        QString::number(tonnes), QStringLiteral("本年累计")})
                EXPECT_TRUE(QString(pages.front()).remove(u' ').contains(text))
                    << text.toStdString();
        }
        if (Of(b.account) == u"美元户") {
            EXPECT_EQ(book->m_entry.nForm, 2);
        }
        if (Of(b.account) == u"工商银行") {
            ReadAgainByMonthAndOpenAVoucher(scenario, *book, code);
            const QStringList pages = PrintActiveForm(scenario, QStringLiteral("bank-book"));
            ASSERT_EQ(pages.size(), 1);
            const QString page = pages.front();
            EXPECT_TRUE(page.contains(Of(b.account))) << page.toStdString();
            EXPECT_TRUE(page.contains(QStringLiteral("2007 年 01 月至 02 月")))
                << page.toStdString();
            EXPECT_TRUE(page.contains(QStringLiteral("213,000.00"))) << page.toStdString();
        }
        CloseActiveForm(scenario);
    }

    // The ledger book of the bank: its sub-accounts summed month by month.
    const QString bank = CodeNamed(u"工商银行");
    const QString parent = bank.contains(u'-') ? bank.section(u'-', 0, -2) : QString();
    if (!parent.isEmpty() && HasSubAccounts(parent)) {
        CQvDoc* ledger = OpenBook(scenario, parent);
        ASSERT_NE(ledger, nullptr);
        EXPECT_EQ(ledger->m_structure.m_sTitle, QStringLiteral("总 分 类 账"));
        EXPECT_EQ(BookRows(*ledger, false), ExpectedSummaryBook(parent));
        const QStringList pages = PrintActiveForm(scenario, QStringLiteral("bank-ledger"));
        EXPECT_EQ(pages.size(), 1);
        CloseActiveForm(scenario);
    }
}

// --- The balances and turnover table -----------------------------------------------------------

// A signed balance as the table shows it: direction from the amount, else from the units.
QString TableDirection(double amount, double units) {
    if (std::abs(amount) > 0.00001) return Direction(amount);
    if (std::abs(units) > 0.00001) return Direction(units);
    return {};
}

QString TableRow(const QString& code, double opening, double debit, double credit, double closing,
                 const QString& units) {
    return QStringLiteral("%1 %2%3 借%4 贷%5 %6%7%8")
        .arg(code, TableDirection(opening, 0))
        .arg(std::abs(opening), 0, 'f', 2)
        .arg(debit, 0, 'f', 2)
        .arg(credit, 0, 'f', 2)
        .arg(TableDirection(closing, 0))
        .arg(std::abs(closing), 0, 'f', 2)
        .arg(units);
}

QString UnitsText(double opening, double debit, double credit, double closing) {
    return QStringLiteral(" [%1 %2 %3 %4]")
        .arg(std::abs(opening), 0, 'f', 4)
        .arg(debit, 0, 'f', 4)
        .arg(credit, 0, 'f', 4)
        .arg(std::abs(closing), 0, 'f', 4);
}

// The accounts one level below `parent` (the top level for none) with their opening balance, the
// turnover of January and February and the closing balance; quantities or dollars beside them
// for the accounts that keep them. Rows are keyed by their code (the chart decides their order),
// so both lists come sorted.
QStringList ExpectedTable(const QString& parent, int& accountKinds) {
    QStringList rows;
    bool quantities = false, currencies = false;
    for (const Account& account : kChart) {
        const QString code = Of(account.code);
        const int cut = int(code.lastIndexOf(u'-'));
        if ((cut < 0 ? QString() : code.left(cut)) != parent) continue;
        const bool keepsUnits = *account.unit || *account.currency;
        quantities = quantities || *account.unit;
        currencies = currencies || *account.currency;
        const Sums opening = OpeningSumsOf(code);
        Sums debit, credit;
        for (const Posted& posted : PostedLines(code, kFirstMonth, kLastMonth)) {
            Sums& side = posted.line->amount > 0 ? debit : credit;
            side.amount += std::abs(posted.line->amount);
            side.units += std::abs(Units(*posted.line));
        }
        const double closing = opening.amount + debit.amount - credit.amount;
        const double closingUnits = opening.units + debit.units - credit.units;
        rows << TableRow(code, opening.amount, debit.amount, credit.amount, closing,
                         keepsUnits
                             ? UnitsText(opening.units, debit.units, credit.units, closingUnits)
                             : QString());
    }
    accountKinds = (quantities ? 1 : 0) + (currencies ? 2 : 0);
    rows.sort();
    return rows;
}

QStringList TableRows(const CQvDoc& doc) {
    QStringList rows;
    for (int r = 0; r < doc.GetRowCount(); ++r) {
        const QString code = CellText(doc, r, 2);
        const double openingUnits = Number(CellText(doc, r, 30)),
                     closingUnits = Number(CellText(doc, r, 36));
        const bool keepsUnits = std::any_of(kChart.begin(), kChart.end(), [&](const Account& a) {
            return Of(a.code) == code && (*a.unit || *a.currency);
        });
        const auto signedBy = [](const QString& direction, double value) {
            return direction == u"贷" ? -value : value;
        };
        const QString openingDirection = CellText(doc, r, 4),
                      closingDirection = CellText(doc, r, 25);
        rows << TableRow(code, signedBy(openingDirection, Number(CellText(doc, r, 20))),
                         Number(CellText(doc, r, 23)), Number(CellText(doc, r, 24)),
                         signedBy(closingDirection, Number(CellText(doc, r, 26))),
                         keepsUnits ? UnitsText(openingUnits, Number(CellText(doc, r, 33)),
                                                Number(CellText(doc, r, 34)), closingUnits)
                                    : QString());
    }
    rows.sort();
    return rows;
}

void ReadBalancesTable(Scenario& scenario) {
    CQvDoc* table = OpenFromModuleBar(scenario, 106, [](QWidget* dialog) {
        ClickButton(dialog, CBalanceQueryDlg::kTurnoverTable);
        Retype(dialog, CBalanceQueryDlg::kStartYear, QStringLiteral("2007"));
        Retype(dialog, CBalanceQueryDlg::kStartMonth, kFirstMonth);
        Retype(dialog, CBalanceQueryDlg::kStartDay, QStringLiteral("01"));
        Retype(dialog, CBalanceQueryDlg::kEndYear, QStringLiteral("2007"));
        Retype(dialog, CBalanceQueryDlg::kEndMonth, kLastMonth);
        Retype(dialog, CBalanceQueryDlg::kEndDay, LastDayOf(kLastMonth));
        ClickButton(dialog, CBalanceQueryDlg::kNextLevel);
        if (auto* code = qobject_cast<QLineEdit*>(Control(dialog, CBalanceQueryDlg::kCode)))
            code->clear();
        ClickButton(dialog, platform::app::IDOK);
    });
    ASSERT_NE(table, nullptr);
    scenario.ExpectLogged(14, QStringLiteral("打开文档：账簿余额及发生额表"));
    int accountKinds = 0;
    EXPECT_EQ(TableRows(*table), ExpectedTable(QString(), accountKinds));
    EXPECT_EQ(table->m_entry.nForm, 1 + 4 * accountKinds);
    ExpectScreenshot(scenario.Frame()->GetActiveChildFrame(), QStringLiteral("tour-03-balances"));

    const QStringList pages = PrintActiveForm(scenario, QStringLiteral("balances-and-turnover"));
    EXPECT_EQ(pages.size(), 1);
    const QString printed = pages.join(u'\n');
    EXPECT_TRUE(printed.contains(QStringLiteral("账户余额及发生额表"))) << printed.toStdString();
    for (const char16_t* name : {u"库存现金", u"原材料", u"实收资本"})
        EXPECT_TRUE(printed.contains(Of(name))) << Of(name).toStdString();

    // Down into the bank's sub-accounts, where the dollars show, and back up to the bank's row.
    const QString bank = CodeNamed(u"银行存款");
    auto* view = dynamic_cast<CForthView*>(table->GetViews().front());
    ASSERT_NE(view, nullptr);
    int bankRow = -1;
    for (int r = 0; r < table->GetRowCount() && bankRow < 0; ++r)
        if (CellText(*table, r, 2) == bank) bankRow = r;
    ASSERT_GE(bankRow, 0);
    ASSERT_TRUE(ClickFormCell(*view, bankRow, 0));
    ASSERT_TRUE(scenario.ContextCommand(ui::ID_LIST_DOWN));
    EXPECT_EQ(TableRows(*table), ExpectedTable(bank, accountKinds));
    EXPECT_EQ(table->m_entry.nForm, 1 + 4 * accountKinds);
    EXPECT_EQ(accountKinds, 2);
    ExpectScreenshot(scenario.Frame()->GetActiveChildFrame(),
                     QStringLiteral("tour-03-balances-of-the-bank"));
    ASSERT_TRUE(scenario.ContextCommand(ui::ID_LIST_UP));
    EXPECT_EQ(TableRows(*table), ExpectedTable(QString(), accountKinds));
    EXPECT_EQ(table->m_entry.nForm, 1 + 4 * accountKinds);
    EXPECT_EQ(CellText(*table, view->m_editRow, 2), bank);
    CloseActiveForm(scenario);
}

// --- The record search -------------------------------------------------------------------------

// Found lines: month, day, voucher, account, memo, direction and amount; the total row last.
QStringList SearchRows(const CQvDoc& doc) {
    QStringList rows;
    for (int r = 0; r < doc.GetRowCount(); ++r)
        rows << QStringLiteral("%1/%2 %3 %4 %5 %6%7")
                    .arg(CellText(doc, r, 3), CellText(doc, r, 4), CellText(doc, r, 5),
                         CellText(doc, r, 6), CellText(doc, r, 8).remove(u' '), CellText(doc, r, 9))
                    .arg(Number(CellText(doc, r, 20)), 0, 'f', 2);
    return rows;
}

// Searches of the posted lines: by a word of the memo in both months, and by an account on the
// credit side, each compared with the lines of the year's vouchers that match.
void SearchTheLedger(Scenario& scenario) {
    const struct {
        QString memo;
        QString account;
        int side;  // 1 debit, -1 credit, 0 both
    } searches[] = {
        {QStringLiteral("货款"), QString(), 0},
        {QString(), CodeNamed(u"原材料"), -1},
    };
    for (const auto& search : searches) {
        SCOPED_TRACE((search.memo + search.account).toStdString());
        CQvDoc* found = OpenFromModuleBar(scenario, 107, [&search](QWidget* dialog) {
            Retype(dialog, CRecordSearchDlg::kFirstMonth, kFirstMonth);
            Retype(dialog, CRecordSearchDlg::kLastMonth, kLastMonth);
            Retype(dialog, CRecordSearchDlg::kMemo, search.memo);
            Retype(dialog, CRecordSearchDlg::kCode, search.account);
            ClickButton(dialog, search.side > 0   ? CRecordSearchDlg::kDebit
                                : search.side < 0 ? CRecordSearchDlg::kCredit
                                                  : CRecordSearchDlg::kAutomatic);
            ClickButton(dialog, CRecordSearchDlg::kOpen);
        });
        ASSERT_NE(found, nullptr);
        scenario.ExpectLogged(14, QStringLiteral("打开文档：分类账记录搜索"));

        QStringList expected;
        double sum = 0;
        for (const Voucher& voucher : kVouchers)
            for (const Line& line : voucher.lines) {
                if (!Of(line.memo).contains(search.memo)) continue;
                if (!search.account.isEmpty() && !InSubtree(Of(line.account), search.account))
                    continue;
                if (search.side * line.amount < 0) continue;
                const QString date = Of(voucher.date);
                expected << QStringLiteral("%1/%2 %3 %4 %5 %6%7")
                                .arg(date.mid(4, 2), date.right(2), Of(voucher.number),
                                     Of(line.account), Of(line.memo),
                                     line.amount > 0 ? QStringLiteral("借") : QStringLiteral("贷"))
                                .arg(std::abs(line.amount), 0, 'f', 2);
                sum += line.amount;
            }
        ASSERT_FALSE(expected.isEmpty());
        QStringList rows = SearchRows(*found);
        // Two lines or more end with their total.
        if (expected.size() > 1) {
            ASSERT_EQ(rows.size(), expected.size() + 1);
            EXPECT_EQ(
                rows.takeLast(),
                QStringLiteral("/   合计 %1%2").arg(Direction(sum)).arg(std::abs(sum), 0, 'f', 2));
        }
        // The lines of one voucher come in no fixed order.
        rows.sort();
        expected.sort();
        EXPECT_EQ(rows, expected);
        // The printout names its conditions in its head.
        if (!search.memo.isEmpty()) {
            const QStringList pages = PrintActiveForm(scenario, QStringLiteral("memo-search"));
            ASSERT_EQ(pages.size(), 1);
            const QString page = QString(pages.front()).remove(u' ');
            for (const QString& text : {QStringLiteral("2007年%1月至%2月")
                                            .arg(kFirstMonth.toInt())
                                            .arg(kLastMonth.toInt()),
                                        QStringLiteral("摘要包含“%1”").arg(search.memo)})
                EXPECT_TRUE(page.contains(text)) << page.toStdString();
        }
        CloseActiveForm(scenario);
    }
}

}  // namespace

void ReadTheBooks(Scenario& scenario) {
    Scenario::SetToday(QDate(2007, 3, 5));
    // The accountant reads the books: he holds the rights of the books and reports.
    if (scenario.App().GetSession().GetOperatorNo() != Of(kAccountant.number)) {
        ASSERT_TRUE(scenario.LogInAs(Of(kAccountant.number)));
    }
    ReadAccountBooks(scenario);
    if (::testing::Test::HasFatalFailure()) return;
    ReadBalancesTable(scenario);
    if (::testing::Test::HasFatalFailure()) return;
    SearchTheLedger(scenario);
}
