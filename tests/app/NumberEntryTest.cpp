// Every number field of the program's dialogs and of the toolkit's dialogs it opens, fed the
// numbers as an input method gives them, a plain "12.5" and a word (tests/support/NumberEntry.h):
// each field shows the number meant, or refuses it with the beep and the note and keeps what it
// had, never another number, and refuses the word where it is entered, not first on OK; only a
// paper box takes the paper's name. The table lists every field a person can type a number into,
// one row a field.

#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <functional>
#include <set>

#include "books/balances/BalanceQueryDlg.h"
#include "books/interest/InterestCondDlg.h"
#include "books/interest/InterestPostDlg.h"
#include "books/search/RecordSearchDlg.h"
#include "business/customers/dialogs/CustomerDlgs.h"
#include "business/goods/dialogs/GoodsDlgs.h"
#include "business/warehouses/dialogs/WarehouseDlgs.h"
#include "core/text/TextArray.h"
#include "ledger/accounts/dialogs/AccountAttrDlg.h"
#include "ledger/accounts/dialogs/AccountDlg.h"
#include "ledger/accounts/dialogs/AccountEditDlg.h"
#include "ledger/currencies/dialogs/CurrencyEditDlg.h"
#include "ledger/entrytypes/dialogs/EntryTypeEditDlg.h"
#include "ledger/templates/EntryTemplateEditDlgs.h"
#include "platform/app/FontDialog.h"
#include "platform/app/FrameworkCommands.h"
#include "platform/db/Database.h"
#include "report/dialogs/ReportSaveDlg.h"
#include "report/format/FormatDialogs.h"
#include "report/groups/ReportGroupDialogs.h"
#include "report/printing/ReportPageSetupDlg.h"
#include "shell/app/SystemApp.h"
#include "shell/mainframe/QvMainFrm.h"
#include "shell/makevoucher/MakeVoucherDlg.h"
#include "shell/months/BusinessMonthDlg.h"
#include "shell/months/BusinessMonthListCtrl.h"
#include "shell/operators/OperatorEditDlg.h"
#include "shell/relations/RelationTopicDlg.h"
#include "shell/yearfiles/NewYearFileDlg.h"
#include "single/entries/XmEntryDialogs.h"
#include "single/reconciliation/XmReconcileDlg.h"
#include "tests/app/scenario/BusinessDataFile.h"
#include "tests/app/scenario/Scenario.h"
#include "tests/support/CommandDriving.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/ListDriving.h"
#include "tests/support/NumberEntry.h"
#include "ui/frames/CommandIds.h"
#include "ui/input/NumberFields.h"
#include "ui/print/CFormPageSetupDlg.h"
#include "ui/print/CListPageSetupDlg.h"
#include "ui/print/CListViewPageSetupDlg.h"
#include "ui/print/CPrintFieldDlg.h"
#include "ui/print/CPrintStyle.h"
#include "ui/print/CSpecialPrintDlg.h"
#include "ui/print/SpecialPrintForms.h"

namespace {

using Find = std::function<QWidget*(QWidget* dialog)>;

// One line of the table: which control to look up and what to expect of it. Nothing here points at
// a widget, because the rows are built before any dialog exists; CheckDialog runs the finder on
// the open dialog.
struct FieldRow {
    const char* name;  // as the dialog labels the field
    // Run once the dialog is up. A null result is allowed and becomes a test failure in
    // CheckDialog that names the row.
    Find find;
    // Handed unchanged to CheckNumberEntry as the expectation for this field. The rows use kNone,
    // kDigits, kNoSign, kAnyNumber and kPaperText from the number entry support, so a field whose
    // input rule changes needs another of these here.
    const char* shows;
};

// The dialog's control with that id.
Find Id(int id) {
    // The id is captured by value, since the finder sits in the table and is called long after
    // Id() has returned.
    return [id](QWidget* dialog) { return Control(dialog, id); };
}

// The n-th spin box of one of the toolkit's own dialogs, whose controls carry no ids.
Find NthSpinBox(int n) {
    // Counts from 0 over the visible spin boxes only, in the order findChildren gives them. The
    // position is the sole key, so a toolkit that adds, hides or reorders a box shifts the rows
    // that use this finder.
    return [n](QWidget* dialog) -> QWidget* {
        QList<QAbstractSpinBox*> spins;
        // Visibility is asked relative to the dialog, so a box the dialog itself hides takes no
        // number. With boxes A, B (hidden) and C, n = 1 finds C.
        for (QAbstractSpinBox* spin : dialog->findChildren<QAbstractSpinBox*>())
            if (spin->isVisibleTo(dialog)) spins << spin;
        // With six visible boxes, n = 5 is the last one and n = 6 gives null, which CheckDialog
        // reports instead of reading past the end of the list.
        return n < spins.size() ? spins[n] : nullptr;
    };
}

// The control with that object name, as the toolkit names its own.
Find Named(const char* name) {
    // Only the pointer is captured, not the characters, so the name must live as long as the
    // finder. The string literals in the table do.
    return
        [name](QWidget* dialog) { return dialog->findChild<QWidget*>(QString::fromLatin1(name)); };
}

// Reads back what a field shows, as plain number text that can be compared with the expected one.
// Each kind of control is tried in turn: a spin box drops its prefix and suffix, a combo box drops
// one trailing percent sign ("100%" becomes "100"), and a line edit is taken as it is.
QString TextOf(QWidget* control) {
    // Without the unit a spin box shows after its number ("12.5mm").
    if (auto* spin = qobject_cast<QSpinBox*>(control)) return spin->cleanText();
    // QSpinBox and QDoubleSpinBox need a branch each, because their common base QAbstractSpinBox
    // has no cleanText().
    if (auto* spin = qobject_cast<QDoubleSpinBox*>(control)) return spin->cleanText();
    // The print preview shows its zoom as a percentage once it took the number.
    if (auto* combo = qobject_cast<QComboBox*>(control))
        return combo->currentText().endsWith(u'%') ? combo->currentText().chopped(1)
                                                   : combo->currentText();
    // An editable combo box never gets this far: it is a QComboBox, not a QLineEdit, and was
    // answered above.
    if (auto* line = qobject_cast<QLineEdit*>(control)) return line->text();
    // A new kind of number control lands here until it gets a branch of its own. ADD_FAILURE is
    // used because the fatal ASSERT macros only compile in functions that return void; the run
    // goes on with an empty text.
    ADD_FAILURE() << "no field of a number: " << control->metaObject()->className();
    return {};
}

// Empties a field before numbers are entered, so that old digits do not mix with the new ones. It
// has to know the same kinds of control as TextOf; another kind is left untouched here and is
// reported there.
void Clear(QWidget* control) {
    // The base class is enough here, unlike in TextOf: clear() belongs to QAbstractSpinBox. It
    // removes the number and leaves the prefix and suffix, such as a unit, in place.
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(control)) return spin->clear();
    // Only the typed text goes; the entries of the box's list stay.
    if (auto* combo = qobject_cast<QComboBox*>(control)) return combo->setEditText(QString());
    if (auto* line = qobject_cast<QLineEdit*>(control)) return line->clear();
}

// Joins a row to the shared number check: it passes the control, a function that prepares the
// field, a function that reads it back and the expected outcome. Both functions hold the control
// pointer, so the dialog must stay alive until CheckNumberEntry returns.
void CheckField(QWidget* control, const FieldRow& row) {
    // Adds the field's label to the failures reported inside CheckNumberEntry. Together with the
    // trace set in the test's loop, a failure names both the dialog and the field, for example
    // 余额表条件 and 起始年.
    SCOPED_TRACE(row.name);
    CheckNumberEntry({control,
                      [control] {
                          // Both steps are needed: clearing alone would leave the keyboard with
                          // another widget, and the focus alone would leave the old number in the
                          // field.
                          Clear(control);
                          control->setFocus();
                      },
                      [control] { return TextOf(control); }},
                     row.shows);
}

// The number fields a person can type into: shown, enabled, writable.
std::set<QWidget*> TypeableNumberFields(QWidget* dialog) {
    // A set serves both uses in CheckDialog: a quick lookup for each row and one entry per widget.
    // It is ordered by address, so fields without a row are not reported in the order they have on
    // screen.
    std::set<QWidget*> fields;
    // Goes through descendants at any depth, so fields inside group boxes or tab pages are found
    // as well as direct children.
    for (QWidget* widget : dialog->findChildren<QWidget*>()) {
        // ui::IsNumberField decides what counts as a number field; the test keeps no list of its
        // own for that. Visibility is relative to the dialog, so a field on a hidden part of it is
        // left out until that part is opened.
        if (!ui::IsNumberField(widget) || !widget->isVisibleTo(dialog) || !widget->isEnabled())
            continue;
        // An editable combo box's edit is the box's.
        if (auto* combo = qobject_cast<QComboBox*>(widget->parentWidget());
            combo && combo->lineEdit() == widget)
            continue;
        // The line may be missing. Such a field is kept, since there is no read-only flag to rule
        // it out.
        const QLineEdit* line = ui::LineOfField(widget);
        // A field that merely displays a computed number can be visible and enabled and still take
        // no typing; this test keeps it from needing a row.
        if (line && line->isReadOnly()) continue;
        fields.insert(widget);
    }
    return fields;
}

// Checks the rows' fields of the dialog, and that they are all its number fields.
void CheckDialog(QWidget* dialog, const std::vector<FieldRow>& rows) {
    // Controls that a row has accounted for. The second loop compares this with the typeable
    // fields to find those no row mentions.
    std::set<QWidget*> listed;
    // Collected once, before a field is touched, so that fields the checks themselves show, hide
    // or disable do not change what the rows are measured against.
    const std::set<QWidget*> typeable = TypeableNumberFields(dialog);
    for (const FieldRow& row : rows) {
        // The finder runs just before its field is checked, so it sees the dialog as the earlier
        // rows left it.
        QWidget* control = row.find(dialog);
        // A row must name the field that TypeableNumberFields returns: for an editable combo box
        // that is the box, not the edit inside it. A hidden, disabled or read-only field fails
        // here too, so a row cannot go stale without notice.
        if (!control || !typeable.count(control)) {
            ADD_FAILURE() << "no number field a person can type into: " << row.name;
            // Skips this row only; the remaining ones are still checked and a single run shows all
            // the mismatches.
            continue;
        }
        // Noted before the check, so a field whose check fails is not reported a second time as
        // having no row.
        listed.insert(control);
        CheckField(control, row);
    }
    // The reverse comparison: a dialog with four typeable number fields and only three rows fails
    // here once, with the object name and class of the fourth. Whoever adds a number field to one
    // of these dialogs has to add its row as well.
    for (QWidget* field : typeable)
        EXPECT_TRUE(listed.count(field))
            << "a number field without a row: " << field->objectName().toStdString() << " ("
            << field->metaObject()->className() << ")";
}

// A dialog of the program, opened for the checks and closed after them.
struct DialogRows {
    // Appears in the trace of each failure in this dialog, which is the way to tell the many 年, 月
    // and 日 rows apart.
    const char* name;
    // Builds the dialog, brings it to the state in which its fields can be typed into, calls check
    // with the window while it is up, and closes it. Passing the check in lets the dialog be a
    // local of this function, and lets modal dialogs run the check from inside their own event
    // loop.
    std::function<void(const std::function<void(QWidget*)>& check)> open;
    // Must be complete for the state that open leaves the dialog in, because CheckDialog fails for
    // extra fields as well as for missing ones.
    std::vector<FieldRow> fields;
};

// Shows a dialog the test made and runs the checks on it.
template <typename Dialog>
void Shown(Dialog& dialog, const std::function<void(QWidget*)>& check) {
    // The check is called straight after this, without a modal driver, because the dialog is not
    // run through exec().
    ShowActive(&dialog);
    check(&dialog);
    // Leaves by the cancel path, not OK: the checks leave arbitrary contents in the fields, and
    // the dialogs after this one work on the same databases.
    dialog.reject();
}

// The books the dialogs look at: a bank account in both ledgers with an entry each, an account
// with multi-column books and its sub-account, and one that keeps quantities.
void AddAccountsAndEntries(platform::db::Database& db) {
    // Each text supplies the first seven columns, KNO to DL; the insert below adds the other five,
    // which are the same for all. So 1243 gets FZ '1' with the unit 件 and is the one that keeps
    // quantities, while 1001 gets DL '1' and is the multi-column one, with 1001-1 under it.
    const char* const accounts[] = {
        "'1002','银行存款',1,'0','0','','0'", "'1001','现金',1,'0','0','','1'",
        "'1001-1','零用金',2,'0','0','','0'", "'1243','库存商品',1,'0','1','件','0'"};
    // Four accounts into two tables make eight inserts. The two-argument arg() fills %1 and %2 in
    // one pass, so a percent sign in an account text would not be taken for a placeholder.
    for (const char* table : {"SUBT", "XM"})
        for (const char* account : accounts)
            db.Execute(QStringLiteral("Insert Into %1(KNO,NA,CLAS,OP,FZ,FZN,DL,DLF,DLW,K0,K1,DW) "
                                      "Values(%2,0,0,'','','')")
                           .arg(QLatin1String(table), QString::fromUtf8(account)));
    // One row each in P0 and PX for account 1002, dated 20070301. The date lies within the March
    // 2007 periods that the balance, interest and reconciliation dialogs below are opened with.
    for (const char* table : {"P0", "PX"})
        db.Execute(QStringLiteral("Insert Into %1(T,CER,RN,MRY,KNO,F,MY,NU,MK,TT,OPNO,LY,bz) "
                                  "Values('20070301','0001',1,'','1002',1,100,0,'4','03','101',"
                                  "'0','0')")
                       .arg(QLatin1String(table)));
}

// Starts the program once and then opens the dialogs of the table one after another on the same
// main window and databases. The data is written first, the table only describes the dialogs, and
// the loop at the end does the opening, so a dialog that needs more data needs it added before the
// table.
TEST(NumberEntry, EveryNumberFieldShowsTheNumberMeantOrRefusesItWithTheBeep) {
    Scenario scenario;
    // Fatal on purpose: the database and the main window used by all that follows come from a
    // successful start.
    ASSERT_TRUE(scenario.Start());
    platform::db::Database& db = scenario.Db();
    AddAccountsAndEntries(db);
    CQvMainFrm* main = scenario.Frame();
    // The goods, customer and warehouse dialogs work on this second database file, so it has to be
    // written before it is opened below.
    WriteBusinessDataFile();
    const auto business = platform::db::Database::Open(BusinessFilePath());
    // Declared outside the table so that it outlives the form page setup dialog that is built on
    // it.
    CPrintStyle style;
    using Check = std::function<void(QWidget*)>;

    // Building the table opens nothing. Its functions capture the locals above by reference, so
    // they may only run inside this test, and each one makes its dialog when the loop calls it.
    const DialogRows dialogs[] = {
        {"模糊账页条件",
         [&](const Check& check) {
             CRecordSearchDlg dialog(CTextArray({"", "", "", "", "2007", "01", "12", "0", "3"}), 1,
                                     db, main);
             Shown(dialog, check);
         },
         {{"起始月份", Id(CRecordSearchDlg::kFirstMonth), kNone},
          {"终止月份", Id(CRecordSearchDlg::kLastMonth), kNone},
          {"金额", Id(CRecordSearchDlg::kFirstAmount), kAnyNumber},
          {"金额至", Id(CRecordSearchDlg::kSecondAmount), kAnyNumber}}},
        {"利息计算条件",
         [&](const Check& check) {
             CInterestCondDlg dialog(true, db, QString(), QStringLiteral("20070301"),
                                     QStringLiteral("20070331"), 0, 0.3, 1, 1, 0, 0, 1, 0, main);
             Shown(dialog, check);
         },
         {{"起始年", Id(CInterestCondDlg::kStartYear), kDigits},
          {"起始月", Id(CInterestCondDlg::kStartMonth), kNone},
          {"起始日", Id(CInterestCondDlg::kStartDay), kNone},
          {"终止年", Id(CInterestCondDlg::kEndYear), kDigits},
          {"终止月", Id(CInterestCondDlg::kEndMonth), kNone},
          {"终止日", Id(CInterestCondDlg::kEndDay), kNone},
          {"利率", Id(CInterestCondDlg::kRate), kNoSign}}},
        {"利息入账",
         [&](const Check& check) {
             CInterestPostDlg dialog(db, QStringLiteral("20070331"), main);
             Shown(dialog, check);
         },
         {{"年", Id(CInterestPostDlg::kYear), kDigits},
          {"月", Id(CInterestPostDlg::kMonth), kNone},
          {"日", Id(CInterestPostDlg::kDay), kNone}}},
        {"余额表条件",
         [&](const Check& check) {
             CBalanceQueryDlg dialog(1, db, QStringLiteral("20070301"), QStringLiteral("20070331"),
                                     QString(), QStringLiteral("1"), 1, 1, 0, 1, 0, main);
             Shown(dialog, check);
         },
         {{"起始年", Id(CBalanceQueryDlg::kStartYear), kDigits},
          {"起始月", Id(CBalanceQueryDlg::kStartMonth), kNone},
          {"起始日", Id(CBalanceQueryDlg::kStartDay), kNone},
          {"终止年", Id(CBalanceQueryDlg::kEndYear), kDigits},
          {"终止月", Id(CBalanceQueryDlg::kEndMonth), kNone},
          {"终止日", Id(CBalanceQueryDlg::kEndDay), kNone}}},
        {"按账户录入数据",
         [&](const Check& check) {
             CXmByAccountDlg dialog(db, {"2007", "3", "", "0"}, main);
             Shown(dialog, check);
         },
         {{"年度", Id(CXmByAccountDlg::kYear), kDigits},
          {"月", Id(CXmByAccountDlg::kMonth), kNone}}},
        {"按日期录入数据",  // the year lies in one calendar year: no year to type
         [&](const Check& check) {
             CXmByDateDlg dialog(db, {"2007", "3", "5", "0"}, main);
             Shown(dialog, check);
         },
         {{"月", Id(CXmByDateDlg::kMonth), kNone}, {"日", Id(CXmByDateDlg::kDay), kNone}}},
        {"银行对账条件",
         [&](const Check& check) {
             // Account 1002 is the bank account that AddAccountsAndEntries wrote, and the period
             // is the whole of March 2007, which contains its entry.
             CXmReconcileDlg dialog(db, {"2007", "3", "1", "2007", "3", "31", "1002", "0"}, main);
             Shown(dialog, check);
         },
         // The years lie in one calendar year: no year to type.
         {{"起始月", Id(CXmReconcileDlg::kStartMonth), kNone},
          {"起始日", Id(CXmReconcileDlg::kStartDay), kNone},
          {"终止月", Id(CXmReconcileDlg::kEndMonth), kNone},
          {"终止日", Id(CXmReconcileDlg::kEndDay), kNone},
          {"银行余额", Id(CXmReconcileDlg::kBalance), kAnyNumber}}},
        {"生成会计记账凭证",
         [&](const Check& check) {
             CMakeVoucherDlg dialog(db, QStringLiteral("03"), QString(), main);
             Shown(dialog, check);
         },
         {{"年", Id(CMakeVoucherDlg::kYear), kDigits},
          {"月", Id(CMakeVoucherDlg::kMonth), kNone},
          {"日", Id(CMakeVoucherDlg::kDay), kNone},
          {"附件数", Id(CMakeVoucherDlg::kAttachments), kDigits}}},
        {"设置业务月",
         [&](const Check& check) {
             CBusinessMonthDlg dialog(db, 2007, main);
             // Shown() does not fit here, because a month must be chosen between showing the
             // dialog and checking it.
             ShowActive(&dialog);
             // The date of the month chosen in the list is edited.
             CBusinessMonthListCtrl& list = *dialog.GetList();
             // Selects the third row (index 2) and explicitly deselects every other, so whatever
             // the dialog had selected at first plays no part and exactly one month is chosen.
             for (int row = 0; row < list.GetItemCount(); ++row) list.SetItemSelected(row, row == 2);
             // Has to come before the check: CheckDialog looks at the fields as they are at that
             // moment and accepts the date only if it is shown, enabled and writable.
             PressListKey(list, Qt::Key_M, Qt::ControlModifier);
             check(&dialog);
             dialog.reject();
         },
         {{"日期", Id(CBusinessMonthDlg::kDate), kDigits}}},
        {"建立新年度数据文件",
         [&](const Check& check) {
             CNewYearFileDlg dialog(main, Scenario::SetFolder());
             Shown(dialog, check);
         },
         {{"年度", Id(CNewYearFileDlg::kYear), kDigits}}},
        {"数据关系主题",
         [&](const Check& check) {
             CRelationTopicDlg dialog(true, 0, main);
             Shown(dialog, check);
         },
         {{"序号", Id(CRelationTopicDlg::kNumberEdit), kDigits}}},
        {"操作员",
         [&](const Check& check) {
             COperatorEditDlg dialog(db, QString(), QString(), true, main);
             Shown(dialog, check);
         },
         {{"编号", Id(COperatorEditDlg::kNumber), kDigits}}},
        {"分录类型",
         [&](const Check& check) {
             CEntryTypeEditDlg dialog(CEntryTypeEditDlg::kAdd, QString(), db, main);
             Shown(dialog, check);
         },
         {{"代码", Id(CEntryTypeEditDlg::kCode), kDigits}}},
        {"分录模板",
         [&](const Check& check) {
             CEntryTemplateEditDlg dialog(db, {}, true, main);
             Shown(dialog, check);
         },
         {{"编号", Id(CEntryTemplateEditDlg::kNumber), kDigits}}},
        {"分录模板行",
         [&](const Check& check) {
             CEntryTemplateLineEditDlg dialog(db, QStringLiteral("1"), {}, true, main);
             Shown(dialog, check);
         },
         {{"行号", Id(CEntryTemplateLineEditDlg::kLine), kDigits}}},
        {"会计科目",
         [&](const Check& check) {
             // The opening balance of an account that keeps quantities.
             CAccountEditDlg dialog(AccountChart::kGeneralLedger, db, QString(), QStringLiteral("1243"), false, main);
             // Set before the dialog is shown, so that quantity, price and amount are there when
             // CheckDialog collects the fields. Account 1243 is used because it is the one
             // AddAccountsAndEntries gave a quantity unit.
             dialog.SetOpeningMode(true);
             Shown(dialog, check);
         },
         {{"代码", Id(CAccountEditDlg::kCode), kDigits},
          {"数量", Id(CAccountEditDlg::kQuantity), kAnyNumber},
          {"单价", Id(CAccountEditDlg::kPrice), kAnyNumber},
          {"金额", Id(CAccountEditDlg::kAmount), kAnyNumber}}},
        {"科目属性",
         [&](const Check& check) {
             // A sub-account of a multi-column account, whose books have a column width.
             CAccountAttrDlg dialog(AccountChart::kGeneralLedger, db, QStringLiteral("1001"), {QStringLiteral("1001-1")},
                                    main);
             // Both 1001 and 1001-1 come from AddAccountsAndEntries; without the DL '1' of the
             // parent this would not be an account with multi-column books.
             Shown(dialog, check);
         },
         {{"栏宽", Id(CAccountAttrDlg::kWidth), kNone}}},  // 0 to 50
        {"外币",
         [&](const Check& check) {
             CCurrencyEditDlg dialog(db, {}, CCurrencyEditDlg::kAdd, main);
             Shown(dialog, check);
         },
         {{"代码", Id(CCurrencyEditDlg::kCode), kDigits}}},
        {"汇率",
         [&](const Check& check) {
             CRateEditDlg dialog(db, QStringLiteral("0001"), {}, CRateEditDlg::kAdd, main);
             Shown(dialog, check);
         },
         {{"年", Id(CRateEditDlg::kYear), kDigits},
          {"月", Id(CRateEditDlg::kMonth), kNone},
          {"日", Id(CRateEditDlg::kDay), kNone},
          {"外币", Id(CRateEditDlg::kForeign), kAnyNumber},
          {"本位币", Id(CRateEditDlg::kHome), kAnyNumber}}},
        {"插入行栏",  // whole numbers, checked on OK
         [&](const Check& check) {
             CRowColumnDlg dialog(1, main);
             Shown(dialog, check);
         },
         {{"开始行", Id(CRowColumnDlg::kStartRow), kDigits},
          {"行数", Id(CRowColumnDlg::kRowCount), kDigits},
          {"栏数", Id(CRowColumnDlg::kColumnCount), kDigits}}},
        {"行高列宽设置",  // rows and millimetres, checked on OK
         [&](const Check& check) {
             CRowColumnSizeDlg dialog(main);
             Shown(dialog, check);
         },
         {{"开始行", Id(CRowColumnSizeDlg::kStartRow), kDigits},
          {"终止行", Id(CRowColumnSizeDlg::kEndRow), kDigits},
          {"行高", Id(CRowColumnSizeDlg::kHeight), kNoSign},
          {"栏宽", Id(CRowColumnSizeDlg::kWidth), kNoSign}}},
        {"报表页面设置",  // lengths and fixed counts of digits, checked on OK
         [&](const Check& check) {
             CReportPageSetupDlg dialog(main);
             Shown(dialog, check);
         },
         {{"纸张宽度", Id(CReportPageSetupDlg::kPaperWidth), kNoSign},
          {"纸张长度", Id(CReportPageSetupDlg::kPaperLength), kNoSign},
          {"上边距", Id(CReportPageSetupDlg::kTopMargin), kNoSign},
          {"下边距", Id(CReportPageSetupDlg::kBottomMargin), kNoSign},
          {"左边距", Id(CReportPageSetupDlg::kLeftMargin), kNoSign},
          {"右边距", Id(CReportPageSetupDlg::kRightMargin), kNoSign},
          {"上边固定行数", Id(CReportPageSetupDlg::kTopRows), kDigits},
          {"下边固定行数", Id(CReportPageSetupDlg::kBottomRows), kDigits},
          {"左边固定栏数", Id(CReportPageSetupDlg::kLeftColumns), kDigits},
          {"右边固定栏数", Id(CReportPageSetupDlg::kRightColumns), kDigits}}},
        {"格式组报表",
         [&](const Check& check) {
             CReportGroupEntryDlg dialog(db, true, nullptr, main);
             Shown(dialog, check);
         },
         {{"序号", Id(CReportGroupEntryDlg::kNumber), kDigits}}},
        {"格式组项目",
         [&](const Check& check) {
             CGroupFormatItemDlg dialog(db, true, 0, -1, -1, -1, nullptr, main);
             Shown(dialog, check);
         },
         {{"序号", Id(CGroupFormatItemDlg::kNumber), kDigits}}},
        {"保存母表",
         [&](const Check& check) {
             CReportSaveDlg dialog(CReportSaveDlg::kSaveMother, 0, QString(), db, main);
             Shown(dialog, check);
         },
         {{"母表号", Id(CReportSaveDlg::kMotherNo), kDigits}}},
        {"列表视图打印页面设置",  // heights and margins of digits; the paper read on OK
         [&](const Check& check) {
             // The height edits and the margin edits have consecutive ids, so the rows count up
             // from the first of each group: for the margins +0 is left, +1 top, +2 right and +3
             // bottom.
             CListPageSetupDlg dialog(main);
             Shown(dialog, check);
         },
         {{"标题行高", Id(CListPageSetupDlg::kFirstRowHeightEdit), kDigits},
          {"页头行高", Id(CListPageSetupDlg::kFirstRowHeightEdit + 1), kDigits},
          {"页脚行高", Id(CListPageSetupDlg::kFirstRowHeightEdit + 2), kDigits},
          {"正文行高", Id(CListPageSetupDlg::kFirstRowHeightEdit + 3), kDigits},
          {"左边距", Id(CListPageSetupDlg::kFirstMarginEdit), kDigits},
          {"上边距", Id(CListPageSetupDlg::kFirstMarginEdit + 1), kDigits},
          {"右边距", Id(CListPageSetupDlg::kFirstMarginEdit + 2), kDigits},
          {"下边距", Id(CListPageSetupDlg::kFirstMarginEdit + 3), kDigits},
          {"纸张", Id(CListPageSetupDlg::kPaperBox), kPaperText}}},
        {"卡片视图打印页面设置",  // whole numbers and the paper, checked on OK
         [&](const Check& check) {
             CListViewPageSetupDlg dialog(main);
             // The constructor takes no database, so it is handed over before the dialog is shown.
             dialog.SetDatabase(&db);
             Shown(dialog, check);
         },
         {{"左边距", Id(CListViewPageSetupDlg::kFirstMarginEdit), kDigits},
          {"上边距", Id(CListViewPageSetupDlg::kFirstMarginEdit + 1), kDigits},
          {"右边距", Id(CListViewPageSetupDlg::kFirstMarginEdit + 2), kDigits},
          {"下边距", Id(CListViewPageSetupDlg::kFirstMarginEdit + 3), kDigits},
          {"屏幕宽度", Id(CListViewPageSetupDlg::kScreenWidthEdit), kDigits},
          {"屏幕高度", Id(CListViewPageSetupDlg::kScreenHeightEdit), kDigits},
          {"纸张", Id(CListViewPageSetupDlg::kPaperBox), kPaperText}}},
        {"打印字域",
         [&](const Check& check) {
             CPrintFieldDlg dialog(&db, 12, 0, true, main);
             Shown(dialog, check);
         },
         {{"序号", Id(CPrintFieldDlg::kNumberEdit), kNoSign},
          {"X坐标", Id(CPrintFieldDlg::kXEdit), kNoSign},
          {"Y坐标", Id(CPrintFieldDlg::kYEdit), kNoSign},
          {"字高", Id(CPrintFieldDlg::kHeightEdit), kNoSign},
          {"字粗", Id(CPrintFieldDlg::kWeightEdit), kNoSign},
          {"打印宽度", Id(CPrintFieldDlg::kPrintWidthEdit), kNoSign}}},
        {"页面设置",  // millimetres, checked on OK
         [&](const Check& check) {
             CFormPageSetupDlg dialog(style, 1, main);
             Shown(dialog, check);
         },
         {{"宽度", Id(CFormPageSetupDlg::kWidthEdit), kNoSign},
          {"长度", Id(CFormPageSetupDlg::kLengthEdit), kNoSign},
          {"行距", Id(CFormPageSetupDlg::kLineSpacingEdit), kNoSign},
          {"上", Id(CFormPageSetupDlg::kTopEdit), kNoSign},
          {"下", Id(CFormPageSetupDlg::kBottomEdit), kNoSign},
          {"左", Id(CFormPageSetupDlg::kLeftEdit), kNoSign},
          {"右", Id(CFormPageSetupDlg::kRightEdit), kNoSign}}},
        {"新增存货",
         [&](const Check& check) {
             // The dialog gets a plain pointer; the file stays owned by the local above, which
             // outlives all the dialogs.
             CGoodsEditDlg dialog(business.get(), 3, QString(), QString(), true, true, {}, main);
             Shown(dialog, check);
         },
         {{"代码", Id(CGoodsEditDlg::kCodeId), kDigits},
          {"参考成本", Id(CGoodsEditDlg::kCostId), kAnyNumber},
          {"税率", Id(CGoodsEditDlg::kTaxRateId), kAnyNumber},
          {"数量", Id(CGoodsEditDlg::kQuantityId), kAnyNumber},
          {"单价", Id(CGoodsEditDlg::kPriceId), kAnyNumber},
          {"金额", Id(CGoodsEditDlg::kAmountId), kAnyNumber}}},
        {"新增客户",
         [&](const Check& check) {
             CCustomerEditDlg dialog(business.get(), 0, QString(), QString(), true, true, {},
                                     main);
             Shown(dialog, check);
         },
         {{"代码", Id(CCustomerEditDlg::kCodeId), kDigits}}},
        {"仓库",
         [&](const Check& check) {
             CWarehouseEditDlg dialog(business.get(), {}, true, {}, main);
             Shown(dialog, check);
         },
         {{"仓库代码", Id(CWarehouseEditDlg::kCodeId), kNone}}},
        {"查询选取账户",  // months of two digits, checked on OK
         [&](const Check& check) {
             CAccountDlg dialog(AccountChart::kGeneralLedger, &db, 3, QString(), true, false, 0, 1, 1, 0, main);
             // The text holds a year and two months, not a day: 2007, from 01 to 12, for the start
             // and end month fields of the rows.
             dialog.SetQueryPeriod(QStringLiteral("20070112"));
             Shown(dialog, check);
         },
         {{"起始月", Id(CAccountDlg::kStartMonth), kNone},
          {"终止月", Id(CAccountDlg::kEndMonth), kNone}}},
        {"特殊打印设置",  // the paper text begins with its size
         [&](const Check& check) {
             // A form to set the paper of: the paper box is open while its paper is edited.
             const ui::SpecialPrintFormsHook forms = ui::SetSpecialPrintFormsHook(
                 [](int, int form, CLongArray& numbers, CTextArray& names,
                    platform::db::Database&) {
                     // Only a call with form -1 is answered, with the list of forms. For a
                     // particular form number the arrays stay as they were passed in.
                     if (form != -1) return;
                     // Numbers and names are parallel arrays: the form numbered 12 and its name
                     // must be added together to share an index.
                     numbers.Add(12);
                     names.Add(QStringLiteral("转账支票"));
                 });
             CSpecialPrintDlg dialog(&db, main);
             ShowActive(&dialog);
             // Opens the paper for editing. It must precede the check, or the paper box would not
             // be among the fields that can be typed into.
             ClickButton(&dialog, CSpecialPrintDlg::kPaperButton);
             check(&dialog);
             dialog.reject();
             // Puts back the hook that was installed before, so the made-up form does not show up
             // in dialogs opened later in the same process.
             ui::SetSpecialPrintFormsHook(forms);
         },
         {{"纸张", Id(CSpecialPrintDlg::kPaperBox), kPaperText}}},
        {"字体",
         [&](const Check& check) {
             platform::app::FontDialog dialog({QStringLiteral("宋体"), 10.5}, main);
             Shown(dialog, check);
         },
         {{"大小", Id(platform::app::FontDialog::kSizeBox), kNoSign}}},
        {"颜色",  // the toolkit's own, as the form page setup opens it
         [&](const Check& check) {
             QColorDialog dialog(main);
             // Set before showing, so that Qt builds the dialog from its own widgets. A native
             // colour dialog would offer no child spin boxes for NthSpinBox to find.
             dialog.setOption(QColorDialog::DontUseNativeDialog);
             Shown(dialog, check);
         },
         {{"色调", NthSpinBox(0), kDigits},
          {"饱和度", NthSpinBox(1), kDigits},
          {"亮度", NthSpinBox(2), kDigits},
          {"红色", NthSpinBox(3), kDigits},
          {"绿色", NthSpinBox(4), kDigits},
          {"蓝色", NthSpinBox(5), kDigits}}},
        {"打印预览",  // the toolkit's own, as every print preview opens it
         [&](const Check& check) {
             // Declared before the preview, which keeps a pointer to it: locals are destroyed in
             // reverse order, so the dialog goes first.
             QPrinter printer;
             QPrintPreviewDialog dialog(&printer, main);
             Shown(dialog, check);
         },
         {{"显示比例", [](QWidget* dialog) -> QWidget* { return dialog->findChild<QComboBox*>(); },
           kNoSign},
          {"页码",
           [](QWidget* dialog) -> QWidget* {
               // Finds the page field by elimination: the edit inside the zoom box also is a
               // QLineEdit, but its parent is a combo box.
               for (QLineEdit* line : dialog->findChildren<QLineEdit*>())
                   if (!qobject_cast<QComboBox*>(line->parentWidget())) return line;
               return nullptr;
           },
           kNone}}},         // the page of a printout of one page
        {"打印设置 > 选项",  // 文件 > 打印设置, its options opened
         [&](const Check& check) {
             // The command runs the setup modally and comes back only once it is closed, so the
             // second function has to do the checks from within that run and end it.
             WithModalDialog([&] { PressCommand(main, platform::app::ID_FILE_PRINT_SETUP); },
                             [&](QWidget* setup) {
                                 // The checks set the focus, and a widget receives the keyboard
                                 // only when its window is the active one.
                                 ASSERT_TRUE(WaitUntilActive(setup));
                                 // The button is recognised by the ">>" its label ends with, so
                                 // nothing is clicked unless there is a closed part to open. The
                                 // copies field counts as visible only when its part is open.
                                 for (QPushButton* button : setup->findChildren<QPushButton*>())
                                     if (button->text().endsWith(QStringLiteral(">>")))  // 选项 >>
                                         button->click();
                                 check(setup);
                                 // Ends the modal run; until then PressCommand does not return and
                                 // the test stands still.
                                 qobject_cast<QDialog*>(setup)->reject();
                             });
         },
         {{"份数", Named("copies"), kDigits}}},  // the page range is not asked
        {"打印设置 > 属性",  // 文件 > 打印设置, its printer's properties
         [&](const Check& check) {
             // The properties run modally inside the setup's own run, after the setup's driver.
             const auto reject = [](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); };
             // The three functions are used in turn: the first meets the setup and arranges for
             // the properties to open, the second checks and closes the properties, and the third
             // closes the setup that is then on top again.
             WithModalDialogs([&] { PressCommand(main, platform::app::ID_FILE_PRINT_SETUP); },
                              {[](QWidget* setup) {
                                   auto* properties =
                                       setup->findChild<QPushButton*>(QStringLiteral("properties"));
                                   // Stops before the timer is started with a null receiver.
                                   ASSERT_NE(properties, nullptr);
                                   // A direct click would open the properties' modal loop inside
                                   // this function, which then could not return to let the next
                                   // one take over. The zero timer delays the click until the
                                   // setup's event loop runs again.
                                   QTimer::singleShot(0, properties, &QPushButton::click);
                               },
                               [&](QWidget* properties) {
                                   ASSERT_TRUE(WaitUntilActive(properties));
                                   check(properties);
                                   // Closing the properties returns control to the setup, which
                                   // the last function in the list then rejects.
                                   reject(properties);
                               },
                               reject});
         },
         {{"上边距", Named("topMargin"), kNoSign},
          {"左边距", Named("leftMargin"), kNoSign},
          {"右边距", Named("rightMargin"), kNoSign},
          {"下边距", Named("bottomMargin"), kNoSign}}},
    };
    for (const DialogRows& dialog : dialogs) {
        SCOPED_TRACE(dialog.name);
        // Guards against a row that passes without testing anything: if the window never comes up,
        // check is never called and no field would be looked at.
        bool opened = false;
        dialog.open([&](QWidget* shown) {
            opened = true;
            // Runs while the dialog's own open function is still on the stack, so the window is
            // valid here and must not be kept for later.
            CheckDialog(shown, dialog.fields);
        });
        // Not fatal, so one dialog that fails to open does not keep the rest of the table from
        // being checked.
        EXPECT_TRUE(opened);
    }
}

}  // namespace
