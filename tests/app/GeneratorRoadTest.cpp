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
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "business/choosers/GoodsDocListDlg.h"
#include "business/relationdlg/GeneratorRelationDlg.h"
#include "business/relationdlg/GeneratorRelationItemDlg.h"
#include "business/sourcedlg/GeneratorSelectDlg.h"
#include "business/sourcedlg/GeneratorSourceDlg.h"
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
#include "tests/forms/support/FormCells.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/ListDriving.h"
#include "tests/support/MenuDriving.h"
#include "tests/support/Waiting.h"
#include "ui/dialogs/CMaskedEdit.h"
#include "ui/lists/ListControl.h"

using namespace scenario;

namespace generator_road {

const QString kSettings = QStringLiteral("设置(&S)");

// A table of the README: its columns in order, each with its type ("CHAR(14)", "LONG", "DOUBLE").
using Columns = std::vector<std::pair<QString, QString>>;

// The tables of the business data file as the README's table gives them: the lines of that table
// between "**The file.**" and the road, each "| `name` | `column` TYPE, ... | holds |"; a line
// naming several tables and no columns is not one to make.
std::map<QString, Columns> TablesOfTheReadme() {
    QFile readme(QStringLiteral(KAVO_SOURCE_DIR "/README.md"));
    EXPECT_TRUE(readme.open(QIODevice::ReadOnly | QIODevice::Text)) << "no README.md";
    const QString text = QString::fromUtf8(readme.readAll());
    const qsizetype from = text.indexOf(QStringLiteral("**The file.**"));
    const qsizetype to = text.indexOf(QStringLiteral("**The road**"), from);
    EXPECT_TRUE(from >= 0 && to > from) << "the README describes no business data file";
    static const QRegularExpression column(QStringLiteral("`(\\w+)` (CHAR\\(\\d+\\)|LONG|DOUBLE)"));
    std::map<QString, Columns> tables;
    for (const QString& line : text.mid(from, to - from).split(u'\n')) {
        const QStringList cells = line.split(u'|');
        if (cells.size() < 5 || !cells[1].trimmed().startsWith(u'`')) continue;
        Columns columns;
        for (auto found = column.globalMatch(cells[2]); found.hasNext();) {
            const QRegularExpressionMatch match = found.next();
            columns.emplace_back(match.captured(1), match.captured(2));
        }
        if (!columns.empty()) tables[cells[1].trimmed().remove(u'`')] = columns;
    }
    return tables;
}

// One row as the other program writes it: the values given by column, every other column of the
// README's table empty (a text) or 0 (a number). A table or column the README does not give
// fails the test.
using Values = std::vector<std::pair<const char*, QString>>;

void Insert(platform::db::Database& file, const std::map<QString, Columns>& tables,
            const QString& table, const Values& values) {
    const auto found = tables.find(table);
    ASSERT_NE(found, tables.end()) << "the README gives no table " << table.toStdString();
    for (const auto& [name, value] : values) {
        bool given = false;
        for (const auto& [column, type] : found->second) given = given || column == name;
        EXPECT_TRUE(given) << "the README gives " << table.toStdString() << " no column " << name;
    }
    QStringList names, texts;
    for (const auto& [column, type] : found->second) {
        QString value;
        for (const auto& [name, given] : values)
            if (column == QLatin1String(name)) value = given;
        const bool text = type.startsWith(QStringLiteral("CHAR"));
        names << column;
        texts << (text ? u'\'' + platform::db::QuoteText(value) + u'\''
                       : (value.isEmpty() ? QStringLiteral("0") : value));
    }
    file.Execute(QStringLiteral("INSERT INTO %1(%2) VALUES(%3)")
                     .arg(table, names.join(u','), texts.join(u',')));
}

QString BusinessFile() {
    return Scenario::SetFolder() + QStringLiteral("/2007.CHD");
}

// The accounting options (1, n) of the business file: n and its value.
using Options = std::vector<std::pair<int, const char*>>;

// The tables of the README, and what the business program leaves in them: the first days of the
// months, the accounting options, a warehouse, a goods item, a supplier, an operator and one
// purchase of four tonnes of steel in March, with its tax, not yet booked.
void WriteTheBusinessFile(const Options& options) {
    const std::map<QString, Columns> tables = TablesOfTheReadme();
    QFile::remove(BusinessFile());
    auto file = platform::db::Database::Create(BusinessFile());
    for (const auto& [table, columns] : tables) {
        QStringList definitions;
        for (const auto& [column, type] : columns) definitions << column + u' ' + type;
        file->Execute(QStringLiteral("CREATE TABLE %1(%2)").arg(table, definitions.join(u',')));
    }
    for (int month = 1; month <= 12; ++month)
        Insert(*file, tables, QStringLiteral("SysCsTab"),
               {{"CS", QStringLiteral("4")},
                {"CSN", QString::number(month)},
                {"CSVAL", QStringLiteral("2007%101").arg(month, 2, 10, QChar(u'0'))}});
    for (const auto& [option, value] : options)
        Insert(*file, tables, QStringLiteral("SysCsTab"),
               {{"CS", QStringLiteral("1")},
                {"CSN", QString::number(option)},
                {"CSVAL", QString::fromLatin1(value)}});
    Insert(*file, tables, QStringLiteral("GdLib"), {{"KNO", "01"}, {"NA", "材料库"}});
    Insert(*file, tables, QStringLiteral("CH"), {{"KNO", "1"}, {"NA", "钢材"}});
    Insert(*file, tables, QStringLiteral("Frd"), {{"YW", "0"}, {"KNO", "1"}, {"NA", "钢铁公司"}});
    Insert(*file, tables, QStringLiteral("OPR"), {{"OPNO", "101"}, {"NA", "张三"}});
    Insert(*file, tables, QStringLiteral("GdDir"),
           {{"Yw", "0"},
            {"GNo", "000001"},
            {"PTT", "03"},
            {"PT", "20070305"},
            {"FNo", "1"},
            {"Op0", "101"}});
    Insert(*file, tables, QStringLiteral("P3"),
           {{"YW", "0"},
            {"GNO", "000001"},
            {"PTT", "03"},
            {"PT", "20070305"},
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
    ASSERT_TRUE(scenario.Start());
    SetUpTheBooks(scenario);
    ASSERT_FALSE(::testing::Test::HasFailure());
    Scenario::SetToday(QDate(2007, 3, 20));
    WriteTheBusinessFile(GetParam().options);
    CQvMainFrm* main = scenario.Frame();
    // Operator 102 holds every right of the books, the generator's among them.
    ASSERT_TRUE(LogInByMenu(scenario, Of(kAccountant.number)));
    ASSERT_NE(ClickFormRow(scenario, kLedgerModule, QStringLiteral("记账凭证")), nullptr);
    scenario.Messages().Clear();

    // 设置 → 会计科目: Alt+A, 2221 应交税费, Alt+S; Alt+X, Alt+X.
    InTheChart(main, [](CAccountDlg* chart) {
        AddAccounts(chart, {{QStringLiteral("2221"), QStringLiteral("应交税费")}});
        CloseAccountDialog(chart);
    });
    ASSERT_EQ(scenario.Count(QStringLiteral("Select Count(*) From SUBT Where KNO='2221'")), 1);

    // 设置 → 凭证生成器的数据源文件 proposes the mask that finds 2007.CHD beside the year file;
    // Alt+S confirms it and writes where the ledger lies into the business file.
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

    // 设置 → 选择当前在使用凭证生成器: 存货购进, Alt+S.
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
    EXPECT_EQ(
        scenario.Text(QStringLiteral("Select RTrim(CsVal) From SysCsTab Where Cs=9131 And CsN=1")),
        QStringLiteral("0"));

    // 记账凭证 and Ctrl+N: a new voucher; its number by the category letter and F2.
    ui::ListControl* forms = ClickFormRow(scenario, kLedgerModule, QStringLiteral("记账凭证"));
    ASSERT_NE(forms, nullptr);
    QTest::keyClick(forms->ActiveView(), Qt::Key_N, Qt::ControlModifier);
    platform::app::ChildFrame* frame = main->GetActiveChildFrame();
    ASSERT_NE(frame, nullptr);
    auto* view = dynamic_cast<CQvzwpzView*>(frame->GetActiveView());
    ASSERT_NE(view, nullptr);
    auto* doc = dynamic_cast<CQvzwpzDoc*>(frame->GetActiveDocument());
    ASSERT_NE(doc, nullptr);
    TypeNote(*view, *doc, QStringLiteral("凭证号"), QStringLiteral("Z"));
    int row = 0, position = 0;
    bool foot = false;
    ASSERT_TRUE(doc->FindNote(QStringLiteral("凭证号"), row, position, foot));
    ASSERT_TRUE(ClickFormCell(*view, row, position,
                              foot ? QStringLiteral("FOOT") : QStringLiteral("HEAD")));
    QTest::keyClick(view, Qt::Key_F2);
    ASSERT_NE(doc->m_header.CER, QStringLiteral("Z"));

    // With the cursor on the number the right click finds 凭证生成器... grey; a click into the
    // first line puts the cursor in the grid.
    EXPECT_FALSE(IsContextMenuItemEnabled(view, ledger::ID_GENERATOR));
    ClickCell(*view, *doc, 0, CQvzwpzDoc::kMemoField);
    EXPECT_TRUE(IsContextMenuItemEnabled(view, ledger::ID_GENERATOR));

    // A right click → 凭证生成器...: the chooser lists March's purchase; it is clicked and opened
    // with Alt+S.
    ChooseFromContextMenu(view, ledger::ID_GENERATOR, [](QWidget* modal) {
        auto* chooser = qobject_cast<CGoodsDocListDlg*>(modal);
        ASSERT_NE(chooser, nullptr);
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

}  // namespace generator_road
