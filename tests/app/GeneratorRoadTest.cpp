// The README's road to the voucher generator: the business data file is not the program's own,
// another program keeps it. The test writes one as that program would, holding only the tables
// and columns the README lists, beside the year file and named by the year; then, by menus and
// keys, it is made the generator's data source, its codes are related to ledger accounts, the
// purchase generator is chosen, and a voucher window fills a voucher from the file's purchase
// and saves it. The file learns which voucher booked its document.

#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QTest>

#include "business/choosers/GoodsDocListDlg.h"
#include "business/relationdlg/GeneratorRelationDlg.h"
#include "business/relationdlg/GeneratorRelationItemDlg.h"
#include "business/sourcedlg/GeneratorSelectDlg.h"
#include "business/sourcedlg/GeneratorSourceDlg.h"
#include "ledger/LedgerCommands.h"
#include "ledger/voucherdoc/QvzwpzDoc.h"
#include "ledger/voucherdoc/QvzwpzView.h"
#include "platform/app/ChildFrame.h"
#include "platform/app/MessageCodes.h"
#include "platform/db/Database.h"
#include "shell/mainframe/QvMainFrm.h"
#include "tests/app/scenario/RoadDriving.h"
#include "tests/app/scenario/Scenario.h"
#include "tests/app/scenario/ScenarioData.h"
#include "tests/app/scenario/Steps.h"
#include "tests/app/scenario/VoucherWindow.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/ListDriving.h"
#include "tests/support/MenuDriving.h"
#include "tests/support/Waiting.h"
#include "ui/dialogs/CMaskedEdit.h"
#include "ui/lists/ListControl.h"

using namespace scenario;

namespace generator_road {

const QString kSettings = QStringLiteral("设置(&S)");

// What the business program leaves in the file, no more: the month calendar, a warehouse, a
// goods item, a supplier and one purchase of four tonnes of steel in March, not yet booked.
const char* const kBusinessFile[] = {
    "CREATE TABLE SysCsTab(CS LONG,CSN LONG,CSNA CHAR(200),CSVAL CHAR(200))",
    "CREATE TABLE GdLib(KNO CHAR(2),NA CHAR(30))",
    "CREATE TABLE CH(KNO CHAR(14),NA CHAR(30))",
    "CREATE TABLE Frd(YW CHAR(1),KNO CHAR(14),NA CHAR(40))",
    "CREATE TABLE OPR(OPNO CHAR(3),NA CHAR(8),PSD CHAR(10))",
    "CREATE TABLE GdDir(Yw CHAR(1),GNo CHAR(6),PTT CHAR(2),PT CHAR(8),TT CHAR(2),T CHAR(8),"
    "Cer CHAR(4),STT CHAR(2),ST CHAR(8),SCer CHAR(4),DPY CHAR(4),DNo CHAR(10),FNo CHAR(14),"
    "Op0 CHAR(3),Op1 CHAR(3),Op2 CHAR(3),Op3 CHAR(3))",
    "CREATE TABLE P3(YW CHAR(1),GNO CHAR(6),PTT CHAR(2),PT CHAR(8),TT CHAR(2),CER CHAR(4),"
    "FNO CHAR(14),CNO CHAR(2),KNO CHAR(14),MRY CHAR(40),NU DOUBLE,F LONG,MY DOUBLE,MYM DOUBLE,"
    "MyPercent DOUBLE,MYS DOUBLE,TAX DOUBLE,RN LONG)",
    "INSERT INTO GdLib VALUES('01','材料库')",
    "INSERT INTO CH VALUES('1','钢材')",
    "INSERT INTO Frd VALUES('0','1','钢铁公司')",
    "INSERT INTO OPR VALUES('101','张三','')",
    "INSERT INTO GdDir VALUES('0','000001','03','20070305','','','','','','','','','1','','',"
    "'','')",
    "INSERT INTO P3 VALUES('0','000001','03','20070305','','','1','01','1','',4,1,8000,0,0,0,0,1)",
};

QString BusinessFile() {
    return Scenario::SetFolder() + QStringLiteral("/2007.CHD");
}

void WriteTheBusinessFile() {
    QFile::remove(BusinessFile());
    auto file = platform::db::Database::Create(BusinessFile());
    for (const char* sql : kBusinessFile) file->Execute(QString::fromUtf8(sql));
    for (int month = 1; month <= 12; ++month)
        file->Execute(QStringLiteral("INSERT INTO SysCsTab VALUES(4,%1,'','2007%201')")
                          .arg(month)
                          .arg(month, 2, 10, QChar(u'0')));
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

// "account|direction|amount" of the stored lines of the voucher.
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
                         scenario.Number(QStringLiteral("Select Sum(MY)") + where.arg(rn)), 'f', 2);
    return lines;
}

TEST(TheGeneratorRoad, TurnsTheOtherProgramsPurchaseIntoASavedVoucher) {
    Scenario scenario;
    ASSERT_TRUE(scenario.Start());
    SetUpTheBooks(scenario);
    ASSERT_FALSE(::testing::Test::HasFailure());
    Scenario::SetToday(QDate(2007, 3, 20));
    WriteTheBusinessFile();
    CQvMainFrm* main = scenario.Frame();
    // Operator 102 holds every right of the books, the generator's among them.
    ASSERT_TRUE(LogInByMenu(scenario, Of(kAccountant.number)));
    ASSERT_NE(ClickFormRow(scenario, kLedgerModule, QStringLiteral("记账凭证")), nullptr);
    scenario.Messages().Clear();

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

    // 设置 → 凭证生成器的数据关联: the store's goods to 1403, the supplier to 2202; Esc closes.
    WithModalDialog(
        [&] {
            ChooseMenuItem(main, {kSettings, QStringLiteral("凭证生成器的数据关联")});
        },
        [](QWidget* dialog) {
            Relate(dialog, 0, QStringLiteral("1403"), QStringLiteral("01"));
            Relate(dialog, 6, QStringLiteral("2202"), QString());
            ShowActive(dialog);
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
    EXPECT_EQ(scenario.Count(QStringLiteral("Select Count(*) From PzMakerKno")), 2)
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
    view->SetCurrentCell(row, position, 0, foot ? QStringLiteral("FOOT") : QStringLiteral("HEAD"));
    QTest::keyClick(view, Qt::Key_F2);
    view->SetCurrentCell(0, 0, 0, QStringLiteral("TEXT"));

    // A right click in the grid → 凭证生成器...: the chooser lists March's purchase; it is
    // clicked and opened with Alt+S.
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
    EXPECT_EQ(StoredLines(scenario, month, number),
              (QStringList{QStringLiteral("1403|1|8000.00"), QStringLiteral("2202|-1|8000.00")}));
    EXPECT_EQ(
        Scenario::FileRows(BusinessFile(),
                           QStringLiteral("Select TT||'/'||Cer From GdDir Where GNo='000001'")),
        (std::vector<QVariantList>{{month + u'/' + number}}));
}

}  // namespace generator_road
