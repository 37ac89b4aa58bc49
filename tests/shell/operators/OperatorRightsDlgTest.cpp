// Operators and their rights: dialog 810 with its operator and right lists, dialog 811 adding,
// renaming and renumbering operators, and the loading of operators the other dialogs use.

#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>
#include <QTreeView>

#include "platform/db/DbException.h"
#include "shell/app/SystemCommands.h"
#include "shell/operators/OperatorChanges.h"
#include "shell/operators/OperatorEditDlg.h"
#include "shell/operators/OperatorListCtrl.h"
#include "shell/operators/OperatorRecord.h"
#include "shell/operators/OperatorRightsDlg.h"
#include "shell/operators/RightListCtrl.h"
#include "tests/shell/support/AdminFixture.h"
#include "tests/support/DialogDriving.h"
#include "ui/frames/CommandIds.h"

namespace {

using platform::app::IDOK;
using platform::app::MB_ICONSTOP;
using LogList = std::vector<std::pair<int, QString>>;

// Collects one column from top to bottom, so a single comparison checks number, order and text of
// the rows.
QStringList Rows(const ui::ListControl& list, int column = 0) {
    QStringList rows;
    for (int i = 0; i < list.GetItemCount(); ++i) rows << list.GetItemText(i, column);
    return rows;
}

// The administrator 101 and operator 102 are there from the start; tests add others by
// AddOperatorRow. Actions go through the two lists of the rights dialog, through the edit dialog
// or straight to the change functions, and are checked in the tables OPR for operators and PWR for
// their rights, and in the log. Call OpenRightsDialog before using Operators, RightList or
// Caption, which reach into the dialog it creates.
class OperatorsTest : public AdminFixture {
protected:
    void ConfigureModules() override {
        TestDataType& ledger = *app.Module(1);
        // An extra right appears on the shared tab behind the common ones, while the right items
        // below fill the module's own tab.
        ledger.extraRights = {QStringLiteral("0002")};
        ledger.rightItems = {QStringLiteral("11"), QStringLiteral("26")};
        ledger.createStatements = {QStringLiteral("CREATE TABLE P0(KNO CHAR(25),opno CHAR(3))")};
        // Table and column belong together: an operator number found in P0.opno counts as a record
        // of that operator, which blocks deleting and is rewritten on renumbering.
        ledger.referenceTables = {QStringLiteral("P0")};
        ledger.referenceColumns = {QStringLiteral("opno")};
    }
    void AddOperatorRow(const QString& number, const QString& name) {
        Db().Execute(
            QStringLiteral("Insert Into OPR(OPNO,NA,PSD) Values('%1','%2','')").arg(number, name));
        // The new operator gets one right, 0006, which the list shows as 数据备份. A deletion
        // therefore has a right to take away.
        Db().Execute(QStringLiteral("Insert Into PWR(OPNO,PWR) Values('%1','0006')").arg(number));
    }
    qint32 Rights(const QString& number) {
        return Count(QStringLiteral("Select Count(*) From PWR Where OPNO='%1'").arg(number));
    }
    void OpenRightsDialog() {
        dialog = std::make_unique<COperatorRightsDlg>(Db());
        ShowActive(dialog.get());
    }
    COperatorListCtrl& Operators() { return *dialog->GetOperatorList(); }
    CRightListCtrl& RightList() { return *dialog->GetRightList(); }
    QString Caption() { return qobject_cast<QLabel*>(Control(dialog.get(), 1047))->text(); }
    void SelectOperatorRow(int row) {
        // The wanted row is selected before the others are cleared, so the list is not left
        // without a selection in between.
        Operators().SetItemSelected(row, true);
        for (int other = 0; other < Operators().GetItemCount(); ++other)
            if (other != row) Operators().SetItemSelected(other, false);
    }
    QLineEdit* Edit(QWidget* window, int id) {
        return qobject_cast<QLineEdit*>(Control(window, id));
    }

    std::unique_ptr<COperatorRightsDlg> dialog;
};

TEST_F(OperatorsTest, LoadingOperatorsAndProposingTheNextNumber) {
    AddOperatorRow(QStringLiteral("105"), QStringLiteral("王五"));
    COperatorArray all;
    // 101, 102 and the added 105. The last argument decides whether the administrator is loaded.
    EXPECT_EQ(LoadOperators(all, Db(), true), 3);
    EXPECT_EQ(all[0], (OperatorRecord{"101", "管理员", ""}));
    // One more than the highest number; the gap between 102 and 105 is not filled.
    EXPECT_EQ(ProposeOperatorNumber(all), QStringLiteral("106"));
    EXPECT_EQ(FindOperatorIndex(QStringLiteral("105"), all), 2);
    // An unknown number gives 0, the same as the first operator, so the result cannot tell the two
    // apart.
    EXPECT_EQ(FindOperatorIndex(QStringLiteral("999"), all), 0);
    COperatorArray others;
    EXPECT_EQ(LoadOperators(others, Db(), false), 2);
    EXPECT_EQ(others[0].number, QStringLiteral("102"));

    COperatorArray onlyAdministrator;
    onlyAdministrator.Add({QStringLiteral("101"), QString(), QString()});
    EXPECT_EQ(ProposeOperatorNumber(onlyAdministrator), QStringLiteral("102"));
    COperatorArray odd;
    odd.Add({QStringLiteral("abc"), QString(), QString()});
    odd.Add({QStringLiteral("009"), QString(), QString()});
    // The number that is no number is passed over, and 009 + 1 keeps its leading zero to stay
    // three digits long.
    EXPECT_EQ(ProposeOperatorNumber(odd), QStringLiteral("010"));

    OperatorRecord record;
    // The quote in the number must not break the query. The search finds nothing, yet the record
    // still carries the number asked for.
    EXPECT_FALSE(LoadOperator(QStringLiteral("1'1"), record, Db()));
    EXPECT_EQ(record.number, QStringLiteral("1'1"));
    EXPECT_TRUE(LoadOperator(QStringLiteral("105"), record, Db()));
    EXPECT_EQ(record.name, QStringLiteral("王五"));
}

TEST_F(OperatorsTest, AdministratorComesFirstWithTheSystemRightAloneOnEveryTab) {
    OpenRightsDialog();
    EXPECT_EQ(Rows(Operators()), (QStringList{"101", "102"}));
    EXPECT_EQ(Rows(Operators(), 1), (QStringList{"管理员", "×××"}));
    EXPECT_TRUE(Operators().IsItemSelected(0));
    EXPECT_EQ(Caption(), QStringLiteral("101 管理员的操作权限："));
    auto* tabs = qobject_cast<QTabBar*>(Control(dialog.get(), 1045));
    // The shared tab and one for each of the three modules.
    ASSERT_EQ(tabs->count(), 4);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("共享权限"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("模块1"));

    for (int tab = 0; tab < tabs->count(); ++tab) {
        tabs->setCurrentIndex(tab);
        // The administrator's single right is repeated on each tab, in place of the rights of that
        // module.
        EXPECT_EQ(Rows(RightList()), QStringList{"系统管理"}) << tab;
        EXPECT_TRUE(RightList().GetItemCheck(0));
    }
    // The qualified call goes straight to the ListControl version, whatever the derived list
    // declares. It reports the refusal with false, and the tick stays.
    EXPECT_FALSE(RightList().ui::ListControl::SetItemCheck(0, false));
    EXPECT_TRUE(RightList().ui::ListControl::GetItemCheck(0));

    // The administrator cannot be deleted, neither by the command nor by a direct call.
    EXPECT_FALSE(Operators().IsCommandEnabled(ui::ID_LIST_DELETE));
    // Sent although the command is disabled, since a sender need not ask first; the operator and
    // his right must survive it.
    Operators().SendCommand(ui::ID_LIST_DELETE);
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From OPR Where OPNO='101'")), 1);
    EXPECT_EQ(Rights(QStringLiteral("101")), 1);
    EXPECT_TRUE(LogRows().empty());
}

TEST_F(OperatorsTest, TickingARightStoresAndLogsItAfterwards) {
    OpenRightsDialog();
    SelectOperatorRow(1);
    EXPECT_EQ(Caption(), QStringLiteral("“102×××”的操作权限："));
    // Five common rights and then 0002, which module 1 adds without a text of its own.
    EXPECT_EQ(Rows(RightList()), (QStringList{"数据备份", "数据关系检测", "数据关系主题操纵",
                                              "特殊打印设置", "SQL语言数据维护", "0002"}));
    EXPECT_TRUE(RightList().ui::ListControl::GetItemCheck(0));
    qobject_cast<QTabBar*>(Control(dialog.get(), 1045))->setCurrentIndex(1);
    EXPECT_EQ(Rows(RightList()), (QStringList{"11", "26"}));
    // Back to the shared tab, because the rows ticked below are counted in its list.
    qobject_cast<QTabBar*>(Control(dialog.get(), 1045))->setCurrentIndex(0);

    const QString backup =
        QStringLiteral("Select Count(*) From PWR Where OPNO='%1' And PWR='0006'");
    // Later counts are compared with this one, so the test does not depend on how many rights 102
    // starts with.
    const int before = Rights(QStringLiteral("102"));
    ASSERT_TRUE(RightList().ui::ListControl::SetItemCheck(0, false));
    // The right is stored as a row: clearing the tick deletes it, and setting the tick inserts it
    // again.
    EXPECT_EQ(Count(backup.arg("102")), 0);
    EXPECT_EQ(Rights(QStringLiteral("102")), before - 1);
    ASSERT_TRUE(RightList().ui::ListControl::SetItemCheck(0, true));
    EXPECT_EQ(Count(backup.arg("102")), 1);

    // The menu command toggles every selected right.
    RightList().SetItemSelected(1, true);
    RightList().SetItemSelected(2, true);
    RightList().SendCommand(shell::ID_TOGGLE_RIGHTS);
    // Both selected rights were ticked, so toggling takes two rows away.
    EXPECT_EQ(Rights(QStringLiteral("102")), before - 2);
    // One entry for each right and not one for the command, in the order the changes were made.
    EXPECT_EQ(LogRows(), (LogList{{10, "取消操作员(102)的操作权：数据备份"},
                                  {10, "为操作员(102)授权：数据备份"},
                                  {10, "取消操作员(102)的操作权：数据关系检测"},
                                  {10, "取消操作员(102)的操作权：数据关系主题操纵"}}));
}

TEST_F(OperatorsTest, NewOperatorsAreOfferedTheNextNumberUntilCancelled) {
    AddOperatorRow(QStringLiteral("105"), QStringLiteral("王五"));
    OpenRightsDialog();
    // The selected operator supplies the name that the new one is first offered.
    SelectOperatorRow(2);
    // Each accepted operator brings the dialog up again for the next, until it is cancelled. The
    // two functions serve the first and the second appearance, and the returned count shows that
    // both were used.
    const int used =
        WithModalDialogs([&] { Operators().SendCommand(ui::ID_LIST_NEW); },
                         {[&](QWidget* edit) {
                              EXPECT_EQ(edit->windowTitle(), QStringLiteral("增加操作员..."));
                              EXPECT_EQ(Edit(edit, 1042)->text(), "106");
                              EXPECT_EQ(Edit(edit, 1043)->text(), "王五");
                              Edit(edit, 1043)->setText(QStringLiteral("赵六"));
                              ClickButton(edit, 1);
                          },
                          [&](QWidget* edit) {
                              // The number just stored counts at once, so the proposal moves from
                              // 106 to 107, and the name follows the operator added last.
                              EXPECT_EQ(Edit(edit, 1042)->text(), "107");
                              EXPECT_EQ(Edit(edit, 1043)->text(), "赵六");
                              ClickButton(edit, 2);
                          }});
    EXPECT_EQ(used, 2);
    // The cancelled 107 leaves no row behind.
    EXPECT_EQ(Rows(Operators()), (QStringList{"101", "102", "105", "106"}));
    EXPECT_TRUE(Operators().IsItemSelected(3));
    // The bars mark where each column ends, so an empty password shows up as nothing between two
    // of them.
    EXPECT_EQ(Text(QStringLiteral("Select RTrim(NA)+'|'+RTrim(PSD)+'|' From OPR Where OPNO='106'")),
              QStringLiteral("赵六||"));
    EXPECT_EQ(LogRows(), (LogList{{10, "增加操作员：赵六(106)"}}));
}

TEST_F(OperatorsTest, EditDialogRefusesBadNumbersAndNamesAndKeepsNamesWithinTheColumn) {
    AddOperatorRow(QStringLiteral("105"), QStringLiteral("王五"));
    // An empty number is treated like one below 101. The last case is a change and not an
    // addition: moving 105 to 102 is refused because 102 is taken.
    const struct {
        bool adding;
        const char* oldNumber;
        const char* number;
        const char* name;
        const char* refusal;
    } cases[] = {
        {true, "103", "099", "甲", "代码应不小于101，请重输！"},
        {true, "103", "", "甲", "代码应不小于101，请重输！"},
        {true, "103", "103", "", "姓名不能为空，请重输！"},
        {true, "103", "102", "甲", "该代码已存在，请重输！"},
        {false, "105", "102", "王五", "该代码已存在，请重输！"},
    };
    for (const auto& c : cases) {
        // Each case gets a dialog of its own, as a refused one stays open with its input.
        COperatorEditDlg edit(Db(), QString::fromLatin1(c.oldNumber), QString(), c.adding);
        ShowActive(&edit);
        Edit(&edit, 1042)->setText(QString::fromLatin1(c.number));
        Edit(&edit, 1043)->setText(QString::fromUtf8(c.name));
        messages.Clear();
        ClickButton(&edit, 1);
        EXPECT_EQ(messages.Texts(), QStringList{QString::fromUtf8(c.refusal)}) << c.number;
        EXPECT_TRUE(edit.isVisible());
    }
    EXPECT_EQ(messages.Shown()[0].icon, 0);  // the last refusal: no icon
    // Still 101, 102 and 105: no refused case wrote anything.
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From OPR")), 3);

    COperatorEditDlg edit(Db(), QStringLiteral("103"), QString(), true);
    ShowActive(&edit);
    TypeInto(&edit, 1043, QStringLiteral("一二'三[四五"));
    // The quote and the bracket are dropped while typing, and of the five characters left the last
    // no longer fits.
    EXPECT_EQ(Edit(&edit, 1043)->text(), QStringLiteral("一二三四"));
    TypeInto(&edit, 1042, QStringLiteral("x"));
    // The number field takes no letters, so the proposed 103 is unchanged.
    EXPECT_EQ(Edit(&edit, 1042)->text(), QStringLiteral("103"));
    ClickButton(&edit, 1);
    EXPECT_FALSE(edit.isVisible());
    EXPECT_EQ(Text(QStringLiteral("Select RTrim(NA) From OPR Where OPNO='103'")),
              QStringLiteral("一二三四"));
    EXPECT_TRUE(LogRows().size() == 1u);
}

TEST_F(OperatorsTest, RenumberingMovesRightsAndReferencesTogether) {
    // Gives 102 a record in the module's table, which the renumbering has to carry along.
    Db().Execute(QStringLiteral("Insert Into P0(KNO,opno) Values('1001','102')"));
    // Taken before the change, so that all rights can be shown to have moved and none to be left
    // under the old number.
    const int rights = Rights(QStringLiteral("102"));
    COperatorEditDlg edit(Db(), QStringLiteral("102"), QStringLiteral("×××"), false);
    ShowActive(&edit);
    EXPECT_EQ(edit.windowTitle(), QStringLiteral("修改操作员..."));
    Edit(&edit, 1042)->setText(QStringLiteral("110"));
    ClickButton(&edit, 1);
    EXPECT_FALSE(edit.isVisible());
    EXPECT_EQ(Rights(QStringLiteral("110")), rights);
    EXPECT_EQ(Rights(QStringLiteral("102")), 0);
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From P0 Where opno='110'")), 1);
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From OPR Where OPNO='110'")), 1);
    EXPECT_EQ(LogRows(), (LogList{{10, "修改操作员(102)为：×××(110)"}}));

    // A reference that cannot be rewritten undoes the whole renumbering, and nothing is logged.
    app.Module(3)->referenceTables = {QStringLiteral("MISSING")};
    // Module 3 now claims a table that does not exist, which makes the rewriting of references
    // fail.
    app.Module(3)->referenceColumns = {QStringLiteral("opno")};
    EXPECT_THROW(
        ModifyOperator(Db(), QStringLiteral("110"), QStringLiteral("120"), QStringLiteral("×××")),
        platform::db::DbException);
    EXPECT_EQ(Rights(QStringLiteral("110")), rights);
    // P0 still holds 110, so a failure in one module's table leaves the references of another as
    // they were.
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From P0 Where opno='110'")), 1);
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From OPR Where OPNO='110'")), 1);
    // The one entry is from the successful renumbering above.
    EXPECT_EQ(LogRows().size(), 1u);
}

TEST_F(OperatorsTest, RenamingTheAdministratorKeepsHisNumberAndRenamesTheLogin) {
    OpenRightsDialog();
    // Enter edits the selected operator, here the administrator, and must not close the rights
    // dialog as a default button would.
    WithModalDialogs([&] { PressEnter(dialog.get()); }, {[&](QWidget* edit) {
                         // His number cannot be changed; the name is the one field open to him.
                         EXPECT_FALSE(Edit(edit, 1042)->isEnabled());
                         Edit(edit, 1043)->setText(QStringLiteral("老板"));
                         ClickButton(edit, 1);
                     }});
    EXPECT_TRUE(dialog->isVisible());
    // The session holds a copy of the name, which has to follow the table.
    EXPECT_EQ(app.GetSession().GetOperatorName(), QStringLiteral("老板"));
    EXPECT_EQ(Rows(Operators(), 1).first(), QStringLiteral("老板"));
    EXPECT_TRUE(Operators().IsItemSelected(0));
}

TEST_F(OperatorsTest, OnlyOperatorsWithoutRecordsCanBeDeleted) {
    AddOperatorRow(QStringLiteral("105"), QStringLiteral("王五"));
    // This record is what protects 102; operator 105 has none.
    Db().Execute(QStringLiteral("Insert Into P0(KNO,opno) Values('1001','102')"));
    OpenRightsDialog();
    SelectOperatorRow(1);
    // The key goes to the inner view, where the keyboard focus of the list lies in use.
    QTest::keyClick(Operators().ReportView(), Qt::Key_Delete);
    EXPECT_EQ(messages.Texts(), QStringList{"该操作员已有操作记录，不能删除！"});
    EXPECT_EQ(messages.Shown()[0].icon, MB_ICONSTOP);
    EXPECT_EQ(Rows(Operators()), (QStringList{"101", "102", "105"}));

    SelectOperatorRow(2);
    QTest::keyClick(Operators().ReportView(), Qt::Key_Delete);
    EXPECT_EQ(Rows(Operators()), (QStringList{"101", "102"}));
    // The rights go with the operator, so a later operator given the same number does not inherit
    // them.
    EXPECT_EQ(Rights(QStringLiteral("105")), 0);
    // The deleted row was the last, so the selection moves up to the row now at the end.
    EXPECT_TRUE(Operators().IsItemSelected(1));
    // The refused deletion of 102 left no entry.
    EXPECT_EQ(LogRows(), (LogList{{10, "删除操作员：王五(105)"}}));
}

}  // namespace
