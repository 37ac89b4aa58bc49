/*
 * Gives each test an emptied chart to fill, opens the dialogs on it and reads back what they show
 * and store. A test usually writes its accounts and opening rows first, then opens a dialog,
 * drives its controls by id, and compares the list, the tables and the log. The database behind
 * Db() is the state that helpers and dialogs share, so a row written by one is seen by the other.
 * Helpers that write or read rows take a table name, which lets them serve both charts. The
 * dialogs belong to the test that opened them.
 */
#pragma once
// The account dialogs over a real year data file: the ledger fixture with an empty chart, the
// single-entry chart and its entries made as that module lays them out, the edit rights of both
// charts, helpers that write accounts and opening rows, and a driver for the dialogs a dialog
// opens one after the other.

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVariant>
#include <functional>
#include <vector>

#include "core/data/QvDbset.h"
#include "ledger/accounts/dialogs/AccountDlg.h"
#include "tests/ledger/support/LedgerFixture.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/ListDriving.h"
#include "ui/lists/CCatalogListCtrl.h"

// The helpers are protected because every TEST_F body is a class derived from the fixture. A suite
// can use it through an alias or derive from it to add helpers of its own.
class AccountDlgFixture : public LedgerFixture {
protected:
    // The chart constants go with tables: kLedger reads Subt, the default of the helpers, and
    // kSingle reads XM, which has to be named.
    static constexpr AccountChart kLedger = AccountChart::kGeneralLedger;
    static constexpr AccountChart kSingle = AccountChart::kSingleEntry;

    // The base runs first because the statements after it already work on Db().
    void SetUp() override {
        LedgerFixture::SetUp();
        // With Subt and P0 emptied, the lists and totals in the tests come only from rows the test
        // added itself.
        Db().Execute(QStringLiteral("Delete From Subt"));
        Db().Execute(QStringLiteral("Delete From P0"));
        // XM has the very columns that AddAccount fills, so a single insert statement serves both
        // charts. Keep the two in step.
        Db().Execute(QStringLiteral(
            "CREATE TABLE XM(KNO CHAR(25),NA CHAR(30),CLAS LONG,OP CHAR(1),FZ CHAR(1),"
            "FZN CHAR(10),DL CHAR(1),DLF LONG,DLW LONG,K0 CHAR(1),K1 CHAR(1),DW CHAR(1))"));
        // PX likewise matches the column list of AddOpening.
        Db().Execute(QStringLiteral(
            "CREATE TABLE PX(T CHAR(8),CER CHAR(4),RN LONG,MRY CHAR(40),KNO CHAR(25),F LONG,"
            "MY DOUBLE,NU DOUBLE,MK CHAR(1),TT CHAR(2),OPNO CHAR(3),LY CHAR(1),bz CHAR(1))"));
        // A later GrantRights call replaces this set, which is how a test takes the edit right
        // away.
        GrantRights({"0111", "0112", "0211", "0212"});
    }

    // Filled by position, so the order of the members is part of the tests: {"1001-2", "0", "",
    // "0", "1", -1, 6} sets dl to "1", dlf to -1 and dlw to 6. Swapping two text members would
    // still compile. The pointers need to stay valid only during the AddAccount call.
    struct Account {
        const char* code;
        // "1" is quantity accounting with the unit in fzn, "2" is foreign currency with the
        // currency code in fzn, and "0" is neither.
        const char* fz = "0";
        const char* fzn = "";
        const char* op = "0";
        const char* dl = "0";
        // 1 is the debit side and -1 the credit side; dlw is the column width.
        int dlf = 0;
        int dlw = 0;
    };
    void AddAccount(const Account& a, const QString& table = QStringLiteral("Subt")) {
        const QString code = QString::fromUtf8(a.code);
        // The arguments fill the lowest free place markers, so the order of the arg calls matters.
        // The code serves twice, as KNO and in the name, and CLAS is its depth: "1002-1" has one
        // dash and gets 2. K0, K1 and DW are set to '1' so that a test can see a copy clear them.
        Db().Execute(QStringLiteral("Insert Into %1(KNO,NA,CLAS,OP,FZ,FZN,DL,DLF,DLW,K0,K1,DW) "
                                    "Values('%2','名%2',%3,'%4','%5','%6','%7',%8,%9,'1','1','1')")
                         .arg(table, code)
                         .arg(code.count('-') + 1)
                         .arg(QString::fromUtf8(a.op), QString::fromUtf8(a.fz),
                              QString::fromUtf8(a.fzn), QString::fromUtf8(a.dl))
                         .arg(a.dlf)
                         .arg(a.dlw));
    }
    void AddAccounts(std::initializer_list<const char*> codes,
                     const QString& table = QStringLiteral("Subt")) {
        // Adds just the codes given; a sub-account does not bring its parent along.
        for (const char* code : codes) AddAccount({code}, table);
    }
    // An opening row as the import writes it (an empty voucher number) or as the dialogs do.
    void AddOpening(const QString& code, int f, double amount, double quantity = 0,
                    const QString& cer = QString(), const QString& table = QStringLiteral("P0")) {
        // The sign of the balance lies in f, 1 for debit and -1 for credit, while the amounts are
        // passed as positive numbers. Fixed notation with four decimals keeps exponents out of the
        // statement: 100 becomes 100.0000.
        Db().Execute(QStringLiteral("Insert Into %1(T,CER,RN,MRY,KNO,F,MY,NU,MK,TT,OPNO,LY,bz) "
                                    "Values('20070101','%2',0,'年初余额','%3',%4,%5,%6,'4','01',"
                                    "'101','0','0')")
                         .arg(table, cer, code)
                         .arg(f)
                         .arg(amount, 0, 'f', 4)
                         .arg(quantity, 0, 'f', 4));
    }
    // "KNO F MY NU" of every opening row of the table, in code order.
    QStringList OpeningRows(const QString& table = QStringLiteral("P0")) {
        QStringList rows;
        // Sized for one long, two double and one text column, matching the names set below. Values
        // are later read by type and index, not by their place in the Select.
        QV_Dbset set(1, 2, 1, Db());
        set.m_longNames[0] = QStringLiteral("F");
        set.m_doubleNames[0] = QStringLiteral("MY");
        set.m_doubleNames[1] = QStringLiteral("NU");
        set.m_textNames[0] = QStringLiteral("KNO");
        // Opening in the loop header means the end is tested before the first read, so a table
        // without matching rows gives an empty list.
        for (set.Open("Select KNO,F,MY,NU From " + table +
                      " Where strcomp(CER,'    ',0)=0 Order By KNO");
             !set.IsEOF(); set.MoveNext())
            rows << QStringLiteral("%1 %2 %3 %4")
                        .arg(set.m_textValues[0])
                        .arg(set.m_longValues[0])
                        .arg(set.m_doubleValues[0])
                        .arg(set.m_doubleValues[1]);
        return rows;
    }
    QString Column(const QString& column, const QString& code,
                   const QString& table = QStringLiteral("Subt")) {
        // RTrim drops the blanks that fill up a fixed-width column, so tests can compare with the
        // bare value.
        return Text("Select RTrim(" + column + ") From " + table + " Where KNO='" + code + "'");
    }

    // Shows the dialog at once with fixed trailing arguments. A test that needs a setter such as
    // SetQueryPeriod before the dialog appears, or other arguments, has to build it by hand.
    std::unique_ptr<CAccountDlg> Open(AccountChart chart, int chooseMode, const QString& start = {},
                                      bool query = false, bool opening = false) {
        auto dialog = std::make_unique<CAccountDlg>(chart, &Db(), chooseMode, start, query, opening,
                                                    0, 1, 0, 0);
        ShowActive(dialog.get());
        return dialog;
    }
    // Column 0 holds the account codes; the other columns depend on the mode in which the dialog
    // was opened.
    static QStringList Rows(const CAccountDlg& dialog, int column = 0) {
        QStringList rows;
        for (int i = 0; i < dialog.GetList().GetItemCount(); ++i)
            rows << dialog.GetList().GetItemText(i, column);
        return rows;
    }
    // Looks for the whole code, so "1001" never hits the row of "1001-1". A failed assertion
    // leaves only this helper, and the test body goes on.
    static void Select(CAccountDlg& dialog, const QString& code) {
        const int row = Rows(dialog).indexOf(code);
        ASSERT_GE(row, 0) << code.toStdString();
        ClickRow(dialog.GetList(), row);
    }
    // Any other kind of control gives an empty text. Button texts keep their "&", so the back
    // button reads "&X.后退".
    static QString TextOf(const QWidget* dialog, int id) {
        QWidget* control = Control(dialog, id);
        if (auto* edit = qobject_cast<QLineEdit*>(control)) return edit->text();
        if (auto* label = qobject_cast<QLabel*>(control)) return label->text();
        if (auto* button = qobject_cast<QAbstractButton*>(control)) return button->text();
        return {};
    }

    // The operation code and note of every log row the operations wrote.
    std::vector<std::pair<int, QString>> Log() { return app.LogRows(); }
    using LogRow = std::pair<int, QString>;

    // Empties the edit and types the text into it.
    static void Retype(const QWidget* dialog, int id, const QString& text) {
        // Typing alone would join the new text to what is there. An empty text simply leaves the
        // edit empty.
        if (auto* edit = qobject_cast<QLineEdit*>(Control(dialog, id))) edit->clear();
        TypeInto(dialog, id, text);
    }
};
