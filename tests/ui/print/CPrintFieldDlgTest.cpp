// The print field dialog: numbers proposed for new fields, the number rules, system fields, the
// face rule, and a modification that is written whole or not at all.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "platform/app/Message.h"
#include "platform/app/ScriptedMessages.h"
#include "tests/support/DialogDriving.h"
#include "tests/ui/print/SpecialPrintFixture.h"
#include "ui/print/CPrintFieldDlg.h"

namespace {

using platform::app::IDCANCEL;
using platform::app::IDOK;
using platform::app::ScriptedMessages;

// Drives the print field dialog through its controls and compares the SysCsTab rows of form 12
// before and after. The constructor takes the database, the form, the field number and whether a
// field is being added; a new field passes 0 and gets its number from the dialog. After a refused
// IDOK the dialog stays open, so a test can correct the value and press again in the same dialog.
// The last test does without the fixture because it needs a narrower name column.
class CPrintFieldDlgTest : public ::testing::Test, public SpecialPrintFixture {
protected:
    // Both fields have numbers below 1000. The highest is 12, so the 1000 proposed in the first
    // test cannot simply be the highest number plus one.
    void SetUp() override {
        AddField(*db, 12, 1, QStringLiteral("金额"), 1500, 300);
        AddField(*db, 12, 12, QStringLiteral("收款人"), 300, 450);
    }
};

TEST_F(CPrintFieldDlgTest, NewFieldsAreNumberedFromOneThousand) {
    {
        CPrintFieldDlg dialog(db.get(), 12, 0, true);
        ShowActive(&dialog);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("增加打印字域"));
        EXPECT_EQ(LineEdit(&dialog, CPrintFieldDlg::kNumberEdit)->text(), QStringLiteral("1000"));
        EXPECT_EQ(LineEdit(&dialog, CPrintFieldDlg::kHeightEdit)->text(), QStringLiteral("16"));
        EXPECT_EQ(LineEdit(&dialog, CPrintFieldDlg::kWeightEdit)->text(), QStringLiteral("400"));
        EXPECT_EQ(
            qobject_cast<QComboBox*>(Control(&dialog, CPrintFieldDlg::kFaceBox))->currentText(),
            QStringLiteral("宋体"));
        TypeInto(&dialog, CPrintFieldDlg::kNameEdit, QStringLiteral("备注"));
        Retype(&dialog, CPrintFieldDlg::kXEdit, QStringLiteral("150"));
        Retype(&dialog, CPrintFieldDlg::kYEdit, QStringLiteral("600"));
        Retype(&dialog, CPrintFieldDlg::kPrintWidthEdit, QStringLiteral("12"));
        QWidget* underline = Control(&dialog, CPrintFieldDlg::kUnderlineCheck);
        // A check box reacts only on its box and label, so the click lands near the left edge and
        // not in the middle of the control.
        QTest::mouseClick(underline, Qt::LeftButton, {}, QPoint(8, underline->height() / 2));
        ClickButton(&dialog, IDOK);
        EXPECT_EQ(dialog.result(), IDOK);
        EXPECT_EQ(dialog.GetItem().number, 1000);
    }
    // The sixth number holds two values: print width times ten plus the underline flag, here 12 *
    // 10 + 1 = 121.
    EXPECT_EQ(Stored(12, 1000), QStringLiteral("150 600 16 400 0 121 宋体"));

    CPrintFieldDlg next(db.get(), 12, 0, true);
    ShowActive(&next);
    // Now that 1000 is taken, the proposal moves on to 1001.
    EXPECT_EQ(LineEdit(&next, CPrintFieldDlg::kNumberEdit)->text(), QStringLiteral("1001"));
    // One object collects the messages of both attempts: 999 falls below the limit for new fields,
    // and 1000 passes that limit but is already in use.
    ScriptedMessages messages;
    Retype(&next, CPrintFieldDlg::kNumberEdit, QStringLiteral("999"));
    ClickButton(&next, IDOK);
    Retype(&next, CPrintFieldDlg::kNumberEdit, QStringLiteral("1000"));
    ClickButton(&next, IDOK);
    EXPECT_EQ(messages.Texts(), (QStringList{QStringLiteral("用户自定义字域的序号应不小于1000！"),
                                             QStringLiteral("字域序号重复！")}));
    EXPECT_EQ(messages.Shown()[0].icon, 0);
    EXPECT_TRUE(next.isVisible());
    EXPECT_EQ(next.focusWidget(), Control(&next, CPrintFieldDlg::kNumberEdit));
    // Two fields from SetUp and the one saved above make three, so neither refused attempt has
    // written a row.
    EXPECT_EQ(Count(QStringLiteral("SysCsTab Where Cs=12")), 3);
}

TEST_F(CPrintFieldDlgTest, ChangingANumberKeepsItUniqueAndMayMakeASystemField) {
    // Arial is not among the faces the dialog offers. The box therefore opens with no entry
    // selected, index -1, although the row does name a face.
    AddField(*db, 12, 1000, QStringLiteral("备注"), 150, 600, QStringLiteral("Arial"));
    AddField(*db, 12, 1001, QStringLiteral("附言"), 150, 700);
    {
        CPrintFieldDlg dialog(db.get(), 12, 1000, false);
        ShowActive(&dialog);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("修改打印字域属性"));
        EXPECT_EQ(LineEdit(&dialog, CPrintFieldDlg::kNameEdit)->text(), QStringLiteral("备注"));
        EXPECT_EQ(
            qobject_cast<QComboBox*>(Control(&dialog, CPrintFieldDlg::kFaceBox))->currentIndex(),
            -1);
        ScriptedMessages messages;
        // 1001 belongs to the other field. Accepting it would leave two rows with one number, so
        // both rows are compared afterwards.
        Retype(&dialog, CPrintFieldDlg::kNumberEdit, QStringLiteral("1001"));
        ClickButton(&dialog, IDOK);
        EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("字域序号重复！")});
        EXPECT_EQ(Stored(12, 1000), QStringLiteral("150 600 16 400 0 0 Arial"));
        EXPECT_EQ(Stored(12, 1001), QStringLiteral("150 700 16 400 0 0 宋体"));

        // Below 1000 is refused only for new fields; a face of its own becomes 宋体.
        Retype(&dialog, CPrintFieldDlg::kNumberEdit, QStringLiteral("500"));
        ClickButton(&dialog, IDOK);
        EXPECT_EQ(dialog.result(), IDOK);
    }
    // Changing the number moves the field: the row under 1000 must be gone, or the form would hold
    // the field twice.
    EXPECT_EQ(Stored(12, 1000), QString());
    EXPECT_EQ(Stored(12, 500), QStringLiteral("150 600 16 400 0 0 宋体"));

    // With 500 the field now counts as a system field. Its number and name are locked, its place
    // can still be changed, and the focus starts at X, the first of the controls checked here that
    // accepts input.
    CPrintFieldDlg system(db.get(), 12, 500, false);
    ShowActive(&system);
    EXPECT_TRUE(LineEdit(&system, CPrintFieldDlg::kNumberEdit)->isReadOnly());
    EXPECT_TRUE(LineEdit(&system, CPrintFieldDlg::kNameEdit)->isReadOnly());
    EXPECT_FALSE(LineEdit(&system, CPrintFieldDlg::kXEdit)->isReadOnly());
    EXPECT_EQ(system.focusWidget(), Control(&system, CPrintFieldDlg::kXEdit));
}

TEST_F(CPrintFieldDlgTest, AMissingFieldIsReportedAndTheDialogCloses) {
    ScriptedMessages messages;
    CPrintFieldDlg dialog(db.get(), 12, 777, false);
    // Nothing presses a button here, so DoModal has to come back by itself after the message. If
    // the dialog stayed open, the test would hang.
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("该字域不存在！")});
}

TEST(CPrintFieldDlg, ARefusedWriteKeepsTheFieldAsItWas) {
    // Names of at most ten bytes fit this table: a longer one is refused when it is inserted,
    // after the old row was deleted.
    QTemporaryDir dir;
    // The name column is the narrow one, since the value of even a plain field, such as "150 600
    // 16 400 0 0 宋体", is longer than ten bytes.
    auto db = platform::db::Database::Create(dir.filePath(QStringLiteral("narrow.KVD")));
    db->Execute(
        QStringLiteral("CREATE TABLE SYSCSTAB(CS LONG,CSN LONG,CSNA CHAR(10),CSVAL CHAR(200))"));
    SpecialPrintFixture::AddField(*db, 12, 1000, QStringLiteral("备注"), 150, 600);

    CPrintFieldDlg dialog(db.get(), 12, 1000, false);
    ShowActive(&dialog);
    // Six Chinese characters take 12 bytes in GBK, two more than the column holds, while the old
    // name needs only four.
    Retype(&dialog, CPrintFieldDlg::kNameEdit, QStringLiteral("收款单位全称"));
    Retype(&dialog, CPrintFieldDlg::kXEdit, QStringLiteral("9"));
    ScriptedMessages messages;
    ClickButton(&dialog, IDOK);
    EXPECT_EQ(messages.Shown().size(), 1u);
    EXPECT_TRUE(dialog.isVisible());
    // Finding the old name proves that the deletion was undone together with the failed insert.
    // The value checked next must still begin with 150 and not with the 9 typed into X.
    EXPECT_EQ(QuerySingleText(*db, "Select RTrim(CsNa) From SysCsTab Where Cs=12 And CsN=1000"),
              QStringLiteral("备注"));
    EXPECT_EQ(QuerySingleText(*db, "Select RTrim(CsVal) From SysCsTab Where Cs=12 And CsN=1000"),
              QStringLiteral("150 600 16 400 0 0 宋体"));
}

}  // namespace
