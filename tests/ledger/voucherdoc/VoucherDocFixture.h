/*
 * Drives the real voucher window against a test database, so a test passes through the same view
 * and document code as a user. SetUp fills the accounts and the exchange rate before it creates
 * the main frame, and the opening helpers return the document, or null when nothing opened. Typing
 * goes from the document to its view, which is found through the child frames, so a document must
 * have its frame open before text is typed into it. What a save did is then read from the
 * information list and from the stored rows.
 */
#pragma once
// The voucher window's tests share this: a small chart with a quantity, a foreign-currency and a
// generator account, one currency with a rate, the main window shown, and helpers that type into
// the grid and the notes as a user does.

#include <QListWidget>

#include "forms/templates/InstalledDocuments.h"
#include "forms/templates/QvDocTemplate.h"
#include "ledger/LedgerCommands.h"
#include "ledger/browser/VoucherBrowserDlg.h"
#include "ledger/currencies/CurrencyStore.h"
#include "ledger/generator/VoucherGeneratorLink.h"
#include "ledger/voucherdoc/QvzwpzDoc.h"
#include "ledger/voucherdoc/QvzwpzView.h"
#include "ledger/vouchers/VoucherStore.h"
#include "platform/app/ChildFrame.h"
#include "platform/app/MessageCodes.h"
#include "platform/db/Recordset.h"
#include "shell/app/CurrentSession.h"
#include "shell/mainframe/QvMainFrm.h"
#include "tests/ledger/model/support/MarchVoucher.h"
#include "tests/ledger/support/LedgerFixture.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/ListDriving.h"

using Doc = CQvzwpzDoc;

class VoucherDocFixture : public LedgerFixture {
protected:
    void SetUp() override {
        LedgerFixture::SetUp();
        InstallVoucherEntry();
        // Right 0116 is the one a new voucher needs: without it NewVoucher returns null and a
        // message is shown.
        GrantRights({"0001", "0114", "0116"});
        Db().Execute(QStringLiteral("Delete From SUBT"));
        struct Account {
            const char* code;
            const char* name;
            const char* fz;
            const char* fzn;
            const char* op;
        };
        const Account chart[] = {
            {"1001", "现金", "0", "", "0"},       {"1002", "银行存款", "0", "", "0"},
            {"1002-1", "工行", "0", "", "0"},     {"1002-2", "美元户", "2", "USD", "0"},
            {"1201", "库存商品", "1", "件", "0"}, {"5101", "收入", "0", "", "0"},
            {"6001", "销售收入", "0", "", "1"},
        };
        // The level in CLAS is the number of dashes in the code plus one: 1001 has none and gets
        // 1, 1002-2 has one and gets 2. A new sub-account therefore needs its parent's code before
        // the dash.
        for (const Account& a : chart)
            Db().Execute(
                QStringLiteral("Insert Into SUBT(KNO,NA,CLAS,FZ,FZN,OP) "
                               "Values('%1','%2',%3,'%4','%5','%6')")
                    .arg(QLatin1String(a.code), QString::fromUtf8(a.name))
                    .arg(QString::fromLatin1(a.code).count(u'-') + 1)
                    .arg(QLatin1String(a.fz), QString::fromUtf8(a.fzn), QLatin1String(a.op)));
        // Starts without entry types, so none restricts the lines of a save; a test of those
        // limits inserts its own row.
        Db().Execute(QStringLiteral("Delete From Flxz"));
        ASSERT_EQ(InsertCurrency(ThreeTextRecord("USD", "美元", ""), Db()), 1);
        // The rate is quoted for 100 units: 682.75 / 100 = 6.8275 is what the price cell shows for
        // one dollar.
        ASSERT_EQ(InsertExchangeRate("USD", {"20070101", 100, 682.75}, Db()), 1);
        ASSERT_TRUE(app.CreateMainFrame());
        app.GetQvMainFrm()->resize(1000, 700);
        app.GetQvMainFrm()->show();
    }
    void TearDown() override {
        // Replaces a generator a test has registered with an empty one, so it does not answer for
        // the tests that follow.
        RegisterVoucherGeneratorLink({});
        LedgerFixture::TearDown();
        InstallDocument(Doc::kTemplateNo, {}, {});
    }

    CQvDocTemplate* Template(FormEntryInfo& entry) {
        return Ledger().FindForm(entry, Doc::kTemplateNo, 0);
    }
    Doc* NewVoucher() {
        FormEntryInfo entry;
        CQvDocTemplate* formTemplate = Template(entry);
        if (!formTemplate) return nullptr;
        auto* doc = dynamic_cast<Doc*>(formTemplate->OpenForm(entry, 0, true, false));
        if (doc) AddRows(doc, 5);
        return doc;
    }
    // Opens the vouchers chosen in the browser (keys "TT_CER" joined), in windows of their own or
    // one by one.
    Doc* OpenChosen(const QString& keys, bool singly) {
        CQvDoc* opened = nullptr;
        FormEntryInfo entry;
        CQvDocTemplate* formTemplate = Template(entry);
        // The first function stays inside OpenForm while the browser is up, and the second works
        // the dialog meanwhile. An ASSERT that fails in there ends only that function, not
        // OpenChosen.
        WithModalDialog([&] { opened = formTemplate->OpenForm(entry, 1, true, false); },
                        [&](QWidget* window) {
                            auto* browser = dynamic_cast<CVoucherBrowserDlg*>(window);
                            ASSERT_NE(browser, nullptr);
                            browser->GetList().DeselectAllItems();
                            // The keys follow each other without a separator: 03_000103_0002
                            // chooses two vouchers.
                            browser->GetList().SelectKeys(keys);
                            // 逐张浏览 in the list's context menu, opened on a chosen row.
                            if (singly)
                                ASSERT_TRUE(ChooseSelectionMenuCommand(browser->GetList(),
                                                                       ledger::ID_BROWSE_SINGLY));
                            else
                                ClickButton(window, 1);
                        });
        return dynamic_cast<Doc*>(opened);
    }
    Doc* OpenVoucher(const QString& key) {
        return dynamic_cast<Doc*>(Ledger().OpenForm(Doc::kTemplateNo, 0, CTextArray{key}));
    }
    // Gives null when no child frame shows the document.
    CQvzwpzView* View(Doc* doc) {
        for (auto* frame : app.GetQvMainFrm()->GetChildFrames())
            if (frame->GetActiveDocument() == doc)
                return dynamic_cast<CQvzwpzView*>(frame->GetActiveView());
        return nullptr;
    }
    void AddRows(Doc* doc, int rows) {
        while (doc->GetRowCount() < rows) doc->AppendBlankRow();
        if (CQvzwpzView* view = View(doc)) {
            // Copied before the view is set up again and restored after it, so a new voucher still
            // stands on its number note in the head.
            const auto current = view->m_current;
            view->InitViewSettings();
            view->UpdateScrollSizes(true);
            view->SetCurrentCell(current.row, current.column, 0, current.region);
        }
    }
    // Types into a grid cell (its old text cleared) and leaves it for the memo of the same row,
    // or of the next row when the cell is a memo.
    void Type(Doc* doc, int row, int field, const QString& text) {
        CQvzwpzView* view = View(doc);
        ASSERT_NE(view, nullptr);
        // The column depends on the layout, five or seven columns, and an account can switch it.
        // Look it up for each entry; a field the layout does not show gives a negative index and
        // stops here.
        const int column = doc->GetShownColumnIndex(field);
        ASSERT_GE(column, 0) << field;
        // The cell is entered before it is cleared because entering an empty rate cell fills it;
        // cleared first, the typed text would meet that rate. With empty text this only empties
        // the cell.
        view->SetCurrentCell(row, column, 0, QStringLiteral("TEXT"));
        if (!doc->Cell(row, field).isEmpty() && view->CanEditCell(row, column, "TEXT"))
            doc->SetCell(row, field, QString());
        for (QChar ch : text) view->TypeCharacter(ch);
        Leave(doc, row, field);
    }
    // Moves within the same row, from a memo to the debit cell and from other fields to the memo,
    // so the current cell really changes.
    void Leave(Doc* doc, int row, int field) {
        CQvzwpzView* view = View(doc);
        const int memo = doc->GetShownColumnIndex(Doc::kMemoField);
        if (field == Doc::kMemoField)
            view->SetCurrentCell(row, doc->GetShownColumnIndex(Doc::kDebitField), 0, "TEXT");
        else
            view->SetCurrentCell(row, memo, 0, "TEXT");
    }
    void TypeNote(Doc* doc, const QString& name, const QString& text) {
        CQvzwpzView* view = View(doc);
        int row = 0, position = 0;
        bool foot = false;
        ASSERT_TRUE(doc->FindNote(name, row, position, foot));
        const QString region = foot ? QStringLiteral("FOOT") : QStringLiteral("HEAD");
        // Entering comes first here too, then the old text is dropped, so an empty text leaves the
        // note empty.
        view->SetCurrentCell(row, position, 0, region);
        (foot ? doc->m_footNoteTexts : doc->m_headNoteTexts)[row].SetAtGrow(position, QString());
        for (QChar ch : text) view->TypeCharacter(ch);
        // Going to the grid ends the entry; a number note typed as 7 then reads 0007.
        view->SetCurrentCell(0, 0, 0, QStringLiteral("TEXT"));
    }
    // The account goes in before the amounts, since a generator account is refused on a row that
    // already has one. An empty account or amount leaves its cell untouched, while an empty memo
    // clears it. Give a debit or a credit, not both: a credit typed later empties the debit.
    void TypeRow(Doc* doc, int row, const QString& memo, const QString& account,
                 const QString& debit, const QString& credit = {}) {
        Type(doc, row, Doc::kMemoField, memo);
        if (!account.isEmpty()) Type(doc, row, Doc::kAccountField, account);
        if (!debit.isEmpty()) Type(doc, row, Doc::kDebitField, debit);
        if (!credit.isEmpty()) Type(doc, row, Doc::kCreditField, credit);
    }
    QString Note(Doc* doc, const QString& name) {
        QString text;
        doc->GetNoteText(name, text);
        return text;
    }
    QStringList Info() {
        QStringList lines;
        if (QListWidget* box = CForthView::GetInfoListBox())
            for (int i = 0; i < box->count(); ++i) lines << box->item(i)->text();
        return lines;
    }
    // Str puts a space before a number that is not negative, so a credit line of 90 reads
    // 03_0001|收入|5101|-1| 90| 0. The join leaves out a header without lines; count CerDir to see
    // one.
    QStringList Stored() {
        QStringList rows;
        for (platform::db::Recordset set(
                 Db(), QStringLiteral("Select CerDir.TT+'_'+CerDir.CER+'|'+MRY+'|'+KNO+'|'+"
                                      "Str(F)+'|'+Str(MY)+'|'+Str(NU) From CerDir,P0 Where "
                                      "CerDir.TT=P0.TT And CerDir.CER=P0.CER Order By "
                                      "CerDir.TT,CerDir.CER,RN"));
             !set.IsEOF(); set.MoveNext())
            rows << set.GetText(0);
        return rows;
    }
    // Stores without the window. A line holds memo, account, 1 for debit or -1 for credit, amount
    // and quantity. A preparer other than 101, the session's operator, makes the voucher open
    // read-only.
    void Store(const QString& number, std::initializer_list<VoucherLineRecord> lines,
               const QString& preparer = QStringLiteral("101")) {
        CVoucherLineArray array;
        for (const VoucherLineRecord& line : lines) array.Add(line);
        ASSERT_EQ(StoreMarchVoucher(SessionOf(Db()), number, array, preparer), 1);
    }
};
