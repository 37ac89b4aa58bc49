// Dialogs 943 (the relations of a data set's categories) and 945 (one relation row), driven by
// control id: the lists they show, the checks of a row, delete with its question and log row,
// the browse buttons and the completeness command.

#include <QComboBox>
#include <QMenu>

#include "business/module/BusinessModule.h"
#include "business/relationdlg/GeneratorRelationDlg.h"
#include "business/relationdlg/GeneratorRelationItemDlg.h"
#include "tests/business/support/BusinessDataFile.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/ListDriving.h"
#include "tests/support/Screenshots.h"
#include "ui/dialogs/CMaskedEdit.h"
#include "ui/frames/CommandIds.h"

using namespace platform::app;

namespace {

// Drives the two relation dialogs against a fresh ledger and business data file in each test.
// Relations are put in through a loaded CVoucherGenerator before a dialog opens. Controls are then
// worked by id, and the outcome is read from the lists, the recorded messages, the PzMakerKno
// table and the log. Item dialogs are opened through Item and owned by the fixture, so a test can
// go on examining one after it has closed. The catalogue browser is static state of the item
// dialog, which is why it is cleared after every test.
class GeneratorRelationDialogs : public BusinessFixture {
protected:
    void SetUp() override {
        BusinessFixture::SetUp();
        // 6001 has two sub-accounts, so the set holds both an account that a relation must refuse
        // and the detail accounts 6001-1 and 6001-2 that it accepts.
        for (const char* code : {"1243", "1405", "6001", "6001-1", "6001-2"})
            Db().Execute(QStringLiteral("Insert Into Subt(KNO,NA,CLAS,OP,FZ,FZN,DL,DLF,DLW) "
                                        "Values('%1','名','1','0','0','','0',0,0)")
                             .arg(QLatin1String(code)));
    }
    void TearDown() override {
        // The browser outlives a test, and one test installs a lambda that refers to its own local
        // list; left in place, a later click would write through a dead reference.
        CGeneratorRelationItemDlg::SetCatalogBrowser({});
        BusinessFixture::TearDown();
    }
    int LogRows(int code) {
        return QuerySingleLong(
            *app.GetLogDatabase(),
            QStringLiteral("Select Count(*) From QvLog Where nTaskID=%1").arg(code));
    }
    // One string per row, cells joined by a bar. Empty cells keep their place, so a row with
    // account 1405, warehouse 02 and no goods reads "1405|02|".
    QStringList ListTexts(ui::ListControl& list) {
        QStringList rows;
        for (int r = 0; r < list.GetItemCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < list.GetColumnCount(); ++c) cells << list.GetItemText(r, c);
            rows << cells.join(u'|');
        }
        return rows;
    }
    // Runs dialog 945 on the category with the row; `drive` types and confirms.
    int Item(CVoucherGenerator& generator, int category, CGeneratorRelationItemDlg::Mode mode,
             const CRelationRow& row, CGeneratorRelationItemDlg** out = nullptr) {
        auto dialog = std::make_unique<CGeneratorRelationItemDlg>(generator, data.get());
        dialog->SetPosition(0, category);
        dialog->SetMode(mode, row);
        // The call returns with the dialog still open; the caller does the typing and confirming
        // through the pointer handed back in `out`. The returned 0 carries no result.
        ShowActive(dialog.get());
        items.push_back(std::move(dialog));
        if (out) *out = items.back().get();
        return 0;
    }
    // Owns each dialog opened by Item until the fixture goes. The dialogs live on the heap, so
    // pointers given out stay valid when the vector grows.
    std::vector<std::unique_ptr<CGeneratorRelationItemDlg>> items;
};

TEST_F(GeneratorRelationDialogs, TheDialogListsCategoriesAndTheirRelations) {
    auto generator = Generator();
    ASSERT_EQ(generator->InsertRelation(0, 0, {"1243", "01", "1", "", "", ""}), 1);
    CGeneratorRelationDlg dialog(Db());
    ShowActive(&dialog);
    auto* combo = qobject_cast<QComboBox*>(Control(&dialog, 1006));
    EXPECT_EQ(combo->currentText(), QStringLiteral("存货账套  .\\*.CHD"));
    EXPECT_EQ(dialog.GetCategoryList()->GetItemCount(), 11);
    EXPECT_EQ(dialog.GetCategoryList()->GetColumnName(0), QStringLiteral("数据关联类别"));
    auto* relations = dialog.GetRelationList();
    EXPECT_TRUE(relations->isEnabled());
    EXPECT_EQ(relations->GetColumnName(0), QStringLiteral("会计科目"));
    EXPECT_EQ(relations->GetColumnName(2), QStringLiteral("存    货"));
    EXPECT_EQ(ListTexts(*relations), QStringList{"1243|01|1"});
    ExpectScreenshot(&dialog, "generator_relation_943");

    ClickRow(*dialog.GetCategoryList(), 6);  // suppliers: one code column, no rows
    // Asked for again after the category change rather than reusing the earlier pointer; the last
    // check makes sure control 1008 is this same list.
    relations = dialog.GetRelationList();
    EXPECT_EQ(relations->GetColumnCount(), 2);
    EXPECT_EQ(relations->GetColumnName(1), QStringLiteral("客    户"));
    EXPECT_EQ(relations->GetItemCount(), 0);
    EXPECT_EQ(qobject_cast<QWidget*>(Control(&dialog, 1008)), relations);
}

TEST_F(GeneratorRelationDialogs, AnUnopenableDataSetDisablesTheRelationsAndTheCheck) {
    // The fixture's own connection is closed first so that no open handle stands in the way of
    // removing the file. TearDown resets the pointer again, which does nothing on an empty one.
    data.reset();
    ASSERT_TRUE(QFile::remove(DataFilePath()));
    CGeneratorRelationDlg dialog(Db());
    ShowActive(&dialog);
    EXPECT_FALSE(dialog.GetRelationList()->isEnabled());
    // Open is the command that runs the completeness check on a category, which needs the data
    // file.
    EXPECT_FALSE(dialog.GetCategoryList()->IsCommandEnabled(ui::ID_LIST_OPEN));
    EXPECT_TRUE(messages.Texts().isEmpty());
}

TEST_F(GeneratorRelationDialogs, DeleteAsksAndLogs) {
    auto generator = Generator();
    ASSERT_EQ(generator->InsertRelation(0, 0, {"1243", "01", "1", "", "", ""}), 1);
    ASSERT_EQ(generator->InsertRelation(0, 0, {"1405", "02", "", "", "", ""}), 1);
    CGeneratorRelationDlg dialog(Db());
    ShowActive(&dialog);
    auto* relations = dialog.GetRelationList();
    ClickRow(*relations, 0);
    // The answer has to be set before the key press, because the question is asked and answered
    // while the key is being handled.
    messages.Answer(IDNO);
    PressListKey(*relations, Qt::Key_Delete);
    EXPECT_EQ(messages.Texts(), QStringList{"真的要删除吗？"});
    EXPECT_EQ(relations->GetItemCount(), 2);
    messages.Answer(IDYES);
    PressListKey(*relations, Qt::Key_Delete);
    EXPECT_EQ(ListTexts(*relations), QStringList{"1405|02|"});
    // With row 0 gone, the row that moved up into its place is selected.
    EXPECT_EQ(relations->GetFirstSelected(), 0);
    // Delete was pressed twice, but only the confirmed one left a log row.
    EXPECT_EQ(LogRows(110), 1);
}

TEST_F(GeneratorRelationDialogs, ARowIsCheckedBeforeItIsStored) {
    auto generator = Generator();
    ASSERT_EQ(generator->InsertRelation(0, 0, {"1243", "01", "1", "", "", ""}), 1);  // mark '1'
    CGeneratorRelationItemDlg* dialog = nullptr;
    Item(*generator, 5, CGeneratorRelationItemDlg::kAdd, {}, &dialog);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("增加凭证生成器数据关联项"));
    EXPECT_EQ(qobject_cast<QLabel*>(Control(dialog, 1003))->text(), QStringLiteral("存    货："));
    ExpectScreenshot(dialog, "generator_relation_item_945");
    struct Case {
        QString account, code, message;
        int focus;
    };
    // The account is checked before the code: the first three cases leave the code empty too, yet
    // the message and the focus (1001) concern the account. Only with the valid account 6001-1
    // does the unknown code 9-9 get its own message and the focus on 1004.
    const QList<Case> cases{
        {"", "", "会计科目不能为空！", 1001},
        {"6001", "", "符合条件的会计科目不存在！", 1001},  // has sub-accounts
        {"1243", "", "符合条件的会计科目不存在！", 1001},  // marked for category 0
        {"6001-1", "9-9", "符合条件的对应科目不存在！", 1004},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.account.toStdString());
        messages.Clear();
        // The same dialog stays open through all the cases, so the text typed for the previous one
        // has to go first.
        qobject_cast<QLineEdit*>(Control(dialog, 1001))->clear();
        qobject_cast<QLineEdit*>(Control(dialog, 1004))->clear();
        if (!c.account.isEmpty()) TypeInto(dialog, 1001, c.account);
        if (!c.code.isEmpty()) TypeInto(dialog, 1004, c.code);
        ClickButton(dialog, IDOK);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(messages.Texts(), QStringList{c.message});
        EXPECT_TRUE(Control(dialog, c.focus)->hasFocus());
    }
    messages.Clear();
    // Only the code is replaced. The account 6001-1 is still there from the last case, and
    // together with 1-1 it makes a row that passes.
    qobject_cast<QLineEdit*>(Control(dialog, 1004))->clear();
    TypeInto(dialog, 1004, "1-1");
    ClickButton(dialog, IDOK);
    EXPECT_FALSE(dialog->isVisible());
    // Rn holds the category, here 5, the one given to Item.
    EXPECT_EQ(Count("Select Count(*) From PzMakerKno Where Rn=5 And ZWNO='6001-1'"), 1);
    EXPECT_EQ(LogRows(110), 0);  // adding is not logged
}

TEST_F(GeneratorRelationDialogs, ModifyWithoutAChangeWritesNothing) {
    auto generator = Generator();
    ASSERT_EQ(generator->InsertRelation(0, 1, {"6001-1", "1", "", "", "", ""}), 1);
    CGeneratorRelationItemDlg* dialog = nullptr;
    Item(*generator, 1, CGeneratorRelationItemDlg::kModify, {"6001-1", "1", "", "", "", ""},
         &dialog);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("修改凭证生成器数据关联项"));
    ClickButton(dialog, IDOK);
    EXPECT_FALSE(dialog->isVisible());
    // The missing log row shows that an unchanged row is not treated as a modification; the second
    // run, which changes the code from 1 to 2, logs exactly one.
    EXPECT_EQ(LogRows(110), 0);

    Item(*generator, 1, CGeneratorRelationItemDlg::kModify, {"6001-1", "1", "", "", "", ""},
         &dialog);
    qobject_cast<QLineEdit*>(Control(dialog, 1004))->clear();
    TypeInto(dialog, 1004, "2");
    ClickButton(dialog, IDOK);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(Text("Select Trim(FNO1) From PzMakerKno Where Rn=1"), QStringLiteral("2"));
    EXPECT_EQ(LogRows(110), 1);
}

TEST_F(GeneratorRelationDialogs, BrowseOpensTheCategorysCatalogue) {
    QList<std::pair<BusinessCatalog, int>> opened;
    // Stands in for the real catalogues: it records what was asked for and puts an X before the
    // code it receives. "Xa" in the edit therefore proves both that the old text was passed in and
    // that the chosen code was written back.
    CGeneratorRelationItemDlg::SetCatalogBrowser(
        [&](BusinessCatalog catalog, int type, platform::db::Database&, QWidget*, QString& code) {
            opened.append({catalog, type});
            code = QStringLiteral("X%1").arg(code);
            return true;
        });
    auto generator = Generator();
    // Category, browse button, expected catalogue and expected type. The type is -1 except for
    // Customers, where it depends on the category: 3 for category 3, 0 for 6, 1 for 7 and 2 for
    // 10.
    const QList<std::tuple<int, int, BusinessCatalog, int>> cases{
        {0, 1005, BusinessCatalog::Warehouses, -1},   {0, 1008, BusinessCatalog::Goods, -1},
        {2, 1005, BusinessCatalog::Goods, -1},        {3, 1005, BusinessCatalog::Customers, 3},
        {6, 1005, BusinessCatalog::Customers, 0},     {7, 1005, BusinessCatalog::Customers, 1},
        {8, 1005, BusinessCatalog::CashAccounts, -1}, {10, 1005, BusinessCatalog::Customers, 2},
    };
    for (const auto& [category, button, catalog, type] : cases) {
        SCOPED_TRACE(category);
        opened.clear();
        CGeneratorRelationItemDlg* dialog = nullptr;
        Item(*generator, category, CGeneratorRelationItemDlg::kAdd, {"", "a", "b"}, &dialog);
        ClickButton(dialog, button);
        EXPECT_EQ(opened, (QList<std::pair<BusinessCatalog, int>>{{catalog, type}}));
        // A browse button's id is one above that of its edit: 1005 serves 1004, filled with "a",
        // and 1008 serves 1007, filled with "b".
        EXPECT_EQ(qobject_cast<QLineEdit*>(Control(dialog, button - 1))->text(),
                  button == 1005 ? QStringLiteral("Xa") : QStringLiteral("Xb"));
        dialog->close();
    }
}

// The module's browser opens the data set's own catalogue dialogs.
TEST_F(GeneratorRelationDialogs, TheInstalledBrowserOpensTheCatalogueDialogs) {
    InstallVoucherGenerator();
    auto generator = Generator();
    for (const auto& [category, type] :
         {std::pair{0, "CWarehouseListDlg"}, std::pair{1, "CGoodsListDlg"},
          std::pair{7, "CCustomerListDlg"}, std::pair{8, "CCashAccountListDlg"}}) {
        SCOPED_TRACE(category);
        CGeneratorRelationItemDlg* dialog = nullptr;
        Item(*generator, category, CGeneratorRelationItemDlg::kAdd, {}, &dialog);
        QString opened;
        // The click does not return while the catalogue is open, so the second function looks at
        // the modal dialog from inside and rejects it; without that the test would hang.
        WithModalDialog([&] { ClickButton(dialog, 1005); },
                        [&](QWidget* modal) {
                            opened = QString::fromLatin1(modal->metaObject()->className());
                            qobject_cast<QDialog*>(modal)->reject();
                        });
        EXPECT_EQ(opened, QLatin1String(type));
        dialog->close();
    }
}

TEST_F(GeneratorRelationDialogs, TheCategoryListsOpenRunsTheCompletenessCheck) {
    auto generator = Generator();
    // An account with neither warehouse nor goods: this single row is enough for category 0 to be
    // reported complete.
    ASSERT_EQ(generator->InsertRelation(0, 0, {"1243", "", "", "", "", ""}), 1);
    CGeneratorRelationDlg dialog(Db());
    ShowActive(&dialog);
    DoubleClickRow(*dialog.GetCategoryList(), 0);
    EXPECT_EQ(messages.Texts(), QStringList{"此项数据关联已定义完备！"});
}

}  // namespace
