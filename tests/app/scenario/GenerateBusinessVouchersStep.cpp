// March's purchase and sale come from the business data file: the accountant tells the program
// where the file lies, which generator is in use and which accounts its codes go to, lets the
// voucher window make the vouchers from the chosen documents, saves and prints them, and reads
// the comparison of the ledger's balances with the file's.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTabBar>
#include <QTest>

#include "business/choosers/GoodsDocListDlg.h"
#include "business/comparison/GeneratorCompareDlg.h"
#include "business/comparison/PzMakerMyDoc.h"
#include "business/relationdlg/GeneratorRelationDlg.h"
#include "business/relationdlg/GeneratorRelationItemDlg.h"
#include "business/sourcedlg/GeneratorSelectDlg.h"
#include "business/sourcedlg/GeneratorSourceDlg.h"
#include "business/warehouses/dialogs/WarehouseDlgs.h"
#include "core/data/SingleQueries.h"
#include "ledger/LedgerCommands.h"
#include "ledger/browser/VoucherBrowserDlg.h"
#include "ledger/voucherdoc/QvzwpzDoc.h"
#include "ledger/voucherdoc/QvzwpzView.h"
#include "platform/app/ChildFrame.h"
#include "platform/app/FrameworkCommands.h"
#include "platform/db/Database.h"
#include "platform/print/PrintCommands.h"
#include "platform/print/PrintTargets.h"
#include "shell/app/SystemCommands.h"
#include "shell/mainframe/QvMainFrm.h"
#include "shell/operators/OperatorListCtrl.h"
#include "shell/operators/OperatorRightsDlg.h"
#include "shell/operators/RightListCtrl.h"
#include "tests/app/scenario/BusinessDataFile.h"
#include "tests/app/scenario/Scenario.h"
#include "tests/app/scenario/ScenarioBusinessData.h"
#include "tests/app/scenario/ScenarioData.h"
#include "tests/app/scenario/Steps.h"
#include "tests/app/scenario/VoucherPosting.h"
#include "tests/app/scenario/VoucherWindow.h"
#include "tests/app/scenario/WindowDriving.h"
#include "tests/forms/support/FormCells.h"
#include "tests/support/ComboDriving.h"
#include "tests/support/CommandDriving.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/ListDriving.h"
#include "tests/support/Screenshots.h"
#include "tests/ui/print/PdfProbe.h"
#include "ui/dialogs/CMaskedEdit.h"
#include "ui/frames/CommandIds.h"

using namespace platform::app;
using namespace scenario;

namespace {

// The ledger's Settings commands of the generator and its operation codes in the log.
constexpr int kSourceCommand = shell::ID_GENERATOR_SOURCE;
constexpr int kRelationCommand = shell::ID_GENERATOR_RELATION;
constexpr int kSelectCommand = shell::ID_CHOOSE_GENERATOR;
constexpr int kSetSourceLogged = 109;
constexpr int kSelectLogged = 111;
constexpr int kGenerateLogged = 108;
constexpr int kVoucherLogged = 105;
constexpr int kNewFormLogged = 13;
constexpr int kOpenFormLogged = 14;

constexpr int kOperatorsLogged = 10;

// The day of the step: the month's last, after the depreciation run.
const QDate kDay(2007, 3, 31);
const QString kAdministrator = QStringLiteral("101");

// The rights the bookkeeper needs for the voucher generator, as the rights dialog names them.
const char16_t* const kGeneratorRights[] = {u"用凭证生成器生成凭证", u"设置凭证生成器的数据源文件",
                                            u"设置凭证生成器的数据关联", u"选择在使用凭证生成器"};

// The generators the step uses, by their row in the selection dialog.
constexpr int kPurchaseKind = 0;
constexpr int kSalesKind = 6;

// An amount as the comparison shows it: two decimals at most, no trailing zeros.
QString ShownAmount(double amount) {
    QString text = QString::number(amount, 'f', 2);
    while (text.endsWith(u'0')) text.chop(1);
    if (text.endsWith(u'.')) text.chop(1);
    return text;
}

double Sum(const GoodsDocument& document, double GoodsLine::*amount) {
    double sum = 0;
    for (const GoodsLine& line : document.lines) sum += line.*amount;
    return sum;
}

// Runs the ledger's Settings command and answers its dialog.
template <class Dialog>
void Settings(Scenario& scenario, int command, const std::function<void(Dialog*)>& drive) {
    scenario.InDialog(command, [&](QWidget* modal) {
        auto* dialog = qobject_cast<Dialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        drive(dialog);
    });
}

// The administrator gives the bookkeeper the generator's rights in the operators dialog.
void GrantGeneratorRights(Scenario& scenario) {
    const QString bookkeeper = Of(kBookkeeper.number);
    Settings<COperatorRightsDlg>(scenario, shell::ID_OPERATORS, [&](COperatorRightsDlg* dialog) {
        COperatorListCtrl& operators = *dialog->GetOperatorList();
        const int row = RowOf(operators, bookkeeper);
        ASSERT_GE(row, 0);
        ClickRow(operators, row);
        auto* tabs = qobject_cast<QTabBar*>(Control(dialog, COperatorRightsDlg::kTabs));
        for (int tab = 0; tab < tabs->count(); ++tab)
            if (tabs->tabText(tab) == QStringLiteral("复式账"))
                QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
        ASSERT_EQ(tabs->tabText(tabs->currentIndex()), QStringLiteral("复式账"));
        CRightListCtrl& rights = *dialog->GetRightList();
        for (const char16_t* right : kGeneratorRights) {
            const int item = RowOf(rights, Of(right));
            ASSERT_GE(item, 0) << Of(right).toStdString();
            if (!rights.GetItemCheck(item)) ClickCheckBox(rights, item);
            EXPECT_TRUE(rights.GetItemCheck(item)) << Of(right).toStdString();
        }
        ClickButton(dialog, COperatorRightsDlg::kClose);
    });
    for (const char16_t* right : kGeneratorRights)
        scenario.ExpectLogged(kOperatorsLogged,
                              QStringLiteral("为操作员(%1)授权：%2").arg(bookkeeper, Of(right)));
    EXPECT_EQ(scenario.Count(QStringLiteral("Select Count(*) From PWR Where OPNO='%1' And PWR In "
                                            "('0125','0126','0127','0128')")
                                 .arg(bookkeeper)),
              4);
}

void ChooseGenerator(Scenario& scenario, int kind) {
    Settings<CGeneratorSelectDlg>(scenario, kSelectCommand, [&](CGeneratorSelectDlg* dialog) {
        EXPECT_EQ(dialog->GetList()->GetItemCount(), 9);
        ClickRow(*dialog->GetList(), kind);
        ClickButton(dialog, IDOK);
    });
    scenario.ExpectLogged(kSelectLogged, QStringLiteral("选择在使用凭证生成器"));
    EXPECT_EQ(
        scenario.Text(QStringLiteral("Select RTrim(CsVal) From SysCsTab Where Cs=9131 And CsN=1")),
        QString::number(kind));
}

// A relation row entered in dialog 945: category, account and the first code (a category's
// second code, the stock's goods item, stays empty: every item).
struct Relation {
    int category;
    const char16_t* account;
    const char16_t* firstCode;
};
const Relation kRelations[] = {
    {0, u"1403", u"01"},  // stock of the materials store, every goods item
    {1, u"6001", u""},    // sales income of every goods item
    {6, u"2202", u""},    // payables to every supplier
    {7, u"1122", u""},    // receivables from every customer
};

void RelateAccounts(Scenario& scenario) {
    Settings<CGeneratorRelationDlg>(scenario, kRelationCommand, [&](CGeneratorRelationDlg* dialog) {
        for (const Relation& relation : kRelations) {
            SCOPED_TRACE(relation.category);
            ClickRow(*dialog->GetCategoryList(), relation.category);
            CGeneratorItemListCtrl* items = dialog->GetRelationList();
            ASSERT_TRUE(items->isEnabled());
            const int added = WithModalDialogs(
                [&] { PressListKey(*items, Qt::Key_N, Qt::ControlModifier); },
                {[&](QWidget* item) {
                     TypeInto(item, CGeneratorRelationItemDlg::kAccount, Of(relation.account));
                     if (relation.category == 0) {
                         // The warehouse is picked from the file's catalogue.
                         WithModalDialog(
                             [&] { ClickButton(item, CGeneratorRelationItemDlg::CodeBrowseId(0)); },
                             [&](QWidget* modal) {
                                 auto* catalogue = qobject_cast<CWarehouseListDlg*>(modal);
                                 ASSERT_NE(catalogue, nullptr);
                                 ASSERT_EQ(catalogue->GetList().GetItemCount(), 1);
                                 DoubleClickRow(catalogue->GetList(), 0);
                             });
                         EXPECT_EQ(qobject_cast<QLineEdit*>(
                                       Control(item, CGeneratorRelationItemDlg::CodeEditId(0)))
                                       ->text(),
                                   Of(relation.firstCode));
                     } else {
                         TypeInto(item, CGeneratorRelationItemDlg::CodeEditId(0),
                                  Of(relation.firstCode));
                     }
                     ClickButton(item, IDOK);
                 },
                 // Adding goes on from the row just added until the user cancels.
                 [](QWidget* item) { ClickButton(item, IDCANCEL); }});
            EXPECT_EQ(added, 2);
            EXPECT_EQ(dialog->GetRelationList()->GetItemCount(), 1);
        }
        // The stock relation covers every goods item of the file.
        ClickRow(*dialog->GetCategoryList(), 0);
        scenario.Messages().Clear();
        PressListKey(*dialog->GetCategoryList(), Qt::Key_O, Qt::ControlModifier);
        EXPECT_EQ(scenario.Messages().Texts().value(0).toStdString(), "此项数据关联已定义完备！");
        scenario.Messages().Clear();
        dialog->reject();
    });
    for (const Relation& relation : kRelations)
        EXPECT_EQ(scenario.Count(QStringLiteral("Select Count(*) From PzMakerKno Where Fn=0 And "
                                                "Rn=%1 And ZWNO='%2' And FNO1='%3'")
                                     .arg(relation.category)
                                     .arg(Of(relation.account), Of(relation.firstCode))),
                  1);
    // The stock account carries the stock relation's mark.
    EXPECT_EQ(scenario.Text(QStringLiteral("Select RTrim(OP) From SUBT Where KNO='1403'")),
              QStringLiteral("1"));
}

// "account|direction|amount" of the stored lines of a voucher, in line order.
QStringList StoredLines(Scenario& scenario, const QString& month, const QString& number) {
    QStringList lines;
    const int count = scenario.Count(
        QStringLiteral("Select Count(*) From P0 Where TT='%1' And CER='%2'").arg(month, number));
    for (int rn = 1; rn <= count; ++rn) {
        const QString where = QStringLiteral(" From P0 Where TT='%1' And CER='%2' And RN=%3")
                                  .arg(month, number)
                                  .arg(rn);
        lines << QStringLiteral("%1|%2|%3")
                     .arg(scenario.Text(QStringLiteral("Select RTrim(KNO)") + where))
                     .arg(scenario.Count(QStringLiteral("Select Sum(F)") + where))
                     .arg(scenario.Number(QStringLiteral("Select Sum(MY)") + where), 0, 'f', 2);
    }
    return lines;
}

// Opens a new voucher from the module bar, fills it with the generator in use from the document
// chosen in the chooser, and saves it. Gives the voucher's month and number.
std::pair<QString, QString> GenerateVoucher(Scenario& scenario, const GoodsDocument& document) {
    CQvzwpzDoc* doc = NewVoucherWindow(scenario);
    scenario.ExpectLogged(kNewFormLogged, QStringLiteral("新建文档：记账凭证"));
    CQvzwpzView* view = doc ? ViewOf(scenario, doc) : nullptr;
    if (!view) {
        ADD_FAILURE() << "no voucher window";
        return {};
    }
    // A new voucher starts on the date of the last one saved: the bookkeeper types today's.
    TypeNote(*view, *doc, QStringLiteral("制证月"), kDay.toString(QStringLiteral("MM")));
    TypeNote(*view, *doc, QStringLiteral("制证日"), kDay.toString(QStringLiteral("dd")));
    // A transfer voucher: the category typed into the number, then its first free number.
    TypeNote(*view, *doc, QStringLiteral("凭证号"), QStringLiteral("Z"));
    int row = 0, position = 0;
    bool foot = false;
    EXPECT_TRUE(doc->FindNote(QStringLiteral("凭证号"), row, position, foot));
    EXPECT_TRUE(ClickFormCell(*view, row, position,
                              foot ? QStringLiteral("FOOT") : QStringLiteral("HEAD")));
    EXPECT_TRUE(ChooseContextCommand(view, ledger::ID_NEXT_FREE_NUMBER));
    EXPECT_TRUE(ClickFormCell(*view, 0, 0));
    WithModalDialog([&] { ChooseContextCommand(view, ledger::ID_GENERATOR); },
                    [&](QWidget* window) {
                        auto* chooser = qobject_cast<CGoodsDocListDlg*>(window);
                        ASSERT_NE(chooser, nullptr);
                        // The chooser opens on this month's documents of the generator's type.
                        ASSERT_EQ(chooser->GetList().GetItemCount(), 1);
                        EXPECT_EQ(chooser->GetList().GetItemText(0, 0), Of(document.number));
                        ClickRow(chooser->GetList(), 0);
                        ClickButton(chooser, IDOK);
                    });
    scenario.ExpectLogged(kGenerateLogged, QStringLiteral("用凭证生成器生成凭证"));
    EXPECT_EQ(doc->m_generatorSource.linkText, Of(document.number));
    EXPECT_TRUE(scenario.Command(ID_FILE_SAVE));
    scenario.ExpectLogged(
        kVoucherLogged, QStringLiteral("新增凭证：") + doc->m_header.TT + u'_' + doc->m_header.CER);
    EXPECT_TRUE(doc->m_generatorSource.IsEmpty())
        << "not saved: " << scenario.Messages().Texts().join(u'\n').toStdString();
    return {doc->m_header.TT, doc->m_header.CER};
}

// "TT/CER" of a document's head and of each of its lines in the business data file.
QStringList FileLinks(const QString& table, const QString& columns, const QString& number) {
    auto file = platform::db::Database::Open(BusinessFilePath(), true);
    QStringList links;
    const int rows = QuerySingleLong(
        *file, QStringLiteral("Select Count(*) From %1 Where GNO='%2'").arg(table, number));
    for (int i = 0; i < rows; ++i)
        links << QuerySingleText(*file,
                                 QStringLiteral("Select %1 From %2 Where GNO='%3' Order By rowid "
                                                "Limit 1 Offset %4")
                                     .arg(columns, table, number)
                                     .arg(i));
    return links;
}

// An amount as printed: thousands grouped, two decimals.
QString Printed(double amount) {
    return QLocale(QLocale::English).toString(amount, 'f', 2);
}

// Prints the active window to a PDF of one page that holds each text (blanks left out).
void ExpectPrinted(Scenario& scenario, const QString& name, const QStringList& texts) {
    const QString pdf = Scenario::PdfPath(name);
    platform::print::ScriptedPrintTargets targets;
    targets.PrintToPdf(pdf);
    EXPECT_TRUE(scenario.Command(platform::print::ID_FILE_PRINT));
    const QStringList pages = PdfPageTexts(pdf);
    ASSERT_EQ(pages.size(), 1) << name.toStdString();
    const QString page = QString(pages[0]).remove(QRegularExpression(QStringLiteral("\\s")));
    for (const QString& text : texts)
        EXPECT_TRUE(page.contains(text)) << text.toStdString() << "\n" << page.toStdString();
}

// A second operator reviews the generated vouchers in the voucher browser, so that the ledger
// counts them.
void ReviewVouchers(Scenario& scenario, const QStringList& keys) {
    WithModalDialog(
        [&] { scenario.OpenFromModuleBar(kLedgerModule, CQvzwpzDoc::kTemplateNo, 0, false); },
        [&](QWidget* modal) {
            auto* browser = qobject_cast<CVoucherBrowserDlg*>(modal);
            ASSERT_NE(browser, nullptr);
            browser->GetList().DeselectAllItems();
            ASSERT_EQ(browser->GetList().SelectKeys(keys.join(QString())), keys.size());
            EXPECT_TRUE(ChooseSelectionMenuCommand(browser->GetList(), ledger::ID_REVIEW));
            ClickButton(browser, IDCANCEL);
        });
    QString note = QStringLiteral("复核：");
    for (const QString& key : keys) note += key + u' ';
    scenario.ExpectLogged(kVoucherLogged, note.trimmed());
    for (const QString& key : keys)
        EXPECT_EQ(scenario.Text(QStringLiteral("Select RTrim(MK) From CerDir Where TT='%1' And "
                                               "CER='%2'")
                                    .arg(key.left(2), key.mid(3))),
                  QStringLiteral("4"))
            << key.toStdString();
}

// "account|name|related item|ledger|related|difference" of each row of the comparison.
QStringList ComparisonRows(const CPzMakerMyDoc& doc) {
    QStringList rows;
    for (int r = 0; r < doc.GetRowCount(); ++r) {
        QStringList cells;
        for (int p = 0; p < 6; ++p) cells << doc.m_rows[r].GetAt(p).trimmed();
        rows << cells.join(u'|');
    }
    return rows;
}

}  // namespace

void GenerateBusinessVouchers(Scenario& scenario) {
    Scenario::SetToday(kDay, QTime(17, 30));
    const QString before = scenario.App().GetSession().GetOperatorNo();
    WriteBusinessDataFile();
    scenario.Messages().Clear();
    const QString bookkeeper = Of(kBookkeeper.number);

    // The administrator lets the bookkeeper use the voucher generator.
    ASSERT_TRUE(scenario.LogInAs(kAdministrator));
    GrantGeneratorRights(scenario);
    ASSERT_TRUE(scenario.LogInAs(bookkeeper));

    // Where the file lies: the mask beside the year file finds it, and the file learns where the
    // ledger lies.
    Settings<CGeneratorSourceDlg>(scenario, kSourceCommand, [](CGeneratorSourceDlg* dialog) {
        EXPECT_EQ(dialog->GetEdit(0)->text(), QStringLiteral(".\\*.CHD"));
        ClickButton(dialog, IDOK);
        EXPECT_EQ(dialog->result(), IDOK);
    });
    scenario.ExpectLogged(kSetSourceLogged, QStringLiteral("设置凭证生成器的数据源文件"));
    EXPECT_TRUE(scenario.Messages().Texts().isEmpty())
        << scenario.Messages().Texts().join(u'\n').toStdString();
    EXPECT_EQ(
        scenario.Text(QStringLiteral("Select RTrim(CsVal) From SysCsTab Where Cs=9130 And CsN=0")),
        QStringLiteral(".\\*.CHD"));
    {
        auto file = platform::db::Database::Open(BusinessFilePath(), true);
        EXPECT_EQ(QuerySingleText(*file, QStringLiteral("Select RTrim(CsVal) From SysCsTab "
                                                        "Where Cs=0 And CsN=0")),
                  Scenario::SetFolder() + QStringLiteral("/*.kvd"));
    }

    RelateAccounts(scenario);
    if (::testing::Test::HasFailure()) return;

    // The purchase: stock of both goods on 1403 against the supplier on 2202, no input tax (the
    // file keeps none apart).
    ChooseGenerator(scenario, kPurchaseKind);
    const double bought = Sum(kMarchPurchase, &GoodsLine::cost);
    const auto [purchaseMonth, purchaseNumber] = GenerateVoucher(scenario, kMarchPurchase);
    if (::testing::Test::HasFailure()) return;
    EXPECT_EQ(purchaseMonth, QStringLiteral("03"));
    EXPECT_EQ(StoredLines(scenario, purchaseMonth, purchaseNumber),
              (QStringList{QStringLiteral("1403|1|%1").arg(bought, 0, 'f', 2),
                           QStringLiteral("2202|-1|%1").arg(bought, 0, 'f', 2)}));
    const QString where = QStringLiteral(" From CerDir Where TT='%1' And CER='%2'")
                              .arg(purchaseMonth, purchaseNumber);
    EXPECT_EQ(scenario.Text(QStringLiteral("Select RTrim(LY)") + where), QStringLiteral("1"));
    const QString purchaseLink = purchaseMonth + u'/' + purchaseNumber;
    EXPECT_EQ(
        FileLinks(QStringLiteral("GdDir"), QStringLiteral("TT+'/'+Cer"), Of(kMarchPurchase.number)),
        QStringList{purchaseLink});
    EXPECT_EQ(
        FileLinks(QStringLiteral("P3"), QStringLiteral("TT+'/'+CER"), Of(kMarchPurchase.number)),
        QStringList(kMarchPurchase.lines.size(), purchaseLink));

    // The generated voucher, printed and shown: 1403 keeps tonnes, and the purchase's go with
    // its amount, 6 tonnes at 1,833.3333.
    const double tonnes = Sum(kMarchPurchase, &GoodsLine::quantity);
    ExpectPrinted(
        scenario, QStringLiteral("07-purchase-voucher"),
        {QStringLiteral("记账凭证"), QStringLiteral("第%1号").arg(purchaseNumber),
         QStringLiteral("购进1403原材料") + QString::number(tonnes) +
             QLocale(QLocale::English).toString(bought / tonnes, 'f', 4) + Printed(bought),
         QStringLiteral("应付购货款2202应付账款") + Printed(bought)});
    ExpectScreenshot(scenario.Frame(), QStringLiteral("tour-07-generator"));
    // The generator in use is chosen while no window is open.
    CloseWindows(scenario);

    // The sale: receivable from the customer on 1122 against income on 6001; the sale's cost
    // stays for the month's cost voucher.
    ChooseGenerator(scenario, kSalesKind);
    const double sold = Sum(kMarchSale, &GoodsLine::selling);
    const auto [saleMonth, saleNumber] = GenerateVoucher(scenario, kMarchSale);
    if (::testing::Test::HasFailure()) return;
    EXPECT_EQ(StoredLines(scenario, saleMonth, saleNumber),
              (QStringList{QStringLiteral("1122|1|%1").arg(sold, 0, 'f', 2),
                           QStringLiteral("6001|-1|%1").arg(sold, 0, 'f', 2)}));
    EXPECT_EQ(scenario.Text(QStringLiteral("Select RTrim(LY) From CerDir Where TT='%1' And "
                                           "CER='%2'")
                                .arg(saleMonth, saleNumber)),
              QStringLiteral("6"));
    EXPECT_EQ(
        FileLinks(QStringLiteral("GdDir"), QStringLiteral("STT+'/'+SCer"), Of(kMarchSale.number)),
        QStringList{saleMonth + u'/' + saleNumber});
    EXPECT_EQ(FileLinks(QStringLiteral("P3"), QStringLiteral("TT+'/'+CER"), Of(kMarchSale.number)),
              QStringList(kMarchSale.lines.size(), QStringLiteral("/")));
    CloseWindows(scenario);

    // Reviewed by the second operator, the stock on 1403 is the file's stock: the opening, the
    // booked materials of January and February and March's purchase (the sale's cost waits for
    // the month's cost voucher, in the ledger and in the file alike).
    ASSERT_TRUE(scenario.LogInAs(Of(kAccountant.number)));
    ReviewVouchers(scenario,
                   {purchaseMonth + u'_' + purchaseNumber, saleMonth + u'_' + saleNumber});
    double stock = kOpeningStock.cost + bought;
    for (const Voucher& voucher : kVouchers)
        for (const Line& line : voucher.lines)
            if (QStringView(line.account) == u"1403") stock += line.amount;
    CPzMakerMyDoc* comparison = nullptr;
    WithModalDialog(
        [&] {
            comparison = dynamic_cast<CPzMakerMyDoc*>(
                scenario.OpenFromModuleBar(kLedgerModule, CPzMakerMyDoc::kTemplateNo, 0, false));
        },
        [](QWidget* modal) {
            auto* query = qobject_cast<CGeneratorCompareDlg*>(modal);
            ASSERT_NE(query, nullptr);
            ClickRow(*query->GetList(), 0);  // the stock relation
            auto* month = qobject_cast<QComboBox*>(Control(query, CGeneratorCompareDlg::kMonth));
            ASSERT_TRUE(ChooseInDropDown(month, month->itemText(2)));  // up to the end of March
            ClickButton(query, IDOK);
        });
    ASSERT_NE(comparison, nullptr);
    const QString balance = ShownAmount(stock);
    EXPECT_EQ(ComparisonRows(*comparison),
              QStringList{QStringLiteral("1403|原材料|01_全部|%1|%1|").arg(balance)});
    scenario.ExpectLogged(kOpenFormLogged,
                          QStringLiteral("打开文档：会计账簿与相关账簿余额对照表"));
    ExpectPrinted(scenario, QStringLiteral("07-comparison"),
                  {QStringLiteral("会计账簿与相关账簿余额对照表"), QStringLiteral("2007年3月末"),
                   QStringLiteral("1403原材料01_全部") + Printed(stock) + Printed(stock)});
    auto* window = scenario.Frame()->GetActiveChildFrame();
    window->resize(900, 320);
    ExpectScreenshot(window, QStringLiteral("tour-07-comparison"));
    CloseWindows(scenario);
    ASSERT_TRUE(scenario.LogInAs(before));
}
