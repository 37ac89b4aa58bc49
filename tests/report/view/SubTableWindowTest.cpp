// A sub-table in its report window: the storage-form switches of the Edit menu, which belong to
// the mother table and its stored layout, and the current cell's editor on a cell whose mother
// text stands in every sub-table.

#include <QAction>
#include <QDir>
#include <QTest>

#include "report/BbDataType.h"
#include "report/document/VoduDoc.h"
#include "report/view/VoduChildFrm.h"
#include "report/view/VoduSplitter.h"
#include "report/view/VoduView.h"
#include "shell/mainframe/QvMainFrm.h"
#include "tests/report/support/CalculatorFixture.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/MenuDriving.h"

namespace {

const QChar kLayer(0x01);
const QStringList kFileForm{QStringLiteral("编辑(&E)"), QStringLiteral("表保存格式：文件")};
const QStringList kDatabaseForm{QStringLiteral("编辑(&E)"), QStringLiteral("表保存格式：数据库")};

class SubTableWindowTest : public CalculatorFixture {
protected:
    void SetUp() override {
        CalculatorFixture::SetUp();
        ASSERT_TRUE(main.Create());
        ShowActive(&main);
        // Report 1 "示范报表": A1 holds the mother text, B2 is left to the sub-tables; its
        // sub-table 12 holds 5000 there.
        CVoduData data;
        data.nColNum = 3;
        data.nRowNum = 2;
        data.SizeArrays();
        data.sNa = QStringLiteral("示范报表");
        data.cellText[data.CellIndex(0, 0)] = QStringLiteral("示范报表");
        data.SaveAll(1, QString(), false, Db());
        data.cellText[data.CellIndex(1, 1)] = QString(3, kLayer) + QStringLiteral("5000");
        data.sTableNa = QStringLiteral("月");
        data.SaveSubTable(1, QStringLiteral("12"), false, Db());
    }
    void TearDown() override {
        for (platform::app::ChildFrame* child : main.GetChildFrames())
            if (platform::app::Document* document = child->GetActiveDocument())
                document->OnCloseDocument();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    platform::db::Database& Db() { return *app.GetDataFileDatabase(); }

    // Opens the stored report (mother or sub-table) in its window, the first pane focused.
    CVoduDoc* Open(int no, const QString& subNo) {
        auto* reports = dynamic_cast<CBbDataType*>(app.FindDataType(3));
        if (!reports) return nullptr;
        doc = dynamic_cast<CVoduDoc*>(reports->OpenReport(QString(), true, no, subNo, false));
        if (!doc) return nullptr;
        auto* frame = qobject_cast<CVoduChildFrm*>(doc->GetFrames().front());
        frame->resize(700, 400);
        ShowActive(frame);
        view = frame->GetSplitter()->Pane(0, 0);
        view->setFocus();
        return doc;
    }
    // The mother table as the year file holds it: its cells' mother texts and its size.
    QStringList StoredMother() {
        CVoduData stored;
        stored.LoadFromDatabase(1, QString(), false, Db());
        QStringList texts{QString::number(stored.nColNum), QString::number(stored.nRowNum),
                          stored.sNa};
        for (const QString& cell : stored.cellText) texts << CVoduData::GetLayer(cell, 0);
        return texts;
    }
    bool Checked(const QStringList& path) {
        QAction* item = MenuItem(&main, path);
        return item && item->isChecked();
    }
    QString WindowTitle() { return doc->GetFrames().front()->windowTitle(); }
    // The texts the pane draws.
    QStringList DrawnTexts() {
        CVoduView::DrawTrace trace;
        view->SetDrawTrace(&trace);
        view->grab();
        view->SetDrawTrace(nullptr);
        QStringList texts;
        for (const auto& run : trace.runs) texts << run.text;
        return texts;
    }

    CQvMainFrm main;
    CVoduDoc* doc = nullptr;
    CVoduView* view = nullptr;
};

}  // namespace

TEST_F(SubTableWindowTest, TheStorageFormOfASubTableIsItsMothersAndSavingKeepsTheMother) {
    ASSERT_NE(Open(1, QStringLiteral("12")), nullptr);
    ASSERT_EQ(doc->bSubTable, 1);
    const QString title = WindowTitle();
    EXPECT_EQ(title, QStringLiteral("(1)示范报表\\12"));
    const QStringList mother = StoredMother();

    // The form shows, but a sub-table is not switched away from its mother's form.
    EXPECT_TRUE(Checked(kDatabaseForm));
    EXPECT_FALSE(Checked(kFileForm));
    EXPECT_FALSE(IsMenuItemEnabled(&main, kDatabaseForm));
    EXPECT_FALSE(IsMenuItemEnabled(&main, kFileForm));
    EXPECT_EQ(WindowTitle(), title);
    EXPECT_EQ(doc->bSubTable, 1);
    EXPECT_EQ(doc->bDatabase, 1);

    // A value typed in A2 and Ctrl+S: the sub-table's rows take it, the mother stays as stored
    // and nothing asked.
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClicks(view, QStringLiteral("77"));
    ASSERT_EQ(doc->GetCellLayer(0, 1, 3), QStringLiteral("77"));
    QTest::keyClick(view, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(doc->IsReportModified(), 0);
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join(u'|').toStdString();
    CVoduData sub;
    sub.LoadFromDatabase(1, QStringLiteral("12"), false, Db());
    EXPECT_EQ(CVoduData::GetLayer(sub.CellText(0, 1), 3), QStringLiteral("77"));
    EXPECT_EQ(CVoduData::GetLayer(sub.CellText(1, 1), 3), QStringLiteral("5000"));
    EXPECT_EQ(StoredMother(), mother);
    EXPECT_EQ(WindowTitle(), title);
}

TEST_F(SubTableWindowTest, TheMotherTableSwitchesItsStorageForm) {
    ASSERT_NE(Open(1, QString()), nullptr);
    EXPECT_TRUE(IsMenuItemEnabled(&main, kFileForm));
    ASSERT_TRUE(ChooseMenuItem(&main, kFileForm));
    EXPECT_EQ(doc->bDatabase, 0);
    EXPECT_TRUE(Checked(kFileForm));
    ASSERT_TRUE(ChooseMenuItem(&main, kDatabaseForm));
    EXPECT_EQ(doc->bDatabase, 1);
    EXPECT_EQ(WindowTitle(), QStringLiteral("(1)示范报表"));
}

TEST_F(SubTableWindowTest, ACellWithTheMothersTextShowsItWhileCurrentAndTakesNoTyping) {
    ASSERT_NE(Open(1, QStringLiteral("12")), nullptr);
    ASSERT_EQ(doc->GetEditLayer(), 3);
    // A1 is the current cell: its editor shows the mother's text, as the cell shows it when
    // the cursor is elsewhere.
    ASSERT_EQ(doc->GetData().nCurCol, 0);
    ASSERT_EQ(doc->GetData().nCurRow, 0);
    EXPECT_TRUE(DrawnTexts().contains(QStringLiteral("示范报表")))
        << DrawnTexts().join(u'|').toStdString();
    // Typing, Delete and Backspace leave it as it is, and the sub-table unchanged.
    const QString a1 = doc->GetData().CellText(0, 0);
    QTest::keyClicks(view, QStringLiteral("x"));
    QTest::keyClick(view, Qt::Key_End);
    QTest::keyClick(view, Qt::Key_Backspace);
    QTest::keyClick(view, Qt::Key_Home);
    QTest::keyClick(view, Qt::Key_Delete);
    EXPECT_EQ(doc->GetData().CellText(0, 0), a1);
    EXPECT_EQ(CVoduData::GetLayer(a1, 0), QStringLiteral("示范报表"));
    EXPECT_EQ(doc->IsReportModified(), 0);
    EXPECT_TRUE(DrawnTexts().contains(QStringLiteral("示范报表")));
    // Away from it and back: the same text.
    QTest::keyClick(view, Qt::Key_Right);
    EXPECT_TRUE(DrawnTexts().contains(QStringLiteral("示范报表")));
    QTest::keyClick(view, Qt::Key_Left);
    EXPECT_TRUE(DrawnTexts().contains(QStringLiteral("示范报表")));

    // B2, left to the sub-tables, shows and edits the sub-table's value.
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Right);
    EXPECT_TRUE(DrawnTexts().contains(QStringLiteral("5000")));
    QTest::keyClick(view, Qt::Key_End);
    QTest::keyClicks(view, QStringLiteral("1"));
    EXPECT_EQ(doc->GetCellLayer(1, 1, 3), QStringLiteral("50001"));
}
