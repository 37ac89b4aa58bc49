// Dialogs 863, 864 and 865 driven by their control ids: the checks of a currency and of a rate
// in their order, the rate list following the selected currency, the buttons following the
// active list, deleting (kept currencies named, only the deleted ones logged), pasting from
// another year data file, and what a save tells when the disk fails under it.

#include <QLineEdit>
#include <QTest>
#include <QTreeView>

#include "ledger/currencies/dialogs/CurrencyDlg.h"
#include "ledger/currencies/dialogs/CurrencyEditDlg.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "tests/ledger/support/LedgerFixture.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/DiskFaultRuns.h"
#include "tests/support/ListDriving.h"
#include "tests/support/Screenshots.h"
#include "tests/support/Waiting.h"
#include "ui/frames/CommandIds.h"
#include "ui/lists/ClipboardRows.h"

using namespace platform::app;

namespace {

// The fixture sets up a small chart of accounts to check currencies against, and reads tables back
// as text through Rows. Set and Get work on the edit fields by control id, so a test goes through
// the same fields a user types into.
class CurrencyDialogsTest : public LedgerFixture {
protected:
    void SetUp() override {
        LedgerFixture::SetUp();
        // The accounts are replaced by three known ones. 5503 has the detail account 5503-1 below
        // it and so is not at the lowest level, while 5503-1 and 5504 are; the account checks
        // below depend on this.
        Db().Execute(QStringLiteral("Delete From SUBT"));
        for (const char* code : {"5503", "5503-1", "5504"})
            Db().Execute(QStringLiteral("Insert Into SUBT(KNO,NA,CLAS,FZ,FZN) "
                                        "Values('%1','汇兑损益',1,'0','')")
                             .arg(QLatin1String(code)));
    }
    // Codes are padded to four digits, so Currencies(3) gives 0001, 0002 and 0003 named 币1 to 币3.
    // A failed ASSERT_TRUE leaves only this helper, and the calling test goes on.
    void Currencies(int count) {
        for (int i = 1; i <= count; ++i)
            ASSERT_TRUE(InsertCurrency({QStringLiteral("%1").arg(i, 4, 10, QChar(u'0')),
                                        QStringLiteral("币%1").arg(i), ""},
                                       Db()));
    }
    // Columns are joined by a bar and rows by a blank, for example "0001|币1 0005|欧元".
    QString Rows(const QString& sql) {
        QStringList all;
        for (platform::db::Recordset set(Db(), sql); !set.IsEOF(); set.MoveNext()) {
            QStringList values;
            for (int i = 0; i < set.ColumnCount(); ++i) values << set.GetText(i);
            all << values.join(u'|');
        }
        return all.join(u' ');
    }
    static void Set(QWidget* dialog, int id, const QString& text) { Retype(dialog, id, text); }
    static QString Get(QWidget* dialog, int id) {
        return qobject_cast<QLineEdit*>(Control(dialog, id))->text();
    }
};

TEST_F(CurrencyDialogsTest, CurrencyChecksInTheirOrder) {
    Currencies(7);
    CCurrencyEditDlg dialog(Db(), {}, CCurrencyEditDlg::kAdd);
    ShowActive(&dialog);
    // With 0001 to 0007 in use, the dialog proposes the next number, shown without leading zeros.
    EXPECT_EQ(Get(&dialog, 1031), "8");
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("增加外币币种..."));
    // The rows are arranged so that each passes the checks of the rows before it and stops at a
    // later one: code range, name, account, then a code already in use. The code is shown padded
    // only once its range is accepted, so "7" turns into "0007" while "0" stays as typed.
    const struct {
        const char* code;
        const char* name;
        const char* account;
        const char* message;
        int focus;
        const char* shownCode;
    } cases[] = {
        {"0", "美元", "", "币种代码不能小于1或大于9999，请重输！", 1031, "0"},
        {"", "美元", "", "币种代码不能小于1或大于9999，请重输！", 1031, ""},
        {"7", "", "", "币名不能为空，请重输!", 1032, "0007"},
        {"7", "美元", "5503", "汇兑损益科目不存在或非最低明细科目，请重输！", 1033, "0007"},
        {"7", "美元", "5509", "汇兑损益科目不存在或非最低明细科目，请重输！", 1033, "0007"},
        {"7", "美元", "5503-1", "代码为0007的外币已存在，重新指定代码！", 1031, "0007"},
    };
    for (const auto& c : cases) {
        messages.Clear();
        Set(&dialog, 1031, QString::fromUtf8(c.code));
        Set(&dialog, 1032, QString::fromUtf8(c.name));
        Set(&dialog, 1033, QString::fromUtf8(c.account));
        ClickButton(&dialog, 1034);
        EXPECT_TRUE(dialog.isVisible()) << c.message;
        // Exactly one message is expected, so the first check that fails must also end the
        // checking.
        EXPECT_EQ(messages.Texts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ((&dialog)->window()->focusWidget(), Control(&dialog, c.focus)) << c.message;
        EXPECT_EQ(Get(&dialog, 1031), QString::fromUtf8(c.shownCode)) << c.message;
    }
    ExpectScreenshot(&dialog, "currency_edit_865");
    // Name and account still hold the valid values of the last case, 美元 and 5503-1, so a free code
    // is all that is lacking. It is stored padded, as 0012.
    Set(&dialog, 1031, "12");
    ClickButton(&dialog, 1034);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(Rows("Select WNo,Na,HO From Wbt Where WNo='0012'"), "0012|美元|5503-1");
    EXPECT_EQ(app.LogRows().back(), std::make_pair(20, QStringLiteral("设置外币(0012)：美元")));
}

TEST_F(CurrencyDialogsTest, RateChecksAndAMoveOntoATakenDate) {
    Currencies(1);
    InsertExchangeRate("0001", {"20070101", 100, 800}, Db());
    InsertExchangeRate("0001", {"20070201", 100, 790}, Db());
    CRateEditDlg add(Db(), "0001", {}, CRateEditDlg::kAdd);
    ShowActive(&add);
    EXPECT_EQ(Get(&add, 1009), "2007");
    EXPECT_EQ(Get(&add, 1010), "100");
    // Every row has a single thing wrong. 29 February is refused because 2007 is not a leap year,
    // and the last row is a valid date that already has a rate, 20070201.
    const struct {
        const char* year;
        const char* month;
        const char* day;
        const char* home;
        const char* message;
    } cases[] = {
        {"1989", "3", "1", "780", "设置的年份不合理，输入一数!"},
        {"2007", "13", "1", "780", "设置的月份不合理，输入一数!"},
        {"2007", "2", "29", "780", "设置的日期不合理，输入一数!"},
        {"2007", "3", "1", "", "本位币数不合理，输入一数!"},
        {"2007", "2", "1", "780", "当前设置日期的汇率已存在，重新指定一个日期！"},
    };
    for (const auto& c : cases) {
        messages.Clear();
        Set(&add, 1009, c.year);
        Set(&add, 1062, c.month);
        Set(&add, 1063, c.day);
        Set(&add, 1011, c.home);
        ClickButton(&add, 1012);
        EXPECT_EQ(messages.Texts(), QStringList{QString::fromUtf8(c.message)});
    }
    ExpectScreenshot(&add, "rate_edit_864");
    Set(&add, 1009, "2008");  // a leap year, and another year than the file's
    Set(&add, 1062, "2");
    Set(&add, 1063, "29");
    ClickButton(&add, 1012);
    EXPECT_FALSE(add.isVisible());

    // A change of date has to move the rate. Going from January to "02" meets the rate of 20070201
    // and must leave all three rows as they are; going on to "03" must leave nothing behind at
    // 20070101.
    CRateEditDlg modify(Db(), "0001", {"20070101", 100, 800}, CRateEditDlg::kModify);
    ShowActive(&modify);
    EXPECT_EQ(Get(&modify, 1011), "800.00");
    Set(&modify, 1062, "02");
    messages.Clear();
    ClickButton(&modify, 1012);
    EXPECT_EQ(messages.Texts(), QStringList{"当前设置日期的汇率已存在，重新指定一个日期！"});
    EXPECT_EQ(Rows("Select T,MY2 From Wbr Where WNo='0001' Order By T"),
              "20070101|800 20070201|790 20080229|780");
    Set(&modify, 1062, "03");
    ClickButton(&modify, 1012);
    EXPECT_FALSE(modify.isVisible());
    EXPECT_EQ(Rows("Select T,MY2 From Wbr Where WNo='0001' Order By T"),
              "20070201|790 20070301|800 20080229|780");
    EXPECT_EQ(app.LogRows().back(),
              std::make_pair(20, QStringLiteral("修改外币(0001)的汇率，时间：20070301")));
}

TEST_F(CurrencyDialogsTest, ListsFollowTheSelectionAndTheActiveList) {
    Currencies(5);
    InsertExchangeRate("0002", {"20070101", 100, 800}, Db());
    InsertExchangeRate("0002", {"20070201", 100, 1234567.5}, Db());
    CCurrencyDlg dialog(Db());
    ShowActive(&dialog);
    CCurrencyListCtrl& currencies = *dialog.GetCurrencyList();
    CRateListCtrl& rates = *dialog.GetRateList();
    // No currency is selected at the start, so there is nothing to list rates for.
    EXPECT_EQ(rates.GetItemCount(), 0);
    EXPECT_TRUE(dialog.IsCurrencyListActive());
    currencies.SelectOnly(1);
    EXPECT_EQ(rates.GetCurrency(), "0002");
    ASSERT_EQ(rates.GetItemCount(), 2);
    // Amounts are shown with thousands separators and without padding the decimals, so 1234567.5
    // reads 1,234,567.5.
    EXPECT_EQ(rates.GetItemText(1, 2), "1,234,567.5");
    currencies.DeselectAllItems();  // no selection: the rates stay
    EXPECT_EQ(rates.GetItemCount(), 2);
    // The currency list is active with nothing selected: 1030 adds and needs no row, whereas 1036
    // needs one to work on.
    EXPECT_TRUE(Control(&dialog, 1030)->isEnabled());
    EXPECT_FALSE(Control(&dialog, 1036)->isEnabled());

    // The rate list takes the focus: the buttons act on it; adding needs one currency chosen.
    rates.ReportView()->setFocus();
    // The active list changes in response to the focus event, so the test waits for it before
    // looking at the buttons.
    QTRY_VERIFY(!dialog.IsCurrencyListActive());
    EXPECT_FALSE(Control(&dialog, 1030)->isEnabled());
    EXPECT_TRUE(Control(&dialog, 1037)->isEnabled());
    rates.SelectOnly(0);
    EXPECT_TRUE(Control(&dialog, 1036)->isEnabled());
    // Selecting from code does not move the focus: the rate list stays active, as the rate dialog
    // opened by Enter below confirms, while 1030 becomes available because one currency is now
    // chosen.
    currencies.SelectOnly(1);
    EXPECT_TRUE(Control(&dialog, 1030)->isEnabled());
    ExpectScreenshot(&dialog, "currencies_863");

    // Enter modifies in the active list.
    WithModalDialogs([&] { PressEnter(&dialog); }, {[&](QWidget* modal) {
                         EXPECT_NE(qobject_cast<CRateEditDlg*>(modal), nullptr);
                         // Rejecting ends the modal loop; the check after it makes sure that Enter
                         // did not also close the dialog underneath.
                         static_cast<QDialog*>(modal)->reject();
                     }});
    EXPECT_TRUE(dialog.isVisible());

    // Deleting one of five selects the second of the four left.
    ShowActive(&dialog);
    currencies.ReportView()->setFocus();
    QTRY_VERIFY(dialog.IsCurrencyListActive());
    // Index 3 is currency 0004, the code the log row at the end has to name.
    currencies.SelectOnly(3);
    ClickButton(&dialog, 1037);
    EXPECT_EQ(currencies.GetItemCount(), 4);
    EXPECT_EQ(currencies.GetFirstSelected(), 1);
    EXPECT_EQ(currencies.GetSelectedCount(), 1);
    EXPECT_EQ(app.LogRows().back(), std::make_pair(20, QStringLiteral("删除外币科目：0004")));
}

TEST_F(CurrencyDialogsTest, CurrenciesInUseAreKeptAndNamed) {
    Currencies(3);
    // Ties account 5504 to currency 0001, which is what makes that currency count as used.
    Db().Execute(QStringLiteral("Update SUBT Set FZ='2',FZN='0001' Where KNO='5504'"));
    CCurrencyDlg dialog(Db());
    ShowActive(&dialog);
    CCurrencyListCtrl& currencies = *dialog.GetCurrencyList();
    currencies.SelectAllRows();
    // Leaves 0001 and 0002 selected. The used one is kept and named, which must not stop the other
    // from being deleted, and 0003 was never asked for.
    currencies.SetItemSelected(2, false);
    ClickButton(&dialog, 1037);
    EXPECT_EQ(messages.Texts(), QStringList{"外币0001已被会计科目使用，不能删除！"});
    EXPECT_EQ(Rows("Select WNo From Wbt Order By WNo"), "0001 0003");
    EXPECT_EQ(app.LogRows().back(), std::make_pair(20, QStringLiteral("删除外币科目：0002")));
}

TEST_F(CurrencyDialogsTest, PasteAddsAndLogsOnlyNewCurrencies) {
    Currencies(1);
    const QString other = app.Folder() + QStringLiteral("/2006.kvd");
    MakeYearFile(app, other, 2006);
    {
        auto source = platform::db::Database::Open(other);
        // The same code under another name: after the paste 0001 must still read 币1, which shows
        // that an existing currency is skipped and not overwritten.
        InsertCurrency({"0001", "旧币", ""}, *source);
        InsertCurrency({"0005", "欧元", "5503-1"}, *source);
    }
    CCurrencyDlg dialog(Db());
    ShowActive(&dialog);
    CCurrencyListCtrl& currencies = *dialog.GetCurrencyList();
    ui::WriteClipboardRows(521, false, Db().Name(), {"0001"});
    PressListKey(currencies, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(messages.Texts(), QStringList{"不能就地粘贴！"});

    ui::WriteClipboardRows(521, false, other, {"0001", "0005"});
    PressListKey(currencies, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Rows("Select WNo,Na From Wbt Order By WNo"), "0001|币1 0005|欧元");
    EXPECT_EQ(app.LogRows().back(), std::make_pair(20, QStringLiteral("复制外币科目：0005")));
    EXPECT_EQ(currencies.GetFirstSelected(), 1);

    const size_t logRows = app.LogRows().size();
    ui::WriteClipboardRows(521, false, other, {"0001"});
    PressListKey(currencies, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(app.LogRows().size(), logRows);  // nothing added, nothing logged

    // A source that is gone: said so, nothing pasted.
    ui::WriteClipboardRows(521, false, app.Folder() + QStringLiteral("/1999.kvd"), {"0009"});
    messages.Clear();
    PressListKey(currencies, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(messages.Texts().size(), 1);
    EXPECT_EQ(Rows("Select WNo From Wbt Order By WNo"), "0001 0005");
}

// Each save of a currency or a rate with the disk failing at each write, sync and truncate, full
// or with an I/O error (the last sync comes after the journal is finished, the change made): the
// message says what the file holds, and the dialog closes as after a save exactly when it does.
TEST_F(CurrencyDialogsTest, SavesTheDiskFailsUnderSayWhatTheFileHolds) {
    using namespace platform::db::test;
    auto disk = std::make_unique<FailingDisk>();
    // The year file opened again, now through the failing disk.
    ASSERT_TRUE(
        app.GetSession().Open(YearPath(), QStringLiteral("101"), true, QStringLiteral("kvd")));
    // Lives outside the loops because the callbacks of one run share it: the preparation fills it,
    // the command clicks in it and the checks ask whether it is still visible.
    std::unique_ptr<CPosMemoryDlg> dialog;
    // Each entry builds its dialog anew for every run, typed but not confirmed, so that the faults
    // fall on the save alone. In the expected text the currencies come before the semicolon and
    // the rates after it.
    const struct {
        const char* name;
        std::function<CPosMemoryDlg*()> open;  // the dialog with its fields typed
        int confirm;
        const char* made;  // the currencies and rates in the file after the save
    } commands[] = {
        {"add currency",
         [&] {
             auto* edit = new CCurrencyEditDlg(Db(), {}, CCurrencyEditDlg::kAdd);
             ShowActive(edit);
             Set(edit, 1031, "2");
             Set(edit, 1032, "欧元");
             return edit;
         },
         1034, "0001|美元| 0002|欧元|; 0001|20070101|800.0"},
        {"modify currency",
         [&] {
             auto* edit =
                 new CCurrencyEditDlg(Db(), {"0001", "美元", ""}, CCurrencyEditDlg::kModify);
             ShowActive(edit);
             // Changing the code to 0005 must take the rates along, so the expected rate row reads
             // 0005|20070101|800.0 although no rate was edited.
             Set(edit, 1031, "5");
             Set(edit, 1033, "5503-1");
             return edit;
         },
         1034, "0005|美元|5503-1; 0005|20070101|800.0"},
        {"add rate",
         [&] {
             auto* edit = new CRateEditDlg(Db(), "0001", {}, CRateEditDlg::kAdd);
             ShowActive(edit);
             // The year is left at the 2007 the dialog fills in, so month 3 and day 1 make
             // 20070301.
             Set(edit, 1062, "3");
             Set(edit, 1063, "1");
             Set(edit, 1011, "790");
             return edit;
         },
         1012, "0001|美元|; 0001|20070101|800.0 0001|20070301|790.0"},
        {"modify rate",
         [&] {
             auto* edit =
                 new CRateEditDlg(Db(), "0001", {"20070101", 100, 800}, CRateEditDlg::kModify);
             ShowActive(edit);
             // Only the month is retyped, so the rate moves from 20070101 to 20070201 and takes
             // the new amount 780 in the same save.
             Set(edit, 1062, "2");
             Set(edit, 1011, "780");
             return edit;
         },
         1012, "0001|美元|; 0001|20070201|780.0"},
    };
    const QString before = QStringLiteral("0001|美元|; 0001|20070101|800.0");
    // The currencies and rates as a second connection finds them in the file.
    const auto inFile = [&] {
        auto reader = platform::db::Database::Open(YearPath());
        // Both lists are built by the database in one statement. Group_Concat over no rows is
        // NULL, and joining NULL gives NULL, so each table needs at least one row for this text;
        // the preparation of a run provides them.
        return QuerySingleText(
            *reader, QStringLiteral(
                         "Select (Select Group_Concat(c,' ') From (Select "
                         "Trim(WNO)||'|'||Trim(NA)||'|'||Trim(HO) c From Wbt Order By WNO))||'; '||"
                         "(Select Group_Concat(r,' ') From (Select "
                         "Trim(WNO)||'|'||Trim(T)||'|'||MY2 r From Wbr Order By T))"));
    };
    bool sawStored = false;
    for (const auto& command : commands) {
        SCOPED_TRACE(command.name);
        int logFaults = 0;
        // The dialog closes as after a save.
        const auto saved = [&] {
            EXPECT_EQ(inFile(), command.made);
            EXPECT_FALSE(dialog->isVisible());
        };
        const int failedRuns = FailEachCall(
            *disk,
            [&] {
                // The four commands leave different rows behind, so both tables are emptied and
                // rebuilt instead of being changed back. The old dialog goes first, and the new
                // one is opened last, on rows already known to be right.
                dialog.reset();
                Db().Execute(QStringLiteral("Delete From Wbt"));
                Db().Execute(QStringLiteral("Delete From Wbr"));
                ASSERT_TRUE(InsertCurrency({"0001", "美元", ""}, Db()));
                ASSERT_TRUE(InsertExchangeRate("0001", {"20070101", 100, 800}, Db()));
                ASSERT_EQ(inFile(), before);
                messages.Clear();
                dialog.reset(command.open());
            },
            [&] { ClickButton(dialog.get(), command.confirm); },
            [&](FailingDisk::Fault fault) {
                // Just the messages that speak of the data file are counted, and there must be one
                // of them: the one that tells the user how the save ended.
                const QStringList texts =
                    WithoutLogNote(messages.Texts()).filter(QStringLiteral("数据文件"));
                ASSERT_EQ(texts.size(), 1) << messages.Texts().join(u'|').toStdString();
                const QString stored = inFile();
                switch (ToldOfFailedRun(texts.front(), fault)) {
                    case Told::Stored:
                        saved();
                        sawStored = true;
                        break;
                    case Told::NotStored:
                        EXPECT_EQ(stored, before);
                        EXPECT_TRUE(dialog->isVisible());
                        break;
                    // When the outcome could not be determined, the file may hold either state, so
                    // all that is required is that the dialog stays open with the entry in it.
                    case Told::Unknown:
                        EXPECT_TRUE(dialog->isVisible());
                        break;
                    case Told::Nothing:
                        break;
                }
            },
            [&] {
                // Reached when the save itself went through. The count is kept per command, so
                // each of the four must meet a fault that hits only the log row written after the
                // save.
                saved();
                ++logFaults;
            });
        EXPECT_GT(failedRuns, 0);
        EXPECT_GT(logFaults, 0) << "no fault fell on the log row of the save";
    }
    // One command is enough here, which is why the flag is kept outside the loop: some fault must
    // strike after the change was made, or the branch for a stored change would go untested.
    EXPECT_TRUE(sawStored) << "no fault came after a save was made";
    // The dialog works on the session's database and the database on the failing disk, so they are
    // taken down in that order before the file is opened again without the disk.
    dialog.reset();
    app.GetSession().CloseDatabase();
    disk.reset();
    ASSERT_TRUE(
        app.GetSession().Open(YearPath(), QStringLiteral("101"), true, QStringLiteral("kvd")));
}

}  // namespace
