/*
 * Lets the user walk through the accounts of the interest table, change its options and post the
 * result. The document's condition members are the shared state: a command changes them and then
 * calls Refresh, which recomputes the rows, lays the grid out again and pulls the cursor back into
 * range. The handlers for sub-accounts, the book and posting ask IsContextCommandEnabled again
 * before they act, so that method holds the rules for both the menu and direct calls. Posting
 * works on the texts shown in the grid and is closed for this view once entries are stored.
 */
#include "books/interest/QvxmView3.h"

#include <QListWidget>
#include <QMenu>

#include "books/BooksCommands.h"
#include "books/common/AccountLevelItems.h"
#include "books/interest/InterestPostDlg.h"
#include "books/interest/QvxmDoc3.h"
#include "books/interest/model/InterestCalc.h"
#include "core/text/NumberFormat.h"
#include "core/text/TextHelpers.h"
#include "forms/templates/FormDataType.h"
#include "forms/view/ContextMenuItems.h"
#include "ledger/accounts/ZwSubt.h"
#include "platform/app/Message.h"
#include "platform/app/MessageCodes.h"
#include "shell/app/SystemApp.h"
#include "ui/frames/CommandIds.h"

namespace {

constexpr int kGeneralBookTemplate = 102;
constexpr int kSingleBookTemplate = 122;

}  // namespace

// The document is fetched anew by each command through the lambda instead of being kept, as the
// view need not have one yet while it is constructed.
CQvxmView3::CQvxmView3() {
    // The switches change the document's conditions only, not the saved parameters.
    const DocumentSwitches<CQvxmDoc3> switches([this] { return Doc(); }, [this] { Refresh(); });
    OnContextCommand(ui::ID_LIST_DOWN, [this] { OnSubAccounts(); });
    OnContextCommand(ui::ID_LIST_UP, [this] { OnBack(); });
    // The two depth commands act as a pair over one member: 0 checks the next-level item and 1 the
    // all-levels item.
    OnContextCommand(books::ID_NEXT_LEVEL, switches.Apply([](CQvxmDoc3& d) { d.m_allLevels = 0; }),
                     switches.Checked([](const CQvxmDoc3& d) { return d.m_allLevels == 0; }));
    OnContextCommand(books::ID_ALL_LEVELS, switches.Apply([](CQvxmDoc3& d) { d.m_allLevels = 1; }),
                     switches.Checked([](const CQvxmDoc3& d) { return d.m_allLevels == 1; }));
    switches.OnFlagCommand(*this, books::ID_FIRST_STATUS, &CQvxmDoc3::m_firstStatusFlag);
    switches.OnFlagCommand(*this, books::ID_SECOND_STATUS, &CQvxmDoc3::m_secondStatusFlag);
    switches.OnFlagCommand(*this, books::ID_SKIP_ZERO, &CQvxmDoc3::m_skipZero);
    OnContextCommand(ui::ID_LOOK_UP, [this] { OnShowBook(); });
    OnContextCommand(books::ID_POST_INTEREST, [this] { OnPost(); });
    OnContextCommand(ui::ID_REFRESH, [this] { Refresh(); });
}

// Gives null when the view has no document or one of another class, so callers test the result
// before using it.
CQvxmDoc3* CQvxmView3::Doc() const {
    return dynamic_cast<CQvxmDoc3*>(GetFormDocument());
}

// The foot row is decided before the base class lays out. Refresh comes through here again, so a
// switch of the depth also adds or removes it.
void CQvxmView3::SetupLayout() {
    CQvxmDoc3* doc = Doc();
    // Parents and their sub-accounts listed together would be counted twice.
    m_formFootRows = doc && doc->m_allLevels ? 0 : 1;
    CForthView::SetupLayout();
}

// Notes are matched by name; one that matches none of the names keeps the words it came with.
void CQvxmView3::FillNoteText(FormHeadNoteRecord& note) {
    CQvxmDoc3* doc = Doc();
    if (!doc) return;
    if (note.sNote == u"账户代码") {
        note.sWords = doc->m_accountCode;
    } else if (note.sNote == u"账户名称") {
        note.sWords = doc->m_accountName;
    } else if (note.sNote == u"利率名称") {
        note.sWords = doc->m_rateKind == kMonthlyRate  ? QStringLiteral("月 利 率：")
                      : doc->m_rateKind == kYearlyRate ? QStringLiteral("年 利 率：")
                                                       : QStringLiteral("日 利 率：");
    } else if (note.sNote == u"利率") {
        // The document holds the rate per day whatever kind the user entered, so it is converted
        // back for display. A stored 0.3 with the monthly kind is shown as 9‰.
        note.sWords =
            RateText(FromDailyRate(doc->m_dailyRate, doc->m_rateKind)) + QStringLiteral("‰");
    } else if (note.sNote == u"计息方法") {
        note.sWords = doc->m_thirtyDayMonths ? QStringLiteral("等月法") : QStringLiteral("实月法");
    } else if (note.sNote == u"时间") {
        const QString& s = doc->m_startDate;
        const QString& e = doc->m_endDate;
        note.sWords =
            QStringLiteral("%1年%2月%3日 至 %4年%5月%6日")
                .arg(s.left(4), s.mid(4, 2), s.mid(6, 2), e.left(4), e.mid(4, 2), e.mid(6, 2));
    }
}

// The menu depends on the ledger. The first status flag means unverified vouchers in the general
// ledger but the records of the opposite account in the single-entry ledger, where the second flag
// covers the account's own records. Posting is offered in the single-entry ledger alone.
void CQvxmView3::AddContextMenuItems(QMenu& menu) {
    CQvxmDoc3* doc = Doc();
    const bool single = doc && !doc->IsGeneralLedger();
    ContextMenuItems items(menu);
    account_levels::AddItems(items, QStringLiteral("子目"));
    if (single) {
        items.AddOption(books::ID_SECOND_STATUS, QStringLiteral("含本账户账簿记录"));
        items.AddOption(books::ID_FIRST_STATUS, QStringLiteral("含对方账户账簿记录"));
    } else {
        items.AddOption(books::ID_FIRST_STATUS, QStringLiteral("包含未核凭证"));
    }
    items.AddOption(books::ID_SKIP_ZERO, QStringLiteral("去掉利息为零的账户"));
    items.AddSeparator();
    items.Add(ui::ID_LOOK_UP, QStringLiteral("查账"));
    items.AddSeparator();
    if (single) {
        items.Add(books::ID_POST_INTEREST, QStringLiteral("记账"));
        items.AddSeparator();
    }
    items.AddBeforeSelectAll(ui::ID_REFRESH, QStringLiteral("刷新"));
}

// The row is checked against the present row count, because the cursor may also stand in another
// region of the form or on a row that holds no data.
bool CQvxmView3::IsOnBodyCell() const {
    CQvxmDoc3* doc = Doc();
    return doc && m_current.region == u"TEXT" && m_current.row >= 0 &&
           m_current.row < doc->GetRowCount();
}

// The code is read from the shown column. It is empty off the body, on a blank row and when the
// code column is hidden, and callers take that as no account.
QString CQvxmView3::CurrentCode() const {
    CQvxmDoc3* doc = Doc();
    if (!IsOnBodyCell()) return QString();
    const int code = doc->GetShownColumnIndex(CQvxmDoc3::kCodeField);
    return code < 0 ? QString() : doc->m_rows[m_current.row].GetAt(code);
}

// Also called by the handlers as their guard, so a rule changed here changes what the command does
// and not just its menu item. Commands without a case of their own are enabled whenever there is a
// document.
int CQvxmView3::IsContextCommandEnabled(int id) {
    CQvxmDoc3* doc = Doc();
    if (!doc) return 0;
    const bool codeShown = doc->GetShownColumnIndex(CQvxmDoc3::kCodeField) >= 0;
    switch (id) {
        case ui::ID_LIST_DOWN: {
            if (!IsOnBodyCell() || !codeShown) return 0;
            const QString code = CurrentCode();
            if (code.isEmpty()) return 0;
            CZwSubt account(doc->IsGeneralLedger() ? 1 : 0);
            account.SetCode(code);
            // The subtree counts the account itself, so only a result above one means that there
            // are sub-accounts to go down to.
            return account.LoadFirst(*doc->m_pDatabase, CQvData::kWhereSubtree, false) > 1;
        }
        case ui::ID_LIST_UP:
            return IsOnBodyCell() && codeShown;
        case books::ID_SECOND_STATUS:
            return !doc->IsGeneralLedger();
        case ui::ID_LOOK_UP:
            // Each ledger has its own right for looking into its books.
            return IsOnBodyCell() && HasRight(doc->IsGeneralLedger() ? QStringLiteral("0101")
                                                                     : QStringLiteral("0201"));
        case books::ID_POST_INTEREST:
            // OnPost takes codes and amounts from the grid, so both columns must be shown. The
            // flag drops after a stored posting, which keeps the same interest from being entered
            // twice from this view.
            return !doc->IsGeneralLedger() && m_postingAllowed && codeShown &&
                   doc->GetShownColumnIndex(CQvxmDoc3::kInterestField) >= 0 &&
                   HasRight(QStringLiteral("0213"));
        default:
            return 1;
    }
}

// When the name column is hidden, the code column shows the account name instead, taken from the
// first extra cell. Any other cell returns 0 and is left to the normal drawing. The cell's own
// text stays the code, so CurrentCode still works.
int CQvxmView3::DrawCellCustom(FormDC& dc, int row, int column, const QString& region) {
    CQvxmDoc3* doc = Doc();
    if (!doc || region != u"TEXT" || row < 0 || row >= doc->GetRowCount()) return 0;
    if (column != doc->GetShownColumnIndex(CQvxmDoc3::kCodeField) ||
        doc->GetShownColumnIndex(CQvxmDoc3::kNameField) >= 0)
        return 0;
    const int field = doc->m_shownColumns[column];
    DrawNoteText(row, column, dc, doc->m_rows[row].GetAt(doc->m_nShownColumns),
                 doc->m_aligns[field], region, 0);
    return 1;
}

void CQvxmView3::ClearInfoBox() {
    if (QListWidget* box = GetInfoListBox()) box->clear();
}

// The order matters: formulas need the new rows, formatting needs the formula results, and the
// layout needs the final row count and depth.
void CQvxmView3::Refresh() {
    CQvxmDoc3* doc = Doc();
    if (!doc) return;
    doc->FillRows();
    doc->EvaluateFormulas();
    doc->FormatNumbers();
    SetupLayout();
    const int rows = doc->GetRowCount();
    // A switch can shorten the listing. With the cursor on row 12 and 5 rows left it moves to row
    // 4; the lower bound of 0 covers an empty grid.
    if (m_current.row >= rows) {
        SetCurrentCell(std::max(rows - 1, 0), std::max(m_current.column, 0), 0,
                       QStringLiteral("TEXT"));
        ReloadCurrentCell();
        ScrollToCurrentCell();
    }
    UpdateScrollSizes(true);
    update();
}

void CQvxmView3::OnSubAccounts() {
    CQvxmDoc3* doc = Doc();
    if (!doc || !IsContextCommandEnabled(ui::ID_LIST_DOWN)) return;
    // The code must be read before the cursor moves, since CurrentCode depends on the current row.
    doc->m_accountCode = CurrentCode();
    // Going to row 0 first keeps the cursor inside the new listing, which may be shorter than the
    // old one.
    SetCurrentCell(0, std::max(m_current.column, 0), 0, QStringLiteral("TEXT"));
    Refresh();
    ReloadCurrentCell();
    ScrollToCurrentCell();
    ClearInfoBox();
}

// Goes up one level and puts the cursor on the account just left. From row "101-01-02" the account
// left is "101-01" and the new scope is "101"; from "101-01" the new scope is empty, which lists
// from the top. With an empty scope there is nothing above, so nothing happens.
void CQvxmView3::OnBack() {
    CQvxmDoc3* doc = Doc();
    if (!doc || doc->m_accountCode.isEmpty()) return;
    const QString from = GetParentCode(CurrentCode(), u'-');
    doc->m_accountCode = GetParentCode(from, u'-');
    Refresh();
    const int code = doc->GetShownColumnIndex(CQvxmDoc3::kCodeField);
    int row = 0;
    // Row 0 stays the target when the code column is hidden or the account is not in the new
    // listing, as an option may have removed it.
    for (int r = 0; code >= 0 && r < doc->GetRowCount(); ++r)
        if (doc->m_rows[r].GetAt(code) == from) {
            row = r;
            break;
        }
    SetCurrentCell(row, std::max(m_current.column, 0), 0, QStringLiteral("TEXT"));
    ReloadCurrentCell();
    ScrollToCurrentCell();
    ClearInfoBox();
}

void CQvxmView3::OnShowBook() {
    CQvxmDoc3* doc = Doc();
    if (!doc || !IsContextCommandEnabled(ui::ID_LOOK_UP)) return;
    const QString code = CurrentCode();
    // The cursor can be on a body row and still have no account, on a blank row or with the code
    // column hidden.
    if (code.isEmpty()) return;
    CFormDataType::OpenYearBook(
        doc->m_nModule, doc->IsGeneralLedger() ? kGeneralBookTemplate : kSingleBookTemplate, code);
}

void CQvxmView3::OnPost() {
    CQvxmDoc3* doc = Doc();
    if (!doc || !IsContextCommandEnabled(books::ID_POST_INTEREST)) return;
    // The end of the interest period is offered as the posting date.
    CInterestPostDlg dialog(*doc->m_pDatabase, doc->m_endDate);
    if (dialog.DoModal() != platform::app::IDOK) return;
    QString date;
    QString memo;
    dialog.GetDateAndMemo(date, memo);
    const int code = doc->GetShownColumnIndex(CQvxmDoc3::kCodeField);
    const int interest = doc->GetShownColumnIndex(CQvxmDoc3::kInterestField);
    if (code < 0 || interest < 0) return;
    CTextArray codes;
    CTextArray amounts;
    for (int r = 0; r < doc->GetRowCount(); ++r) {
        // Codes and amounts are matched by index further on, so a row without a code is left out
        // of both lists. Parent accounts are passed along; PostInterestEntries drops them itself.
        if (doc->m_rows[r].GetAt(code).isEmpty()) continue;
        codes.Add(doc->m_rows[r].GetAt(code));
        amounts.Add(doc->m_rows[r].GetAt(interest));
    }
    CSystemApp* app = AfxGetApp();
    const QString operatorNo = app ? app->GetSession().GetOperatorNo() : QString();
    // All or nothing: after a failure the interest may be posted again once its cause is gone;
    // entries the file holds despite an engine error count as posted, never to be posted twice.
    const platform::db::FailedChange posting =
        PostInterestEntries(*doc->m_pDatabase, date, memo, codes, amounts, doc->EntryTable(),
                            doc->m_debitDirection, operatorNo);
    if (!posting.text.isEmpty())
        platform::app::Message(posting.text, QString(), platform::app::MB_OK,
                               platform::app::MB_ICONSTOP);
    else
        platform::app::Message(QStringLiteral("记账完毕！"), QString(), platform::app::MB_OK,
                               platform::app::MB_ICONINFORMATION);
    // An error text and stored entries can come together. The user then sees the message, and
    // posting is closed all the same.
    if (posting.stored) m_postingAllowed = false;
}
