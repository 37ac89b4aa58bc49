// Dialog 832: numbering and naming reports and sub-tables in the catalogue, driven offscreen.

#include <QLineEdit>

#include "platform/app/ScriptedMessages.h"
#include "report/dialogs/ReportSaveDlg.h"
#include "tests/report/model/support/ReportStorageFixture.h"
#include "tests/support/CoreMessagesToScript.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/Screenshots.h"

namespace {

using platform::app::IDOK;
using platform::app::ScriptedMessages;

// The seed rows are what the tests count from: mother reports 1 and 5, and under report 1 the
// sub-tables 1, 2 and, one level down, 2\4. A row of bbInfo7 with an empty sSubNo stands for the
// mother itself. A changed row here changes the proposed numbers and names that the tests expect.
class ReportSaveDlgTest : public ReportStorageFixture {
protected:
    // The base fixture comes first because the inserts go through its database.
    void SetUp() override {
        ReportStorageFixture::SetUp();
        for (const char* sql :
             {"Insert Into bbInfo(nNo,sNa) Values(1,'利润表')",
              "Insert Into bbInfo(nNo,sNa) Values(5,'资产负债表')",
              "Insert Into bbInfo7(nNo,sSubNo,sNa,srptNo) Values(1,'','利润表','')",
              "Insert Into bbInfo7(nNo,sSubNo,sNa,srptNo) Values(5,'','资产负债表','')",
              "Insert Into bbInfo7(nNo,sSubNo,sNa,srptNo) Values(1,'1','一月','')",
              "Insert Into bbInfo7(nNo,sSubNo,sNa,srptNo) Values(1,'2','二月','')",
              "Insert Into bbInfo7(nNo,sSubNo,sNa,srptNo) Values(1,'2\\4','乙','')"})
            database->Execute(QString::fromUtf8(sql));
    }

    // The dialog is shown active because Qt reports hasFocus only inside the active window, and
    // the refusal tests check the focus. The caller owns the dialog.
    std::unique_ptr<CReportSaveDlg> Open(int mode, int nNo, const QString& subNo) {
        auto dialog = std::make_unique<CReportSaveDlg>(mode, nNo, subNo, *database);
        ShowActive(dialog.get());
        return dialog;
    }

    // Types the values into the fields, presses OK and returns what was shown.
    QStringList Confirm(CReportSaveDlg& dialog,
                        std::initializer_list<std::pair<int, const char*>> values) {
        // Fields that are not listed keep their text, so later calls on the same dialog build on
        // what earlier ones typed.
        for (const auto& [id, text] : values) Retype(&dialog, id, QString::fromUtf8(text));
        // Cleared after the typing and before the click, so the returned texts come from OK alone.
        // An empty list therefore means that the values were accepted without a message.
        messages.Clear();
        ClickButton(&dialog, IDOK);
        return messages.Texts();
    }

    // The id must belong to a line edit: for another kind of control the cast gives null and the
    // call crashes.
    QString Field(CReportSaveDlg& dialog, int id) {
        return qobject_cast<QLineEdit*>(Control(&dialog, id))->text();
    }

    ScriptedMessages messages;
    CoreMessagesToScript coreMessages;
};

TEST_F(ReportSaveDlgTest, SavingAMotherProposesTheNextNumberAndRefusesBadOnes) {
    auto dialog = Open(CReportSaveDlg::kSaveMother, -1, QString());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("保存母表"));
    // The proposal is the greatest number plus one, 5 + 1 = 6, and not the first gap, which would
    // be 2.
    EXPECT_EQ(Field(*dialog, CReportSaveDlg::kMotherNo), QStringLiteral("6"));
    EXPECT_FALSE(Control(dialog.get(), CReportSaveDlg::kSubNo)->isEnabled());
    ExpectScreenshot(dialog.get(), QStringLiteral("report_save_832"));
    const struct {
        const char* number;
        const char* name;
        const char* message;
        int focus;
    } refusals[] = {
        {"", "月报", "母表号不能为空！", CReportSaveDlg::kMotherNo},
        {"0", "月报", "母表号应为大于 0 的数！", CReportSaveDlg::kMotherNo},
        {"7", "", "母表名不能为空！", CReportSaveDlg::kMotherName},
        {"5", "月报", "该报表已存在！", CReportSaveDlg::kMotherNo},
    };
    // All rows run on one dialog, so each also shows that the refusal before it left the dialog
    // usable. Every row breaks one rule only: 7 is a free number, which leaves the empty name as
    // the sole reason, and 5 is taken by a seed row.
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.message);
        EXPECT_EQ(Confirm(*dialog, {{CReportSaveDlg::kMotherNo, r.number},
                                    {CReportSaveDlg::kMotherName, r.name}}),
                  QStringList{QString::fromUtf8(r.message)});
        EXPECT_TRUE(dialog->isVisible());
        // The focus goes to the field that has to be corrected, which is the name field only when
        // the name is missing.
        EXPECT_TRUE(Control(dialog.get(), r.focus)->hasFocus());
    }
    EXPECT_TRUE(
        Confirm(*dialog, {{CReportSaveDlg::kMotherNo, "7"}, {CReportSaveDlg::kMotherName, "月报"}})
            .isEmpty());
    EXPECT_EQ(dialog->result(), IDOK);
    EXPECT_EQ(dialog->motherInfo.nNo, 7);
    EXPECT_EQ(dialog->motherInfo.sNa, QStringLiteral("月报"));
}

TEST_F(ReportSaveDlgTest, ANewSubTableNeedsAParentAndAFreeNumber) {
    auto dialog = Open(CReportSaveDlg::kNewSub, 1, QString());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("新增子表"));
    EXPECT_FALSE(Control(dialog.get(), CReportSaveDlg::kMotherNo)->isEnabled());
    // Only the top level counts: 1 and 2 exist there, so 3 is next. The 4 in 2\4 belongs to the
    // level below.
    EXPECT_EQ(Field(*dialog, CReportSaveDlg::kSubNo), QStringLiteral("3"));
    // By Unicode value 二月 would win, since 一 is U+4E00 and 二 is U+4E8C; in GBK they are D2BB and
    // B6FE, so 一月 is greater. The name of 2\4 takes no part.
    EXPECT_EQ(Field(*dialog, CReportSaveDlg::kSubName),
              QStringLiteral("一月"));  // the greatest in GBK order
    const struct {
        const char* number;
        const char* message;
    } refusals[] = {{"", "子表号不能为空！"},
                    {"3\\", "子表号不正确！"},
                    {"3\\12", "该子表无父级！"},
                    {"2\\4", "该子表已存在！"}};
    // The numbers fail for different reasons: nothing typed, an empty last level after the
    // backslash, a parent 3 that does not exist, and a number that a seed row holds.
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.message);
        EXPECT_EQ(Confirm(*dialog, {{CReportSaveDlg::kSubNo, r.number}}),
                  QStringList{QString::fromUtf8(r.message)});
        EXPECT_TRUE(Control(dialog.get(), CReportSaveDlg::kSubNo)->hasFocus());
    }
    // 2\5 passes because its parent 2 exists and the number is free, although it is not the
    // proposed one.
    EXPECT_TRUE(Confirm(*dialog, {{CReportSaveDlg::kSubNo, "2\\5"}}).isEmpty());
    EXPECT_EQ(dialog->result(), IDOK);
    EXPECT_EQ(dialog->subInfo.nNo, 1);
    EXPECT_EQ(dialog->subInfo.sSubNo, QStringLiteral("2\\5"));
}

TEST_F(ReportSaveDlgTest, BelowALevelTheNextNumberFollowsItsChildren) {
    auto dialog = Open(CReportSaveDlg::kNewSub, 1, QStringLiteral("2"));
    // Opened on sub-table 2, the dialog looks at the children of 2. The only one is 2\4, so the
    // number is 4 + 1 below the same parent and the name is that child's.
    EXPECT_EQ(Field(*dialog, CReportSaveDlg::kSubNo), QStringLiteral("2\\5"));
    EXPECT_EQ(Field(*dialog, CReportSaveDlg::kSubName), QStringLiteral("乙"));
    auto both = Open(CReportSaveDlg::kNewMotherAndSub, -1, QString());
    // There is no mother yet and so no sibling to take a name from; the bare 月 is the fallback.
    EXPECT_EQ(Field(*both, CReportSaveDlg::kSubName), QStringLiteral("月"));
    EXPECT_EQ(
        Confirm(*both, {{CReportSaveDlg::kMotherNo, "1"}, {CReportSaveDlg::kMotherName, "表"}}),
        QStringList{QStringLiteral("该报表已存在！")});
}

TEST_F(ReportSaveDlgTest, RenamingAMotherGoesThroughTheCatalogue) {
    auto dialog = Open(CReportSaveDlg::kEditMother, 5, QString());
    EXPECT_EQ(Field(*dialog, CReportSaveDlg::kMotherNo), QStringLiteral("5"));
    EXPECT_EQ(Field(*dialog, CReportSaveDlg::kMotherName), QStringLiteral("资产负债表"));
    // Number 1 belongs to the other mother. The name field still holds the old name, so the number
    // is the only thing to refuse.
    EXPECT_EQ(Confirm(*dialog, {{CReportSaveDlg::kMotherNo, "1"}}),
              QStringList{QStringLiteral("该报表已存在！")});
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(Confirm(*dialog,
                        {{CReportSaveDlg::kMotherNo, "9"}, {CReportSaveDlg::kMotherName, "资产表"}})
                    .isEmpty());
    // The row is read back from bbInfo7, so the test covers what accepting the dialog stored and
    // not just its fields.
    EXPECT_EQ(Rows(QStringLiteral("bbInfo7"), QStringLiteral("nNo=9 And sNa='资产表'")), 1);
}

}  // namespace
