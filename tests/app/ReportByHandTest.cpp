// A report made by hand, the way a new user meets the report module: only the menus of the main
// window and of the report window, its keys, and the dialogs they open, filled through their
// controls. The report is made from the report tree, gets 10 rows and 4 columns, a caption and a
// ledger fetch formula, is saved as a report file, protected by a password and moved into the
// year file; its sub-table is calculated with F5, set up for landscape pages and printed.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <QTreeWidget>

#include "platform/app/MessageCodes.h"
#include "platform/print/PrintTargets.h"
#include "report/BbDataType.h"
#include "report/ReportCommands.h"
#include "report/calculation/ReportCalcDlg.h"
#include "report/dialogs/ReportSaveDlg.h"
#include "report/document/VoduDoc.h"
#include "report/format/FormatDialogs.h"
#include "report/passwords/PasswordDialogs.h"
#include "report/tree/VoduTree.h"
#include "report/view/VoduChildFrm.h"
#include "report/view/VoduSplitter.h"
#include "report/view/VoduView.h"
#include "shell/mainframe/QvMainFrm.h"
#include "shell/mainframe/QvTemplateBox.h"
#include "tests/app/scenario/ReportWindow.h"
#include "tests/app/scenario/Scenario.h"
#include "tests/app/scenario/Steps.h"
#include "tests/support/CommandDriving.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/ListDriving.h"
#include "tests/support/MenuDriving.h"
#include "tests/support/Screenshots.h"
#include "tests/support/Waiting.h"
#include "tests/ui/print/PdfProbe.h"

namespace {

using scenario::ActiveReportFrame;
using scenario::kReportModule;
using scenario::ReportTreeAtItsRoot;

using platform::app::IDOK;

constexpr int kLandscape = 1038;  // page setup: the radio button "横向"
const QString kPassword = QStringLiteral("w1");
const QString kFormula = QStringLiteral("yjc(1001,1)");  // 1001's opening balance, debit
const QString kOpening = QStringLiteral("5000.00");      // what the books set up there

QStringList Path(std::initializer_list<const char*> texts) {
    QStringList path;
    for (const char* text : texts) path << QString::fromUtf8(text);
    return path;
}

CVoduDoc* DocumentOf(CVoduChildFrm* frame) {
    return frame ? dynamic_cast<CVoduDoc*>(frame->GetSplitter()->Pane(0, 0)->GetDocument())
                 : nullptr;
}

// Types a text that is not ASCII as an input method gives it to the focused pane.
void TypeThroughInputMethod(QWidget* view, const QString& text) {
    QInputMethodEvent typed;
    typed.setCommitString(text);
    QApplication::sendEvent(view, &typed);
}

// A window manager gives the activation back to the main window when a dialog over it closes;
// the offscreen platform leaves no window active.
void BackToTheMainWindow(QWidget* dialogChild) {
    QWidget* main = dialogChild->window();
    ShowActive(main);
}

// Chooses the item and answers the dialogs it opens, one driver each.
void ChooseWithDialogs(QMainWindow* window, const QStringList& path,
                       const std::vector<std::function<void(QWidget*)>>& drivers) {
    const int used = WithModalDialogs([&] { ChooseMenuItem(window, path); }, drivers);
    EXPECT_EQ(used, int(drivers.size())) << path.join(u' ').toStdString();
    BackToTheMainWindow(window);
}

// Presses the key in the pane and answers the dialogs it opens.
void PressWithDialogs(QWidget* view, Qt::Key key, Qt::KeyboardModifiers modifiers,
                      const std::vector<std::function<void(QWidget*)>>& drivers) {
    const int used = WithModalDialogs([&] { QTest::keyClick(view, key, modifiers); }, drivers);
    EXPECT_EQ(used, int(drivers.size())) << QKeySequence(key | modifiers).toString().toStdString();
    BackToTheMainWindow(view);
}

QTreeWidgetItem* ChildWithText(QTreeWidgetItem* parent, const QString& text) {
    for (int i = 0; parent && i < parent->childCount(); ++i)
        if (parent->child(i)->text(0) == text) return parent->child(i);
    return nullptr;
}

bool IsChecked(QMainWindow* window, const QStringList& path) {
    QAction* item = MenuItem(window, path);
    return item && item->isChecked();
}

}  // namespace

TEST(AReportMadeByHand, ReachesEveryStepThroughMenusAndKeys) {
    Scenario scenario;
    ASSERT_TRUE(scenario.Start());
    SetUpTheBooks(scenario);
    ASSERT_FALSE(::testing::Test::HasFailure());
    const qsizetype messagesBefore = scenario.Messages().Texts().size();
    CQvMainFrm* main = scenario.Frame();
    ShowActive(main);

    // A click on the tab 报表 of the module bar, one on the tree's root, then File New.
    ASSERT_NE(ReportTreeAtItsRoot(scenario), nullptr);
    ASSERT_TRUE(ChooseMenuItem(main, Path({"文件(&F)", "新建(&N)"})));
    CVoduChildFrm* frame = ActiveReportFrame(scenario);
    ASSERT_NE(frame, nullptr);
    CVoduDoc* mother = DocumentOf(frame);
    ASSERT_NE(mother, nullptr);
    EXPECT_EQ(MenuTitles(main), Path({"文件(&F)", "编辑(&E)", "格式(&O)", "填制(&R)", "查看(&V)",
                                      "窗口(&W)", "帮助(&H)"}));
    CVoduView* view = frame->GetSplitter()->Pane(0, 0);
    QTRY_VERIFY(view->hasFocus());

    // Kept as a report file first.
    EXPECT_TRUE(IsChecked(main, Path({"编辑(&E)", "表保存格式：数据库"})));
    ASSERT_TRUE(ChooseMenuItem(main, Path({"编辑(&E)", "表保存格式：文件"})));
    EXPECT_TRUE(IsChecked(main, Path({"编辑(&E)", "表保存格式：文件"})));
    EXPECT_FALSE(IsChecked(main, Path({"编辑(&E)", "表保存格式：数据库"})));

    // Ten rows and four columns.
    ChooseWithDialogs(main, Path({"格式(&O)", "增加行、栏 ..."}), {[](QWidget* dialog) {
                          TypeInto(dialog, CRowColumnDlg::kRowCount, QStringLiteral("10"));
                          TypeInto(dialog, CRowColumnDlg::kColumnCount, QStringLiteral("4"));
                          ClickButton(dialog, IDOK);
                      }});
    ASSERT_EQ(mother->GetData().nRowNum, 10);
    ASSERT_EQ(mother->GetData().nColNum, 4);

    // A caption in A2, then in the fetch-formula state (F4) the formula in B2.
    QTRY_VERIFY(view->hasFocus());
    QTest::keyClick(view, Qt::Key_Down);
    TypeThroughInputMethod(view, QStringLiteral("库存现金"));
    QTest::keyClick(view, Qt::Key_F4);
    EXPECT_TRUE(IsChecked(main, Path({"编辑(&E)", "取数公式编辑状态"})));
    QTest::keyClick(view, Qt::Key_Right);
    QTest::keyClicks(view, kFormula);
    QTest::keyClick(view, Qt::Key_F2);
    EXPECT_EQ(mother->GetCellLayer(0, 1, 0), QStringLiteral("库存现金"));
    EXPECT_EQ(mother->GetCellLayer(1, 1, 1), kFormula);

    // Ctrl+S asks for the report file.
    const QString file = QDir(Scenario::SetFolder()).filePath(QStringLiteral("现金表.QXR"));
    PressWithDialogs(view, Qt::Key_S, Qt::ControlModifier, {[&](QWidget* modal) {
                         auto* name = modal->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                         ASSERT_NE(name, nullptr);
                         name->selectAll();
                         TypeThroughInputMethod(name, file);
                         QTest::keyClick(name, Qt::Key_Return);
                     }});
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_EQ(mother->pathName, file);
    // The File menu lists it as the recent report file.
    const QStringList fileMenu = MenuItemTexts(MenuItem(main, Path({"文件(&F)"}))->menu());
    EXPECT_EQ(fileMenu.filter(QStringLiteral("&1 ")).size(), 1)
        << fileMenu.join(u'|').toStdString();
    EXPECT_TRUE(
        fileMenu.filter(QStringLiteral("&1 ")).value(0).endsWith(QStringLiteral("现金表.QXR")));

    // Protected by a modify password, typed twice.
    ChooseWithDialogs(main, Path({"填制(&R)", "报表加密..."}), {[&](QWidget* dialog) {
                          TypeInto(dialog, CPasswordSetDlg::kWrite, kPassword);
                          WithModalDialog([&] { ClickButton(dialog, CPasswordSetDlg::kConfirm); },
                                          [&](QWidget* confirm) {
                                              TypeInto(confirm, CPasswordConfirmDlg::kConfirmWrite,
                                                       kPassword);
                                              ClickButton(confirm, IDOK);
                                          });
                      }});
    EXPECT_EQ(mother->GetData().sWritePsd, kPassword);

    // Moved into the year file: the storage switch, then Save numbers it there.
    ASSERT_TRUE(ChooseMenuItem(main, Path({"编辑(&E)", "表保存格式：数据库"})));
    int reportNo = -1;
    ChooseWithDialogs(main, Path({"文件(&F)", "保存(&S)"}), {[&](QWidget* dialog) {
                          reportNo =
                              qobject_cast<QLineEdit*>(Control(dialog, CReportSaveDlg::kMotherNo))
                                  ->text()
                                  .toInt();
                          TypeInto(dialog, CReportSaveDlg::kMotherName, QStringLiteral("现金表"));
                          ClickButton(dialog, IDOK);
                      }});
    ASSERT_GT(reportNo, 0);
    EXPECT_EQ(scenario.Text(
                  QStringLiteral("Select RTrim(sWritePsd) From bbInfo Where nNo=%1").arg(reportNo)),
              kPassword);
    EXPECT_EQ(
        scenario.Count(
            QStringLiteral("Select nRowNum*100+nColNum From bbInfo Where nNo=%1").arg(reportNo)),
        1004);

    // Closed through the File menu; the module bar comes back with the report selected.
    ASSERT_TRUE(ChooseMenuItem(main, Path({"文件(&F)", "关闭(&C)"})));
    QTRY_VERIFY(main->IsModuleBarVisible());
    ASSERT_TRUE(main->GetChildFrames().empty());
    EXPECT_EQ(MenuTitles(main), Path({"文件(&F)", "系统(&X)", "查看(&V)", "帮助(&H)"}));

    // File New on the report adds January's sub-table; opening it asks the password.
    ChooseWithDialogs(main, Path({"文件(&F)", "新建(&N)"}),
                      {[](QWidget* dialog) {
                           TypeInto(dialog, CReportSaveDlg::kSubNo, QStringLiteral("1"));
                           TypeInto(dialog, CReportSaveDlg::kSubName, QStringLiteral("一月"));
                           ClickButton(dialog, IDOK);
                       },
                       [&](QWidget* prompt) {
                           TypeInto(prompt, CReportPasswordDlg::kPassword, kPassword);
                           ClickButton(prompt, IDOK);
                       }});
    frame = ActiveReportFrame(scenario);
    ASSERT_NE(frame, nullptr);
    CVoduDoc* sub = DocumentOf(frame);
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->bSubTable, 1);
    view = frame->GetSplitter()->Pane(0, 0);
    QTRY_VERIFY(view->hasFocus());

    // F5 calculates it.
    PressWithDialogs(view, Qt::Key_F5, Qt::NoModifier, {[](QWidget* dialog) {
                         ClickButton(dialog, CReportCalcDlg::kGo);
                         ClickButton(dialog, CReportCalcDlg::kGo);
                     }});
    EXPECT_EQ(sub->GetCellLayer(1, 1, 3), kOpening);
    WaitForToolBarStates(main);
    for (const char* menu : {"文件(&F)", "编辑(&E)", "格式(&O)", "填制(&R)"}) {
        QLabel picture;
        picture.setPixmap(PictureWithMenusOpen(main, Path({menu})));
        picture.resize(main->size());
        const int at = MenuTitles(main).indexOf(QString::fromUtf8(menu));
        ExpectScreenshot(&picture, QStringLiteral("tour-04-report-menu-%1").arg(at + 1));
    }

    // Landscape pages.
    ChooseWithDialogs(main, Path({"文件(&F)", "页面设置(&U)..."}), {[](QWidget* dialog) {
                          // On its round mark: the button spans the box, its text does not.
                          QWidget* landscape = Control(dialog, kLandscape);
                          QTest::mouseClick(landscape, Qt::LeftButton, Qt::NoModifier,
                                            QPoint(8, landscape->height() / 2));
                          ClickButton(dialog, IDOK);
                      }});
    EXPECT_EQ(sub->GetData().bIsRowFirst / 2, 1);

    // Printed to a PDF file that shows the caption and the figure.
    const QString pdf = Scenario::PdfPath(QStringLiteral("report-by-hand"));
    {
        platform::print::ScriptedPrintTargets targets;
        targets.PrintToPdf(pdf);
        ASSERT_TRUE(ChooseMenuItem(main, Path({"文件(&F)", "打印(&P)..."})));
    }
    ASSERT_TRUE(QFileInfo::exists(pdf));
    const QString printed = PdfPageTexts(pdf).join(u'\n');
    EXPECT_TRUE(printed.contains(QStringLiteral("库存现金"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("5,000.00"))) << printed.toStdString();

    // Ctrl+S keeps January's figure in the year file.
    QTest::keyClick(view, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(scenario.Text(QStringLiteral("Select RTrim(sValue) From bbInfo6 Where nNo=%1 And "
                                           "sSubNo='1' And nx=2 And ny=2")
                                .arg(reportNo)),
              kOpening);
    ASSERT_TRUE(ChooseMenuItem(main, Path({"文件(&F)", "关闭(&C)"})));
    QTRY_VERIFY(main->IsModuleBarVisible());
    // The one message of the way: the reminder after the password was set.
    EXPECT_EQ(
        scenario.Messages().Texts().mid(messagesBefore),
        QStringList{QStringLiteral("请牢记密码。存盘时，系统将提示“其他设置”已改变，\r\r您应确"
                                   "保其他设置被选中并存盘，否则设置无效。")});
}

// The road the README's first steps give: a report saved into the year file, its month
// sub-tables made from the tree's context menu, December's calculated with F5, 开始 and 确认.
TEST(TheFirstSteps, TakeANewUserToACalculatedMonthSubTable) {
    Scenario scenario;
    ASSERT_TRUE(scenario.Start());
    SetUpTheBooks(scenario);  // chart, opening balances, the bookkeeper logged in
    ASSERT_FALSE(::testing::Test::HasFailure());
    CQvMainFrm* main = scenario.Frame();
    ShowActive(main);

    // The 报表 tab, its tree's root, Ctrl+N.
    CVoduTree* tree = ReportTreeAtItsRoot(scenario);
    ASSERT_NE(tree, nullptr);
    QTest::keyClick(tree, Qt::Key_N, Qt::ControlModifier);
    CVoduChildFrm* frame = ActiveReportFrame(scenario);
    ASSERT_NE(frame, nullptr);
    CVoduDoc* mother = DocumentOf(frame);
    ASSERT_NE(mother, nullptr);
    CVoduView* view = frame->GetSplitter()->Pane(0, 0);

    // 格式 → 增加行、栏: three rows, two columns.
    ChooseWithDialogs(main, Path({"格式(&O)", "增加行、栏 ..."}), {[](QWidget* dialog) {
                          TypeInto(dialog, CRowColumnDlg::kRowCount, QStringLiteral("3"));
                          TypeInto(dialog, CRowColumnDlg::kColumnCount, QStringLiteral("2"));
                          ClickButton(dialog, IDOK);
                      }});
    ASSERT_EQ(mother->GetData().nRowNum, 3);

    // A caption in A1; F4, the month-end balance of 1001 in B1; F2 back to the texts.
    QTRY_VERIFY(view->hasFocus());
    TypeThroughInputMethod(view, QStringLiteral("库存现金"));
    QTest::keyClick(view, Qt::Key_F4);
    QTest::keyClick(view, Qt::Key_Right);
    QTest::keyClicks(view, QStringLiteral("yjm(1001,dirn())"));
    QTest::keyClick(view, Qt::Key_F2);
    ASSERT_EQ(mother->GetCellLayer(1, 0, 1), QStringLiteral("yjm(1001,dirn())"));

    // F5 is no use on the report itself: its figures are calculated in its sub-tables.
    EXPECT_FALSE(IsMenuItemEnabled(main, Path({"填制(&R)", "报表计算(&R)..."})));

    // Ctrl+S saves it into the year file under a number and a name; 文件 → 关闭.
    int reportNo = -1;
    PressWithDialogs(view, Qt::Key_S, Qt::ControlModifier, {[&](QWidget* dialog) {
                         reportNo = LineEdit(dialog, CReportSaveDlg::kMotherNo)->text().toInt();
                         TypeInto(dialog, CReportSaveDlg::kMotherName, QStringLiteral("现金表"));
                         ClickButton(dialog, IDOK);
                     }});
    ASSERT_GT(reportNo, 0);
    ASSERT_TRUE(ChooseMenuItem(main, Path({"文件(&F)", "关闭(&C)"})));
    QTRY_VERIFY(main->IsModuleBarVisible());

    // Right click on the report in the tree → 产生当前报表的月子表.
    QTreeWidgetItem* root = tree->topLevelItem(0);
    root->setExpanded(true);
    QTreeWidgetItem* report = ChildWithText(root, QStringLiteral("(%1)现金表").arg(reportNo));
    ASSERT_NE(report, nullptr);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier,
                      tree->visualItemRect(report).center());
    WithPopupMenu(
        [&] { RightClickItem(*tree, report); },
        [](QMenu* menu) { EXPECT_TRUE(ChooseMenuCommand(menu, report::ID_MONTH_SUB_TABLES)); });
    EXPECT_EQ(scenario.Count(QStringLiteral("Select Count(*) From bbInfo7 Where nNo=%1 And "
                                            "RTrim(sSubNo) In ('1','12')")
                                 .arg(reportNo)),
              2);

    // A double click opens (12)月; F5, 开始, 确认 fill its cell from the ledger.
    root = tree->topLevelItem(0);
    report = ChildWithText(root, QStringLiteral("(%1)现金表").arg(reportNo));
    ASSERT_NE(report, nullptr);
    report->setExpanded(true);
    QTreeWidgetItem* december = ChildWithText(report, QStringLiteral("(12)月"));
    ASSERT_NE(december, nullptr);
    DoubleClickItem(*tree, december);
    frame = ActiveReportFrame(scenario);
    ASSERT_NE(frame, nullptr);
    CVoduDoc* sub = DocumentOf(frame);
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->bSubTable, 1);
    view = frame->GetSplitter()->Pane(0, 0);
    QTRY_VERIFY(view->hasFocus());
    EXPECT_TRUE(IsMenuItemEnabled(main, Path({"填制(&R)", "报表计算(&R)..."})));
    PressWithDialogs(view, Qt::Key_F5, Qt::NoModifier, {[](QWidget* dialog) {
                         ClickButton(dialog, CReportCalcDlg::kGo);  // 开始
                         ClickButton(dialog, CReportCalcDlg::kGo);  // 确认
                     }});
    const double balance =
        scenario.Number(QStringLiteral("Select Sum(F*MY) From P0 Where MK='4' And "
                                       "(KNO='1001' Or KNO Like '1001-*')"));
    ASSERT_GT(balance, 0);
    EXPECT_EQ(sub->GetCellLayer(1, 0, 3), QString::number(balance, 'f', 2));
}
