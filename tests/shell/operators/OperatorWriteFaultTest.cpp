// The administrator's and the operator's dialogs when the disk fails under their writes: at every
// write, sync and truncate of the change, full or with an I/O error, the dialog shows the
// engine's message with what the file now holds, read back from it; it stays open exactly when
// the change is not stored, and no exception leaves the event handler.

#include <QTest>
#include <QTreeView>

#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "shell/operators/OperatorEditDlg.h"
#include "shell/operators/OperatorListCtrl.h"
#include "shell/operators/OperatorRightsDlg.h"
#include "shell/operators/PasswordDlg.h"
#include "shell/operators/RightListCtrl.h"
#include "tests/shell/support/AdminFixture.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/DiskFaultRuns.h"

namespace {

using platform::db::test::FailingDisk;

const QString kStored = QStringLiteral("数据文件中已经保存了这次修改，不必再做一次。");
const QString kNotStored = QStringLiteral("数据文件中没有保存这次修改。");
const QString kUnknown = QStringLiteral(
    "无法读出数据文件中现有的内容，请重新打开数据文件，查看这次修改是否已经保存后再做。");

class OperatorWriteFaultTest : public AdminFixture {
protected:
    void SetUp() override {
        AdminFixture::SetUp();
        Db().Execute(QStringLiteral("Insert Into OPR(OPNO,NA,PSD) Values('105','王五','')"));
        Db().Execute(QStringLiteral("Insert Into PWR(OPNO,PWR) Values('105','0006')"));
        // The year file opened again, now through the failing disk.
        disk = std::make_unique<FailingDisk>();
        Login(YearPath(2007), QStringLiteral("101"));
    }
    void TearDown() override {
        app.GetSession().CloseDatabase();
        disk.reset();
        AdminFixture::TearDown();
    }

    // A value read from the year file by a connection of its own, as another program sees it.
    QString InFile(const QString& sql) {
        auto reader = platform::db::Database::Open(YearPath(2007));
        platform::db::Recordset rows(*reader, sql);
        return rows.IsEOF() ? QStringLiteral("<none>") : rows.GetText(0);
    }

    // One change made through its dialog, how to undo it, and whether the file holds it.
    struct Change {
        const char* name;
        std::function<bool()> make;  // drives the dialog; true when the window took the change
        std::function<bool()> stored;
        std::function<void()> undo;
    };

    // The change with the disk failing at each of its writes, syncs and truncates in turn.
    void FailEveryCall(const Change& change) {
        using namespace platform::db::test;
        SCOPED_TRACE(change.name);
        ASSERT_TRUE(change.make());
        ASSERT_TRUE(change.stored());
        change.undo();
        bool taken = false;
        bool sawStored = false;
        const auto made = [&] {
            EXPECT_TRUE(change.stored());
            EXPECT_TRUE(taken) << "the window goes on as after the change";
        };
        const int failedRuns = FailEachCall(
            *disk,
            [&] {
                if (change.stored()) change.undo();
                messages.Clear();
            },
            [&] { taken = change.make(); },
            [&](FailingDisk::Fault fault) {
                const bool stored = change.stored();
                const QStringList texts = WithoutLogNote(messages.Texts());
                ASSERT_EQ(texts.size(), 1) << messages.Texts().join(u'|').toStdString();
                const QString shown = texts.front();
                if (shown.endsWith(kUnknown)) {
                    // A full disk may refuse even the reading: the window stays for another try.
                    EXPECT_EQ(fault, FailingDisk::Fault::Full);
                    EXPECT_FALSE(taken);
                } else {
                    EXPECT_EQ(taken, stored)
                        << "the window goes on as if stored exactly when it is";
                    EXPECT_TRUE(shown.endsWith(stored ? kStored : kNotStored))
                        << shown.toStdString();
                }
                EXPECT_FALSE(shown.startsWith(QStringLiteral("操作没有完成")))
                    << "an exception left the event handler";
                sawStored = sawStored || (stored && shown.endsWith(kStored));
            },
            made);
        EXPECT_GT(failedRuns, 0);
        EXPECT_TRUE(sawStored) << "no fault came after the change was stored";
        if (change.stored()) change.undo();
    }

    std::unique_ptr<FailingDisk> disk;
};

// Selects the operator of that number alone in the list.
void SelectOnly(COperatorListCtrl& list, QStringView number) {
    for (int row = 0; row < list.GetItemCount(); ++row)
        list.SetItemSelected(row, list.GetItemText(row, 0) == number);
}

TEST_F(OperatorWriteFaultTest, EveryDialogTellsWhatTheFileHoldsAfterADiskFault) {
    const QString passwordOf101 =
        QStringLiteral("Select iif(PSD Is Null,'',PSD) From OPR Where OPNO='101'");
    const auto operatorNamed = [&](const char* number) {
        return InFile(
            QStringLiteral("Select NA From OPR Where OPNO='%1'").arg(QLatin1String(number)));
    };
    const Change changes[] = {
        {"password",
         [&] {
             CPasswordDlg dialog(Db(), QStringLiteral("101"));
             ShowActive(&dialog);
             ClickButton(&dialog, 1);  // the old password: none
             TypeInto(&dialog, 1005, QStringLiteral("abc"));
             TypeInto(&dialog, 1006, QStringLiteral("abc"));
             ClickButton(&dialog, 1);
             return !dialog.isVisible();
         },
         [&] { return InFile(passwordOf101) == u"abc"; },
         [&] {
             Db().Execute(QStringLiteral("Update OPR Set PSD=NULL Where OPNO='101'"));
             app.GetSession().SetPassword(QString());
         }},
        {"new operator",
         [&] {
             COperatorEditDlg dialog(Db(), QStringLiteral("106"), QStringLiteral("赵六"), true);
             ShowActive(&dialog);
             ClickButton(&dialog, 1);
             return !dialog.isVisible();
         },
         [&] { return operatorNamed("106") == u"赵六"; },
         [&] { Db().Execute(QStringLiteral("Delete From OPR Where OPNO='106'")); }},
        {"renumbered operator",
         [&] {
             COperatorEditDlg dialog(Db(), QStringLiteral("105"), QStringLiteral("王五"), false);
             ShowActive(&dialog);
             Retype(&dialog, COperatorEditDlg::kNumber, QStringLiteral("107"));
             ClickButton(&dialog, 1);
             return !dialog.isVisible();
         },
         [&] { return operatorNamed("107") == u"王五" && operatorNamed("105") == u"<none>"; },
         [&] {
             Db().Execute(QStringLiteral("Update OPR Set OPNO='105' Where OPNO='107'"));
             Db().Execute(QStringLiteral("Update PWR Set OPNO='105' Where OPNO='107'"));
         }},
        {"deleted operator",
         [&] {
             COperatorRightsDlg dialog(Db());
             ShowActive(&dialog);
             COperatorListCtrl& list = *dialog.GetOperatorList();
             SelectOnly(list, u"105");
             QTest::keyClick(list.ReportView(), Qt::Key_Delete);
             for (int row = 0; row < list.GetItemCount(); ++row)
                 if (list.GetItemText(row, 0) == u"105") return false;
             return true;
         },
         [&] { return operatorNamed("105") == u"<none>"; },
         [&] {
             Db().Execute(QStringLiteral("Insert Into OPR(OPNO,NA,PSD) Values('105','王五','')"));
             Db().Execute(QStringLiteral("Insert Into PWR(OPNO,PWR) Values('105','0006')"));
         }},
        {"right taken away",
         [&] {
             COperatorRightsDlg dialog(Db());
             ShowActive(&dialog);
             COperatorListCtrl& list = *dialog.GetOperatorList();
             SelectOnly(list, u"105");
             CRightListCtrl& rights = *dialog.GetRightList();
             EXPECT_TRUE(rights.ui::ListControl::GetItemCheck(0));
             rights.ui::ListControl::SetItemCheck(0, false);
             return !rights.ui::ListControl::GetItemCheck(0);
         },
         [&] {
             return InFile(QStringLiteral(
                        "Select Count(*) From PWR Where OPNO='105' And PWR='0006'")) == u"0";
         },
         [&] { Db().Execute(QStringLiteral("Insert Into PWR(OPNO,PWR) Values('105','0006')")); }},
    };
    for (const Change& change : changes) FailEveryCall(change);
}

}  // namespace
