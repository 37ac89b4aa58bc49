// The README's road to the voucher generator: the business data file is not the program's own,
// another program keeps it. The test makes it as a reader of the README would: its tables hold
// exactly the columns, of the types, that the README's table of the file gives, and the rows the
// other program leaves, with the accounting options of each case. Then, by menus and keys, the tax
// account joins the chart, the file is made the generator's data source, its codes are related to
// ledger accounts, the purchase generator is chosen, and a new voucher is filled from the file's
// purchase (its menu item grey until a line's cell is clicked) and saved: with tax lines only when
// the options ask for them, the stock line carrying the tonnes, and the file learns which voucher
// booked its document.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "business/cash/dialogs/CashAccountDlgs.h"
#include "business/choosers/GoodsDocListDlg.h"
#include "business/choosers/SettlementListDlg.h"
#include "business/comparison/GeneratorCompareDlg.h"
#include "business/comparison/PzMakerMyDoc.h"
#include "business/customers/dialogs/CustomerDlgs.h"
#include "business/goods/dialogs/GoodsDlgs.h"
#include "business/relationdlg/GeneratorRelationDlg.h"
#include "business/relationdlg/GeneratorRelationItemDlg.h"
#include "business/sourcedlg/GeneratorSelectDlg.h"
#include "business/sourcedlg/GeneratorSourceDlg.h"
#include "business/warehouses/dialogs/WarehouseDlgs.h"
#include "ledger/LedgerCommands.h"
#include "ledger/accounts/dialogs/AccountDlg.h"
#include "ledger/voucherdoc/QvzwpzDoc.h"
#include "ledger/voucherdoc/QvzwpzView.h"
#include "platform/app/ChildFrame.h"
#include "platform/app/MessageCodes.h"
#include "platform/db/Database.h"
#include "platform/db/SqlText.h"
#include "shell/mainframe/QvMainFrm.h"
#include "tests/app/scenario/ChartDriving.h"
#include "tests/app/scenario/RoadDriving.h"
#include "tests/app/scenario/Scenario.h"
#include "tests/app/scenario/ScenarioData.h"
#include "tests/app/scenario/Steps.h"
#include "tests/app/scenario/VoucherWindow.h"
#include "tests/app/scenario/WindowDriving.h"
#include "tests/business/support/ReadmeBusinessFile.h"
#include "tests/forms/support/FormCells.h"
#include "tests/support/ComboDriving.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/ListDriving.h"
#include "tests/support/MenuDriving.h"
#include "tests/support/Waiting.h"
#include "ui/dialogs/CMaskedEdit.h"
#include "ui/lists/CCatalogDlg.h"
#include "ui/lists/CCatalogListCtrl.h"
#include "ui/lists/CQvListCtrl.h"
#include "ui/lists/ListControl.h"

using namespace scenario;

namespace generator_road {

const QString kSettings = QStringLiteral("设置(&S)");

QString BusinessFile() {
    return Scenario::SetFolder() + QStringLiteral("/2007.CHD");
}

// The accounting options (1, n) of the business file: n and its value.
using Options = std::vector<std::pair<int, const char*>>;

// The tables of the README, and what the business program leaves in them: the first days of the
// months, the accounting options, a warehouse, a goods item, a supplier, its biller and
// storekeeper (numbers of two characters, as the README allows) and one purchase of four tonnes
// of steel in March, with its tax, not yet booked.
void WriteTheBusinessFile(const Options& options) {
    const readme_file::TableMap tables = readme_file::Tables();
    QFile::remove(BusinessFile());
    auto file = platform::db::Database::Create(BusinessFile());
    readme_file::CreateTables(*file, tables);
    const auto insert = [&](const char* table, const readme_file::Values& values) {
        readme_file::Insert(*file, tables, QString::fromLatin1(table), values);
    };
    for (int month = 1; month <= 12; ++month)
        insert("SysCsTab", {{"CS", QStringLiteral("4")},
                            {"CSN", QString::number(month)},
                            {"CSVAL", QStringLiteral("2007%101").arg(month, 2, 10, QChar(u'0'))}});
    for (const auto& [option, value] : options)
        insert("SysCsTab", {{"CS", QStringLiteral("1")},
                            {"CSN", QString::number(option)},
                            {"CSVAL", QString::fromLatin1(value)}});
    insert("GdLib", {{"KNO", "01"}, {"NA", "材料库"}});
    insert("CH", {{"CLAS", "1"}, {"KNO", "1"}, {"NA", "钢材"}, {"ISGOODS", "1"}});
    insert("Frd", {{"CLAS", "1"}, {"YW", "0"}, {"KNO", "1"}, {"NA", "钢铁公司"}, {"ISGOODS", "1"}});
    insert("OPR", {{"OPNO", "01"}, {"NA", "张开票"}});
    insert("OPR", {{"OPNO", "02"}, {"NA", "李保管"}});
    insert("GdDir", {{"Yw", "0"},
                     {"GNo", "000001"},
                     {"PTT", "03"},
                     {"PT", "20070305"},
                     {"FNo", "1"},
                     {"Op0", "01"},
                     {"Op1", "02"}});
    insert("P3", {{"YW", "0"},
                  {"GNO", "000001"},
                  {"PTT", "03"},
                  {"FNO", "1"},
                  {"CNO", "01"},
                  {"KNO", "1"},
                  {"MRY", "螺纹钢"},
                  {"NU", "4"},
                  {"F", "1"},
                  {"MY", "8000"},
                  {"TAX", "1360"},
                  {"RN", "1"}});
}

// Rows of one table added to the business file as the other program adds them.
void AddToTheBusinessFile(const char* table, const std::vector<readme_file::Values>& rows) {
    const readme_file::TableMap tables = readme_file::Tables();
    auto file = platform::db::Database::Open(BusinessFile());
    for (const readme_file::Values& row : rows)
        readme_file::Insert(*file, tables, QString::fromLatin1(table), row);
}

// The books of the road set up, today 20 March 2007, and operator 102 (who holds every right of
// the books, the generator's among them) logged in, 记账凭证 chosen in the module bar.
void OpenTheBooks(Scenario& scenario) {
    ASSERT_TRUE(scenario.Start());
    SetUpTheBooks(scenario);
    ASSERT_FALSE(::testing::Test::HasFailure());
    Scenario::SetToday(QDate(2007, 3, 20));
    ASSERT_TRUE(LogInByMenu(scenario, Of(kAccountant.number)));
    ASSERT_NE(ClickFormRow(scenario, kLedgerModule, QStringLiteral("记账凭证")), nullptr);
    scenario.Messages().Clear();
}

// 设置 → 凭证生成器的数据源文件 proposes the mask that finds 2007.CHD beside the year file;
// Alt+S confirms it and writes where the ledger lies into the business file.
void ConfirmTheDataSource(CQvMainFrm* main) {
    WithModalDialog(
        [&] {
            ChooseMenuItem(main, {kSettings, QStringLiteral("凭证生成器的数据源文件")});
        },
        [](QWidget* dialog) {
            ASSERT_NE(qobject_cast<CGeneratorSourceDlg*>(dialog), nullptr);
            EXPECT_EQ(qobject_cast<CGeneratorSourceDlg*>(dialog)->GetEdit(0)->text(),
                      QStringLiteral(".\\*.CHD"));
            PressAlt(dialog, Qt::Key_S);
            QTRY_VERIFY(!dialog->isVisible());
        });
}

// 设置 → 选择当前在使用凭证生成器: 存货购进, Alt+S.
void ChooseThePurchaseGenerator(CQvMainFrm* main) {
    WithModalDialog(
        [&] {
            ChooseMenuItem(main, {kSettings, QStringLiteral("选择当前在使用凭证生成器")});
        },
        [](QWidget* dialog) {
            auto* select = qobject_cast<CGeneratorSelectDlg*>(dialog);
            ASSERT_NE(select, nullptr);
            ASSERT_EQ(select->GetList()->GetItemText(0, 0), QStringLiteral("存货购进"));
            ClickRow(*select->GetList(), 0);
            PressAlt(dialog, Qt::Key_S);
            QTRY_VERIFY(!dialog->isVisible());
        });
}

// 记账凭证 and Ctrl+N: a new voucher, its number by the category letter and F2. Its window's
// view and document; null ones (with a test failure) when it did not open.
std::pair<CQvzwpzView*, CQvzwpzDoc*> NewVoucher(Scenario& scenario) {
    ui::ListControl* forms = ClickFormRow(scenario, kLedgerModule, QStringLiteral("记账凭证"));
    if (!forms) return {};
    QTest::keyClick(forms->ActiveView(), Qt::Key_N, Qt::ControlModifier);
    platform::app::ChildFrame* frame = scenario.Frame()->GetActiveChildFrame();
    EXPECT_NE(frame, nullptr);
    if (!frame) return {};
    auto* view = dynamic_cast<CQvzwpzView*>(frame->GetActiveView());
    auto* doc = dynamic_cast<CQvzwpzDoc*>(frame->GetActiveDocument());
    EXPECT_TRUE(view && doc);
    if (!view || !doc) return {};
    TypeNote(*view, *doc, QStringLiteral("凭证号"), QStringLiteral("Z"));
    int row = 0, position = 0;
    bool foot = false;
    EXPECT_TRUE(doc->FindNote(QStringLiteral("凭证号"), row, position, foot));
    EXPECT_TRUE(ClickFormCell(*view, row, position,
                              foot ? QStringLiteral("FOOT") : QStringLiteral("HEAD")));
    QTest::keyClick(view, Qt::Key_F2);
    EXPECT_NE(doc->m_header.CER, QStringLiteral("Z"));
    return {view, doc};
}

// A relation added in 设置 → 凭证生成器的数据关联: the category clicked, Ctrl+N in the relation
// list, the account and the first code typed, Alt+S; the next blank item is left with Alt+X.
void Relate(QWidget* dialog, int category, const QString& account, const QString& code) {
    auto* relations = qobject_cast<CGeneratorRelationDlg*>(dialog);
    ASSERT_NE(relations, nullptr);
    ClickRow(*relations->GetCategoryList(), category);
    CGeneratorItemListCtrl* items = relations->GetRelationList();
    const int used = WithModalDialogs(
        [&] {
            items->ActiveView()->setFocus();
            QTest::keyClick(items->ActiveView(), Qt::Key_N, Qt::ControlModifier);
        },
        {[&](QWidget* item) {
             TypeInto(item, CGeneratorRelationItemDlg::kAccount, account);
             if (!code.isEmpty()) TypeInto(item, CGeneratorRelationItemDlg::CodeEditId(0), code);
             PressAlt(item, Qt::Key_S);
         },
         [](QWidget* item) { PressAlt(item, Qt::Key_X); }});
    EXPECT_EQ(used, 2);
    EXPECT_EQ(items->GetItemCount(), 1);
}

// "account|direction|amount|quantity" of the stored lines of the voucher.
QStringList StoredLines(Scenario& scenario, const QString& month, const QString& number) {
    QStringList lines;
    const QString where =
        QStringLiteral(" From P0 Where TT='%1' And CER='%2' And RN=%3").arg(month, number);
    for (int rn = 1; rn <= scenario.Count(QStringLiteral("Select Count(*) From P0 Where TT='%1' "
                                                         "And CER='%2'")
                                              .arg(month, number));
         ++rn)
        lines << scenario.Text(QStringLiteral("Select RTrim(KNO)") + where.arg(rn)) + u'|' +
                     QString::number(
                         scenario.Count(QStringLiteral("Select Sum(F)") + where.arg(rn))) +
                     u'|' +
                     QString::number(
                         scenario.Number(QStringLiteral("Select Sum(MY)") + where.arg(rn)), 'f',
                         2) +
                     u'|' +
                     QString::number(
                         scenario.Number(QStringLiteral("Select Sum(NU)") + where.arg(rn)));
    return lines;
}

// The options the business file holds and the lines ("account|direction|amount|quantity") of
// the voucher made from its purchase of 8000 yuan with 1360 yuan of tax.
struct TaxCase {
    const char* name;
    Options options;
    QStringList lines;
};

const TaxCase kTaxCases[] = {
    // No option: no tax lines, the payable is the cost without the tax.
    {"NoOptions", {}, {QStringLiteral("1403|1|8000.00|4"), QStringLiteral("2202|-1|8000.00|0")}},
    // Option 7 adds nothing while option 2 keeps the tax out of the voucher.
    {"Option2Not0",
     {{2, "1"}, {7, "1"}},
     {QStringLiteral("1403|1|8000.00|4"), QStringLiteral("2202|-1|8000.00|0")}},
    // Option 2 = 0: an input-tax line; option 7, missing, counts as 1: the payable holds the tax.
    {"Option2Is0",
     {{2, "0"}},
     {QStringLiteral("1403|1|8000.00|4"), QStringLiteral("2221|1|1360.00|0"),
      QStringLiteral("2202|-1|9360.00|0")}},
};

void PrintTo(const TaxCase& taxCase, std::ostream* out) {
    *out << taxCase.name;
}

class TheGeneratorRoad : public ::testing::TestWithParam<TaxCase> {};

TEST_P(TheGeneratorRoad, TurnsTheOtherProgramsPurchaseIntoASavedVoucher) {
    Scenario scenario;
    OpenTheBooks(scenario);
    ASSERT_FALSE(HasFailure());
    WriteTheBusinessFile(GetParam().options);
    CQvMainFrm* main = scenario.Frame();

    // 设置 → 会计科目: Alt+A, 2221 应交税费, Alt+S; Alt+X, Alt+X.
    InTheChart(main, [](CAccountDlg* chart) {
        AddAccounts(chart, {{QStringLiteral("2221"), QStringLiteral("应交税费")}});
        CloseAccountDialog(chart);
    });
    ASSERT_EQ(scenario.Count(QStringLiteral("Select Count(*) From SUBT Where KNO='2221'")), 1);

    ConfirmTheDataSource(main);
    EXPECT_EQ(scenario.Messages().Texts(), QStringList{});
    EXPECT_EQ(
        scenario.Text(QStringLiteral("Select RTrim(CsVal) From SysCsTab Where Cs=9130 And CsN=0")),
        QStringLiteral(".\\*.CHD"));
    EXPECT_EQ(Scenario::FileRows(BusinessFile(), QStringLiteral("Select Count(*) From SysCsTab "
                                                                "Where CS=0 And CSN=0")),
              (std::vector<QVariantList>{{1}}));

    // 设置 → 凭证生成器的数据关联: the store's goods to 1403, their input tax to 2221, the
    // supplier to 2202; Esc closes.
    WithModalDialog(
        [&] {
            ChooseMenuItem(main, {kSettings, QStringLiteral("凭证生成器的数据关联")});
        },
        [](QWidget* dialog) {
            Relate(dialog, 0, QStringLiteral("1403"), QStringLiteral("01"));
            Relate(dialog, 4, QStringLiteral("2221"), QString());
            Relate(dialog, 6, QStringLiteral("2202"), QString());
            ShowActive(dialog);
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
    EXPECT_EQ(scenario.Count(QStringLiteral("Select Count(*) From PzMakerKno")), 3)
        << scenario.Messages().Texts().join(u'\n').toStdString();

    ChooseThePurchaseGenerator(main);
    EXPECT_EQ(
        scenario.Text(QStringLiteral("Select RTrim(CsVal) From SysCsTab Where Cs=9131 And CsN=1")),
        QStringLiteral("0"));

    const auto [view, doc] = NewVoucher(scenario);
    ASSERT_TRUE(view && doc);

    // With the cursor on the number the right click finds 凭证生成器... grey; a click into the
    // first line puts the cursor in the grid.
    EXPECT_FALSE(IsContextMenuItemEnabled(view, ledger::ID_GENERATOR));
    ClickCell(*view, *doc, 0, CQvzwpzDoc::kMemoField);
    EXPECT_TRUE(IsContextMenuItemEnabled(view, ledger::ID_GENERATOR));

    // A right click → 凭证生成器...: the chooser lists March's purchase, and still lists it when
    // its biller is chosen in 开单; it is clicked and opened with Alt+S.
    ChooseFromContextMenu(view, ledger::ID_GENERATOR, [](QWidget* modal) {
        auto* chooser = qobject_cast<CGoodsDocListDlg*>(modal);
        ASSERT_NE(chooser, nullptr);
        ASSERT_EQ(chooser->GetList().GetItemCount(), 1);
        ASSERT_TRUE(ChooseInDropDown(
            qobject_cast<QComboBox*>(Control(chooser, CGoodsDocListDlg::kBillerId)),
            QStringLiteral("01_张开票")));
        ASSERT_EQ(chooser->GetList().GetItemCount(), 1);
        EXPECT_EQ(chooser->GetList().GetItemText(0, 0), QStringLiteral("000001"));
        ClickRow(chooser->GetList(), 0);
        PressAlt(chooser, Qt::Key_S);
        QTRY_VERIFY(!chooser->isVisible());
    });
    EXPECT_EQ(scenario.Messages().Texts(), QStringList{});

    // Ctrl+S stores it; the file's purchase now names the voucher. (A window manager gives the
    // activation back to the main window when the chooser closes; the offscreen platform does
    // not.)
    ShowActive(main);
    view->setFocus();
    QTest::keyClick(view, Qt::Key_S, Qt::ControlModifier);
    const QString month = doc->m_header.TT, number = doc->m_header.CER;
    EXPECT_EQ(month, QStringLiteral("03"));
    // The stock line on the quantity account 1403 carries the four tonnes.
    EXPECT_EQ(StoredLines(scenario, month, number), GetParam().lines);
    EXPECT_EQ(
        Scenario::FileRows(BusinessFile(),
                           QStringLiteral("Select TT||'/'||Cer From GdDir Where GNo='000001'")),
        (std::vector<QVariantList>{{month + u'/' + number}}));
}

INSTANTIATE_TEST_SUITE_P(TaxOptions, TheGeneratorRoad, ::testing::ValuesIn(kTaxCases),
                         [](const ::testing::TestParamInfo<TaxCase>& test) {
                             return std::string(test.param.name);
                         });

// 设置 → 凭证生成器的数据关联, the dialog handed to `use`, then closed by Escape.
void WithTheRelations(CQvMainFrm* main,
                      const std::function<void(QWidget*, CGeneratorRelationDlg*)>& use) {
    WithModalDialog(
        [&] {
            ChooseMenuItem(main, {kSettings, QStringLiteral("凭证生成器的数据关联")});
        },
        [&](QWidget* dialog) {
            auto* relations = qobject_cast<CGeneratorRelationDlg*>(dialog);
            ASSERT_NE(relations, nullptr);
            use(dialog, relations);
            ShowActive(dialog);
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
}

// In the open 凭证生成器的数据关联 dialog: a new relation of the category (Ctrl+N in its list),
// whose browse button for the column opens the catalogue that `choose` works in; the relation must
// then show `code` for the column, and is closed without being kept.
void BrowseInANewRelation(CGeneratorRelationDlg* relations, int category, int column,
                          const QString& code, const std::function<void(QWidget*)>& choose) {
    ClickRow(*relations->GetCategoryList(), category);
    CGeneratorItemListCtrl* items = relations->GetRelationList();
    WithModalDialog(
        [&] {
            items->ActiveView()->setFocus();
            QTest::keyClick(items->ActiveView(), Qt::Key_N, Qt::ControlModifier);
        },
        [&](QWidget* item) {
            WithModalDialog(
                [&] { ClickButton(item, CGeneratorRelationItemDlg::CodeBrowseId(column)); },
                choose);
            EXPECT_EQ(LineEdit(item, CGeneratorRelationItemDlg::CodeEditId(column))->text(), code);
            PressAlt(item, Qt::Key_X);
            QTRY_VERIFY(!item->isVisible());
        });
}

// The catalogues of the README's file, each browsed from the relation item where a person picks a
// code: the category clicked, Ctrl+N in its relation list, the code column's 浏览 clicked. The
// catalogue lists the file's row; a double click on it chooses it into the code's field, and the
// item is left with Alt+X.
struct BrowseCase {
    const char* catalogue;
    int category;
    int column;
    int listId;
    QString row;  // the listed row's first two cells, "code|name"
    QString code;
};

TEST(TheGeneratorRoad, TheReadmesFileListsItsCataloguesAndItsDocumentsByOperator) {
    Scenario scenario;
    OpenTheBooks(scenario);
    ASSERT_FALSE(::testing::Test::HasFailure());
    WriteTheBusinessFile({});
    // A cash account, and a second purchase billed by 李保管 and confirmed by 王五, whose number
    // has its three characters.
    AddToTheBusinessFile("MoneyDir", {{{"KNO", "0001"}, {"NA", "现金"}}});
    AddToTheBusinessFile("OPR", {{{"OPNO", "103"}, {"NA", "王五"}}});
    AddToTheBusinessFile("GdDir", {{{"Yw", "0"},
                                    {"GNo", "000002"},
                                    {"PTT", "03"},
                                    {"PT", "20070306"},
                                    {"FNo", "1"},
                                    {"Op0", "02"},
                                    {"Op1", "103"}}});
    AddToTheBusinessFile("P3", {{{"YW", "0"},
                                 {"GNO", "000002"},
                                 {"PTT", "03"},
                                 {"FNO", "1"},
                                 {"CNO", "01"},
                                 {"KNO", "1"},
                                 {"NU", "1"},
                                 {"F", "1"},
                                 {"MY", "2000"},
                                 {"RN", "1"}}});
    CQvMainFrm* main = scenario.Frame();
    ConfirmTheDataSource(main);
    EXPECT_EQ(scenario.Messages().Texts(), QStringList{});

    const BrowseCase browsing[] = {
        {"warehouses", 0, 0, CWarehouseListDlg::kListId, QStringLiteral("01|材料库"),
         QStringLiteral("01")},
        {"goods", 0, 1, CGoodsListDlg::kListId, QStringLiteral("1|钢材"), QStringLiteral("1")},
        {"suppliers", 6, 0, CCustomerListDlg::kListId, QStringLiteral("1|钢铁公司"),
         QStringLiteral("1")},
        {"cash accounts", 8, 0, CCashAccountListDlg::kListId, QStringLiteral("0001|现金"),
         QStringLiteral("0001")},
    };
    WithTheRelations(main, [&](QWidget*, CGeneratorRelationDlg* relations) {
        for (const BrowseCase& c : browsing) {
            SCOPED_TRACE(c.catalogue);
            BrowseInANewRelation(relations, c.category, c.column, c.code, [&](QWidget* catalogue) {
                auto* list = dynamic_cast<ui::ListControl*>(Control(catalogue, c.listId));
                ASSERT_NE(list, nullptr);
                ASSERT_EQ(list->GetItemCount(), 1);
                EXPECT_EQ(list->GetItemText(0, 0) + u'|' + list->GetItemText(0, 1), c.row);
                DoubleClickRow(*list, 0);
                QTRY_VERIFY(!catalogue->isVisible());
            });
        }
    });
    EXPECT_EQ(scenario.Messages().Texts(), QStringList{});

    // The documents by their biller (开单) and storekeeper (仓管), each chosen in its opened
    // drop-down list: an operator number of two characters filters as one of three.
    ChooseThePurchaseGenerator(main);
    const auto [view, doc] = NewVoucher(scenario);
    ASSERT_TRUE(view && doc);
    ClickCell(*view, *doc, 0, CQvzwpzDoc::kMemoField);
    const struct {
        const char* biller;
        const char* storekeeper;
        QStringList documents;
    } filters[] = {
        {"", "", {"000001", "000002"}},         {"01_张开票", "", {"000001"}},
        {"02_李保管", "", {"000002"}},          {"", "02_李保管", {"000001"}},
        {"", "103_王五", {"000002"}},           {"01_张开票", "103_王五", {}},
        {"01_张开票", "02_李保管", {"000001"}},
    };
    ChooseFromContextMenu(view, ledger::ID_GENERATOR, [&](QWidget* modal) {
        auto* chooser = qobject_cast<CGoodsDocListDlg*>(modal);
        ASSERT_NE(chooser, nullptr);
        const auto listed = [chooser] {
            QStringList documents;
            for (int r = 0; r < chooser->GetList().GetItemCount(); ++r)
                documents << chooser->GetList().GetItemText(r, 0);
            return documents;
        };
        for (const auto& f : filters) {
            SCOPED_TRACE(std::string(f.biller) + " / " + f.storekeeper);
            ASSERT_TRUE(ChooseInDropDown(
                qobject_cast<QComboBox*>(Control(chooser, CGoodsDocListDlg::kBillerId)),
                QString::fromUtf8(f.biller)));
            ASSERT_TRUE(ChooseInDropDown(
                qobject_cast<QComboBox*>(Control(chooser, CGoodsDocListDlg::kStorekeeperId)),
                QString::fromUtf8(f.storekeeper)));
            EXPECT_EQ(listed(), f.documents);
        }
        PressAlt(chooser, Qt::Key_X);
        QTRY_VERIFY(!chooser->isVisible());
    });
    EXPECT_EQ(scenario.Messages().Texts(), QStringList{});
}

// How a person ends a code typed into a chooser's list: a key (the OK button's letter with Alt,
// Enter) sent to the widget that has the keyboard, or a click in the middle of the OK button.
struct Ending {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int button = 0;  // the id of the button clicked instead of the key
};

void End(QWidget* chooser, const Ending& ending) {
    if (ending.button)
        ClickButton(chooser, ending.button);
    else
        PressKeyAtFocus(ending.key, ending.modifiers);
}

// How a person comes to an OK that a chooser refuses: what is done in its list, which has the
// keyboard, and what the chooser then says.
struct Refusal {
    std::function<void(ui::ListControl&)> make;
    QString said;
};

// A code that begins no row, typed into the list.
Refusal TypedCode(const QString& code) {
    return {[code](ui::ListControl&) { PressKeysAtFocus(code); },
            QStringLiteral("没有查找到含 “%1”的项！").arg(code)};
}

// Every row selected with Ctrl+A where the chooser takes one of them.
Refusal SeveralRows(const QString& what) {
    return {[](ui::ListControl& list) {
                PressKeyAtFocus(Qt::Key_A, Qt::ControlModifier);
                EXPECT_GT(list.GetSelectedCount(), 1);
            },
            QStringLiteral("只能选择一个%1！").arg(what)};
}

// The selected rows taken out of the selection, each with Ctrl and a click.
Refusal NoRow(const QString& what) {
    return {[](ui::ListControl& list) {
                const QList<int> selected = list.GetSelectedRows();
                for (int row : selected) ClickRow(list, row, Qt::ControlModifier);
                EXPECT_EQ(list.GetSelectedCount(), 0);
            },
            QStringLiteral("未选择%1！").arg(what)};
}

// The refusal made in the chooser's list and ended: the chooser says why and stays open with the
// keyboard back in its list. The code typed next at once, ended the same way, is chosen by itself
// instead of being glued to what went before: the chooser closes.
void RefuseThenChoose(Scenario& scenario, QWidget* chooser, const Ending& ending,
                      const Refusal& refusal, const QString& chosen) {
    auto* list = chooser->findChild<CQvListCtrl*>();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(WaitUntilActive(chooser));
    QWidget* view = list->ActiveView();
    QTRY_COMPARE(QApplication::focusWidget(), view);
    refusal.make(*list);
    End(chooser, ending);
    QTRY_COMPARE(scenario.Messages().Texts(), QStringList{refusal.said});
    EXPECT_TRUE(chooser->isVisible());
    QTRY_COMPARE(QApplication::focusWidget(), view);
    PressKeysAtFocus(chosen);
    End(chooser, ending);
    QTRY_VERIFY(!chooser->isVisible());
}

// 会计账簿与相关账簿余额对照表 opened from the module bar asks which relation category to compare:
// 打开 or Enter that finds no category chosen in its list says why, keeps the query open and the
// keyboard in the list; Escape then leaves it and no window opens.
void RefuseInTheComparisonQuery(Scenario& scenario, const Ending& ending, const Refusal& refusal) {
    scenario.Messages().Clear();
    WithModalDialog(
        [&] { scenario.OpenFromModuleBar(kLedgerModule, CPzMakerMyDoc::kTemplateNo, 0, false); },
        [&](QWidget* modal) {
            auto* query = qobject_cast<CGeneratorCompareDlg*>(modal);
            ASSERT_NE(query, nullptr);
            ASSERT_TRUE(WaitUntilActive(query));
            ui::ListControl& list = *query->GetList();
            ASSERT_GT(list.GetItemCount(), 1);
            ClickRow(list, 1);
            QWidget* view = list.ActiveView();
            ASSERT_EQ(QApplication::focusWidget(), view);
            refusal.make(list);
            End(query, ending);
            ASSERT_TRUE(query->isVisible());
            QTRY_COMPARE(scenario.Messages().Texts(), QStringList{refusal.said});
            QTRY_COMPARE(QApplication::focusWidget(), view);
            PressKeyAtFocus(Qt::Key_Escape);
            QTRY_VERIFY(!query->isVisible());
        });
    EXPECT_TRUE(scenario.Frame()->GetChildFrames().empty());
}

// The catalogues of the file, each browsed from the relation item where a person picks a code:
// a code no row begins, several rows where one is taken, or none, are refused where it is seen,
// and the code typed next at once is the one taken into the item. The comparison's query says
// what it refuses too.
TEST(TheGeneratorRoad, ACatalogueOrTheComparisonSaysWhatItRefuses) {
    Scenario scenario;
    OpenTheBooks(scenario);
    ASSERT_FALSE(::testing::Test::HasFailure());
    WriteTheBusinessFile({});
    AddToTheBusinessFile("GdLib", {{{"KNO", "02"}, {"NA", "成品库"}}});
    AddToTheBusinessFile("CH",
                         {{{"CLAS", "1"}, {"KNO", "1601"}, {"NA", "铁板"}, {"ISGOODS", "1"}},
                          {{"CLAS", "1"}, {"KNO", "1602"}, {"NA", "铜板"}, {"ISGOODS", "1"}}});
    AddToTheBusinessFile(
        "Frd", {{{"CLAS", "1"}, {"YW", "0"}, {"KNO", "1601"}, {"NA", "铁厂"}, {"ISGOODS", "1"}},
                {{"CLAS", "1"}, {"YW", "0"}, {"KNO", "1602"}, {"NA", "铜厂"}, {"ISGOODS", "1"}}});
    AddToTheBusinessFile("MoneyDir",
                         {{{"KNO", "1601"}, {"NA", "现金"}}, {{"KNO", "1602"}, {"NA", "银行"}}});
    CQvMainFrm* main = scenario.Frame();
    ConfirmTheDataSource(main);

    const Ending enter{"Enter", Qt::Key_Return, Qt::NoModifier};
    const Ending altO{"Alt+O", Qt::Key_O, Qt::AltModifier};
    const Ending altS{"Alt+S", Qt::Key_S, Qt::AltModifier};
    const Ending click{"a click on OK", Qt::Key_unknown, Qt::NoModifier, platform::app::IDOK};
    const Refusal unknown = TypedCode(QStringLiteral("1699"));
    const struct {
        const char* catalogue;
        int category;
        int column;
        Ending ending;
        Refusal refusal;
        const char* chosen;
    } cases[] = {
        // The warehouses' list has no button: Enter is its OK.
        {"warehouses", 0, 0, enter, TypedCode(QStringLiteral("09")), "02"},
        {"warehouses", 0, 0, enter, SeveralRows(QStringLiteral("仓库")), "02"},
        {"goods", 0, 1, altO, unknown, "1602"},
        {"goods", 0, 1, enter, unknown, "1602"},
        {"goods", 0, 1, click, unknown, "1602"},
        {"goods", 0, 1, altO, SeveralRows(QStringLiteral("存货")), "1602"},
        {"suppliers", 6, 0, altO, unknown, "1602"},
        {"suppliers", 6, 0, enter, unknown, "1602"},
        // The customer catalogue names what it lacks as its rows are called: a customer.
        {"suppliers", 6, 0, altO, NoRow(QStringLiteral("客户")), "1602"},
        {"suppliers", 6, 0, enter, SeveralRows(QStringLiteral("客户")), "1602"},
        {"cash accounts", 8, 0, altS, unknown, "1602"},
        {"cash accounts", 8, 0, enter, unknown, "1602"},
        {"cash accounts", 8, 0, click, unknown, "1602"},
        // The cash accounts take the first of several rows: only none is refused.
        {"cash accounts", 8, 0, altS, NoRow(QStringLiteral("帐户")), "1602"},
    };
    WithTheRelations(main, [&](QWidget* dialog, CGeneratorRelationDlg* relations) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.catalogue) + " " + c.ending.name + " " +
                         c.refusal.said.toStdString());
            scenario.Messages().Clear();
            ShowActive(dialog);
            BrowseInANewRelation(relations, c.category, c.column, QString::fromLatin1(c.chosen),
                                 [&](QWidget* catalogue) {
                                     RefuseThenChoose(scenario, catalogue, c.ending, c.refusal,
                                                      QString::fromLatin1(c.chosen));
                                 });
        }
    });
    {
        SCOPED_TRACE("the comparison");
        RefuseInTheComparisonQuery(scenario, enter, TypedCode(QStringLiteral("99")));
        RefuseInTheComparisonQuery(scenario, click, NoRow(QStringLiteral("数据关联类别")));
    }
}

// The goods and customer catalogues, browsed from the relation item as above, left without the
// row their editing buttons work on (none selected, or several where one is needed): 修改, 删除
// and 进下级 (进子目 for customers) stay lit and, clicked, pressed by Space once they have the
// focus or by their Alt letter, open nothing, change nothing and say what is missing as 打开
// does, the keyboard back in the list. A group then clicked is the one 进下级 goes into.
TEST(TheGeneratorRoad, ACataloguesEditingButtonsSayWhatTheyLack) {
    Scenario scenario;
    OpenTheBooks(scenario);
    ASSERT_FALSE(::testing::Test::HasFailure());
    // The accountant may also edit the goods (0702) and the customers (0801): logged in again,
    // he has the catalogues' editing buttons lit.
    for (const char* right : {"0702", "0801"})
        scenario.Db().Execute(QStringLiteral("Insert Into pwr(opno,pwr) Values('%1','%2')")
                                  .arg(Of(kAccountant.number), QLatin1String(right)));
    ASSERT_TRUE(LogInByMenu(scenario, Of(kAccountant.number)));
    WriteTheBusinessFile({});
    AddToTheBusinessFile("CH",
                         {{{"CLAS", "1"}, {"KNO", "1601"}, {"NA", "铁板"}, {"ISGOODS", "1"}},
                          {{"CLAS", "1"}, {"KNO", "17"}, {"NA", "有色金属"}, {"ISGOODS", "0"}},
                          {{"CLAS", "2"}, {"KNO", "17-1"}, {"NA", "铜"}, {"ISGOODS", "1"}}});
    AddToTheBusinessFile(
        "Frd", {{{"CLAS", "1"}, {"YW", "0"}, {"KNO", "1601"}, {"NA", "铁厂"}, {"ISGOODS", "1"}},
                {{"CLAS", "1"}, {"YW", "0"}, {"KNO", "17"}, {"NA", "华南"}, {"ISGOODS", "0"}},
                {{"CLAS", "2"}, {"YW", "0"}, {"KNO", "17-1"}, {"NA", "铜厂"}, {"ISGOODS", "1"}}});
    CQvMainFrm* main = scenario.Frame();
    ConfirmTheDataSource(main);
    const auto rows = [] {
        return Scenario::FileRows(BusinessFile(), QStringLiteral("Select (Select Count(*) From CH) "
                                                                 "|| '/' || (Select Count(*) "
                                                                 "From Frd)"));
    };
    const auto before = rows();

    const struct {
        const char* name;
        int category;
        int column;
        const char* what;  // what a row is called when it is lacking
    } catalogues[] = {{"goods", 0, 1, "存货"}, {"suppliers", 6, 0, "客户"}};
    const struct {
        const char* name;
        int id;
        Qt::Key letter;
        bool oneRow;
    } buttons[] = {
        {"修改", CGoodsListDlg::kModifyId, Qt::Key_M, true},
        {"删除", CGoodsListDlg::kDeleteId, Qt::Key_D, false},
        {"进下级", CGoodsListDlg::kDownId, Qt::Key_I, true},
    };
    static_assert(CGoodsListDlg::kModifyId == CCustomerListDlg::kModifyId &&
                  CGoodsListDlg::kDeleteId == CCustomerListDlg::kDeleteId &&
                  CGoodsListDlg::kDownId == CCustomerListDlg::kDownId);
    WithTheRelations(main, [&](QWidget* dialog, CGeneratorRelationDlg* relations) {
        for (const auto& c : catalogues) {
            const QString what = QString::fromUtf8(c.what);
            const struct {
                Refusal refusal;
                bool onlyTheOneRowButtons;  // several rows are what 删除 works on
            } leavings[] = {{NoRow(what), false}, {SeveralRows(what), true}};
            for (const auto& leaving : leavings) {
                SCOPED_TRACE(std::string(c.name) + " " + leaving.refusal.said.toStdString());
                ShowActive(dialog);
                BrowseInANewRelation(relations, c.category, c.column, {}, [&](QWidget* window) {
                    auto* catalogue = dynamic_cast<CCatalogDlg*>(window);
                    ASSERT_NE(catalogue, nullptr);
                    ASSERT_TRUE(WaitUntilActive(catalogue));
                    CCatalogListCtrl& list = catalogue->GetList();
                    QWidget* view = list.ActiveView();
                    QTRY_COMPARE(QApplication::focusWidget(), view);
                    leaving.refusal.make(list);
                    const int selected = list.GetSelectedCount();
                    for (const auto& button : buttons) {
                        if (leaving.onlyTheOneRowButtons && !button.oneRow) continue;
                        auto* pushed = qobject_cast<QPushButton*>(Control(catalogue, button.id));
                        ASSERT_NE(pushed, nullptr);
                        EXPECT_TRUE(pushed->isEnabled()) << button.name;
                        const std::pair<const char*, std::function<void()>> presses[] = {
                            {"click", [&] { ClickButton(catalogue, button.id); }},
                            {"Space",
                             [&] {
                                 pushed->setFocus(Qt::TabFocusReason);
                                 PressKeyAtFocus(Qt::Key_Space);
                             }},
                            {"Alt", [&] { PressAlt(catalogue, button.letter); }}};
                        for (const auto& [how, press] : presses) {
                            SCOPED_TRACE(std::string(button.name) + " by " + how);
                            scenario.Messages().Clear();
                            EXPECT_EQ(WithModalDialogs(press, {}), 0);
                            QTRY_COMPARE(scenario.Messages().Texts(),
                                         QStringList{leaving.refusal.said});
                            QTRY_COMPARE(QApplication::focusWidget(), view);
                            EXPECT_EQ(catalogue->GetCurrentCode(), QString());
                            EXPECT_EQ(list.GetSelectedCount(), selected);
                        }
                    }
                    // The group clicked: 进下级 shows its members; Alt+X goes back (后退), then
                    // closes.
                    ClickRow(list, RowOf(list, QStringLiteral("17")));
                    PressAlt(catalogue, Qt::Key_I);
                    QTRY_COMPARE(catalogue->GetCurrentCode(), QStringLiteral("17"));
                    PressAlt(catalogue, Qt::Key_X);
                    QTRY_COMPARE(catalogue->GetCurrentCode(), QString());
                    PressAlt(catalogue, Qt::Key_X);
                    QTRY_VERIFY(!catalogue->isVisible());
                });
            }
        }
    });
    EXPECT_EQ(rows(), before);
}

// The voucher's choosers of the documents it is made from, 购货单 for 存货购进 and 应收账款结算单
// for 收存货货款, reached by 凭证生成器... in a new voucher's context menu: a number no document
// begins is refused where it is seen, and the number typed next at once is the document chosen.
TEST(TheGeneratorRoad, ADocumentChooserSaysARefusedNumberAndTakesTheOneTypedNext) {
    Scenario scenario;
    OpenTheBooks(scenario);
    ASSERT_FALSE(::testing::Test::HasFailure());
    WriteTheBusinessFile({});
    AddToTheBusinessFile("GdDir", {{{"Yw", "0"},
                                    {"GNo", "000002"},
                                    {"PTT", "03"},
                                    {"PT", "20070306"},
                                    {"FNo", "1"},
                                    {"Op0", "01"},
                                    {"Op1", "02"}}});
    AddToTheBusinessFile(
        "Frd", {{{"CLAS", "1"}, {"YW", "1"}, {"KNO", "1"}, {"NA", "百货商店"}, {"ISGOODS", "1"}}});
    AddToTheBusinessFile("MoneyDir", {{{"KNO", "0001"}, {"NA", "现金"}}});
    for (const char* number : {"000201", "000202"}) {
        AddToTheBusinessFile("MoneySheetDir", {{{"Yw", "1"},
                                                {"JTT", "03"},
                                                {"JT", "20070310"},
                                                {"JNo", number},
                                                {"FNo", "1"},
                                                {"Op2", "01"}}});
        AddToTheBusinessFile("MoneySheet", {{{"Yw", "1"},
                                             {"JTT", "03"},
                                             {"JNo", number},
                                             {"FNo", "1"},
                                             {"KNo", "0001"},
                                             {"F", "1"},
                                             {"My", "100"}}});
    }
    CQvMainFrm* main = scenario.Frame();
    ConfirmTheDataSource(main);

    const Ending endings[] = {
        {"Alt+S", Qt::Key_S, Qt::AltModifier},
        {"Enter", Qt::Key_Return, Qt::NoModifier},
        {"a click on OK", Qt::Key_unknown, Qt::NoModifier, platform::app::IDOK}};
    const struct {
        const char* generator;
        int row;
        const char* refused;
        const char* chosen;
    } choosers[] = {
        {"存货购进", 0, "000099", "000002"},
        {"收存货货款", 8, "000299", "000202"},
    };
    for (const auto& c : choosers) {
        SCOPED_TRACE(c.generator);
        WithModalDialog(
            [&] {
                ChooseMenuItem(main, {kSettings, QStringLiteral("选择当前在使用凭证生成器")});
            },
            [&](QWidget* dialog) {
                auto* select = qobject_cast<CGeneratorSelectDlg*>(dialog);
                ASSERT_NE(select, nullptr);
                ASSERT_EQ(select->GetList()->GetItemText(c.row, 0), QString::fromUtf8(c.generator));
                ClickRow(*select->GetList(), c.row);
                PressAlt(dialog, Qt::Key_S);
                QTRY_VERIFY(!dialog->isVisible());
            });
        // One voucher is made by the generator once: each ending has a new voucher of its own.
        for (const Ending& ending : endings) {
            SCOPED_TRACE(ending.name);
            CQvzwpzDoc* doc = NewVoucherWindow(scenario);
            ASSERT_NE(doc, nullptr);
            CQvzwpzView* view = ViewOf(scenario, doc);
            ASSERT_NE(view, nullptr);
            ClickCell(*view, *doc, 0, CQvzwpzDoc::kMemoField);
            scenario.Messages().Clear();
            ChooseFromContextMenu(view, ledger::ID_GENERATOR, [&](QWidget* chooser) {
                RefuseThenChoose(scenario, chooser, ending,
                                 TypedCode(QString::fromLatin1(c.refused)),
                                 QString::fromLatin1(c.chosen));
                const auto* goods = qobject_cast<CGoodsDocListDlg*>(chooser);
                const auto* settlements = qobject_cast<CSettlementListDlg*>(chooser);
                ASSERT_TRUE(goods || settlements);
                EXPECT_EQ(goods ? goods->GetResult() : settlements->GetResult(),
                          QString::fromLatin1(c.chosen));
            });
            // The chosen document goes on to the voucher, which stays empty (no code of the file
            // is related to an account); the window is closed again.
            ShowActive(main);
            ASSERT_TRUE(
                ChooseMenuItem(main, {QStringLiteral("文件(&F)"), QStringLiteral("关闭(&C)")}));
            QTRY_VERIFY(main->GetChildFrames().empty());
        }
    }
}

// A file made from a README that gave goods and customers fewer columns than the program reads:
// the message names each table with the columns it lacks, once when the file is chosen (and the
// choice is refused), once when the relations open it, however many categories are clicked then,
// and once when a voucher is to be made from it; no list is tried on it, and nothing is said that
// the file's description or path were wrong, for they were right.
TEST(TheGeneratorRoad, AFileLackingColumnsIsToldWhatItLacksOnce) {
    Scenario scenario;
    OpenTheBooks(scenario);
    ASSERT_FALSE(::testing::Test::HasFailure());
    readme_file::TableMap tables = readme_file::Tables();
    tables[QStringLiteral("CH")] = {{QStringLiteral("KNO"), QStringLiteral("CHAR(14)")},
                                    {QStringLiteral("NA"), QStringLiteral("CHAR(50)")}};
    tables[QStringLiteral("Frd")] = {{QStringLiteral("YW"), QStringLiteral("CHAR(1)")},
                                     {QStringLiteral("KNO"), QStringLiteral("CHAR(14)")},
                                     {QStringLiteral("NA"), QStringLiteral("CHAR(50)")}};
    QFile::remove(BusinessFile());
    readme_file::CreateTables(*platform::db::Database::Create(BusinessFile()), tables);
    const QString notes = QStringLiteral("NT0、NT1、NT2、NT3、NT4、NT5、NT6、NT7、NT8、NT9");
    const QString lacking =
        QStringLiteral(
            "关联数据文件“%1”中数据表CH缺少字段：CLAS、BEN、TAXRATE、ISGOODS、%2\n"
            "数据表Frd缺少字段：CLAS、ISGOODS、FNO、%2")
            .arg(BusinessFile(), notes);
    CQvMainFrm* main = scenario.Frame();

    WithModalDialog(
        [&] {
            ChooseMenuItem(main, {kSettings, QStringLiteral("凭证生成器的数据源文件")});
        },
        [](QWidget* dialog) {
            PressAlt(dialog, Qt::Key_S);
            EXPECT_TRUE(dialog->isVisible());
            PressAlt(dialog, Qt::Key_X);
            QTRY_VERIFY(!dialog->isVisible());
        });
    EXPECT_EQ(scenario.Messages().Texts(), QStringList{lacking});
    EXPECT_EQ(scenario.Count(QStringLiteral("Select Count(*) From SysCsTab Where Cs=9130")), 0);

    scenario.Messages().Clear();
    WithModalDialog(
        [&] {
            ChooseMenuItem(main, {kSettings, QStringLiteral("凭证生成器的数据关联")});
        },
        [](QWidget* dialog) {
            auto* relations = qobject_cast<CGeneratorRelationDlg*>(dialog);
            ASSERT_NE(relations, nullptr);
            for (int category : {0, 1, 6, 7}) {
                ClickRow(*relations->GetCategoryList(), category);
                EXPECT_FALSE(relations->GetRelationList()->isEnabled());
            }
            ShowActive(dialog);
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
    EXPECT_EQ(scenario.Messages().Texts(), QStringList{lacking});

    // 凭证生成器... in a new voucher: the file found beside the year file, named with what it
    // lacks, and no chooser opens.
    ChooseThePurchaseGenerator(main);
    scenario.Messages().Clear();
    CQvzwpzDoc* doc = NewVoucherWindow(scenario);
    ASSERT_NE(doc, nullptr);
    CQvzwpzView* view = ViewOf(scenario, doc);
    ASSERT_NE(view, nullptr);
    ClickCell(*view, *doc, 0, CQvzwpzDoc::kMemoField);
    ChooseFromContextMenu(view, ledger::ID_GENERATOR);
    EXPECT_EQ(scenario.Messages().Texts(), QStringList{lacking});
}

}  // namespace generator_road
