/*
 * Runs one voucher window: it loads a stored or new voucher into grid rows and head notes, and
 * turns them back into a header and lines for the store. Loading goes from m_header through
 * FillVoucherRows into m_rows; saving goes through ReadNotes, CheckVoucherDate and
 * CollectSavedLines into SaveVoucher. m_header holds what is being edited, while m_baseline and
 * m_storedLines hold the voucher as last read or saved; they tell whether another window changed
 * it and which voucher a save replaces. Cell positions depend on the form (0 narrow, 1 with
 * quantity and price), so rows must be filled again after the form changes.
 */
#include "ledger/voucherdoc/QvzwpzDoc.h"

#include <QApplication>
#include <QListWidget>
#include <QMdiArea>
#include <QTimer>
#include <cmath>

#include "core/months/BusinessMonths.h"
#include "core/months/ClosedMonths.h"
#include "core/text/DateHelpers.h"
#include "core/text/NumberFormat.h"
#include "core/text/NumberText.h"
#include "forms/document/FormEditState.h"
#include "forms/templates/InstalledDocuments.h"
#include "forms/templates/QvDocTemplate.h"
#include "forms/view/CForthView.h"
#include "ledger/accounts/ZwSubt.h"
#include "ledger/browser/VoucherBrowserDlg.h"
#include "ledger/entrytypes/EntryTypes.h"
#include "ledger/voucherdoc/QvzwpzView.h"
#include "ledger/vouchers/VoucherSave.h"
#include "ledger/vouchers/VoucherStore.h"
#include "platform/app/ChildFrame.h"
#include "platform/app/CommandTarget.h"
#include "platform/app/Message.h"
#include "platform/db/Database.h"
#include "platform/db/DbException.h"
#include "platform/db/EngineErrorText.h"
#include "platform/db/PreparedStatement.h"
#include "platform/io/Clock.h"
#include "shell/app/CurrentSession.h"
#include "shell/app/SystemApp.h"
#include "shell/log/LogEntry.h"
#include "shell/operators/OperatorRecord.h"
#include "ui/dialogs/CProgressPopupDlg.h"
#include "ui/dialogs/CWaitPopup.h"
#include "ui/frames/CommandIds.h"

using namespace platform::app;

namespace {

constexpr int kVoucherLogOperation = 5;
// A voucher key is the two-digit month, an underscore and the four-digit number, as in "03_0012".
// Chosen keys are joined without separators, so key i starts at i × 7 and the count is the length
// divided by 7.
constexpr int kKeyLength = 7;
// Refuse appends this unless its text is already a complete message.
const QString kRefusalTail = QStringLiteral("\n\n不能存盘！");

// BuildDefaultColumns packs these values: the field gets 100 added, and display and edit become
// one number, display × 100 + edit. Both widths must therefore stay below 100.
struct DefaultColumn {
    int field;
    const char16_t* definition;
    int display;
    int edit;
    int less;
    int more;
};

// The memo row, for example, is stored as field 101 with width 3040 (30 shown, 40 editable).
constexpr DefaultColumn kDefaultColumns[] = {
    {1, u"摘      要/MDBSTRING/LEFT", 30, 40, 0, 0},
    {2, u"会计科目/CLASSNOSTRING/LEFT", 30, 25, 0, 0},
    {3, u"科目名称/MDBSTRING/LEFT", 30, 50, 0, 0},
    {10, u"外币或数量/NUMBER/RIGHT", 10, 14, 0, 4},
    {14, u"汇率或单价/NUMBER/RIGHT", 10, 14, 2, 4},
    {20, u"借方金额/NUMBER/RIGHT", 12, 14, 2, 2},
    {22, u"贷方金额/NUMBER/RIGHT", 12, 14, 2, 2},
};

struct DefaultNote {
    int foot, position, printed, system;
    const char16_t* name;
    const char16_t* text;
};

// ExchangeNote finds the number, attachment and date notes by the names given here, so renaming
// one here alone cuts it off from the header.
constexpr DefaultNote kDefaultNotes[] = {
    {0, 439, 1, 1, u"制证年", u"用户录入"},   {0, 44, 1, 0, u"制证年后缀", u"年"},
    {0, 247, 1, 1, u"制证月", u"用户录入"},   {0, 50, 1, 0, u"制证月后缀", u"月"},
    {0, 253, 1, 1, u"制证日", u"用户录入"},   {0, 56, 1, 0, u"制证日后缀", u"日"},
    {0, 59, 1, 0, u"凭证号前导", u"第"},      {0, 462, 1, 1, u"凭证号", u"用户录入"},
    {0, 68, 1, 0, u"凭证号后缀", u"号"},      {0, 85, 1, 0, u"附件数前导", u"附件："},
    {0, 491, 1, 1, u"附件数", u"用户录入"},   {0, 97, 1, 0, u"附件数后缀", u"张"},
    {1, 0, 1, 0, u"主管前导", u"会计主管："}, {1, 10, 1, 0, u"主管名", u"系统生成"},
    {1, 20, 1, 0, u"记账员前导", u"记账："},  {1, 28, 1, 0, u"记账员", u""},
    {1, 40, 1, 0, u"出纳员前导", u"出纳："},  {1, 48, 1, 0, u"出纳员", u""},
    {1, 60, 1, 0, u"复核员前导", u"复核："},  {1, 68, 1, 0, u"复核员", u""},
    {1, 80, 1, 0, u"制证员前导", u"制证："},  {1, 88, 1, 0, u"制证员", u""},
    {0, 0, 0, 0, u"主体名", u"系统生成"},
};

// A number as the voucher cells hold it: no grouping, empty for zero.
QString NumberCell(double value, int minDecimals, int maxDecimals) {
    return FormatNumber(value, 0, minDecimals, maxDecimals).remove(u',');
}

// "%d" of a text: leading blanks, a sign and digits; false when there are no digits.
bool ScanInteger(const QString& text, int& value) {
    int i = 0;
    while (i < text.size() && text[i] == u' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
    const int start = i;
    qint64 result = 0;
    // The cap is applied after each digit, so a digit string of any length cannot overflow the
    // 64-bit sum. Scanning stops at the first other character: "12张" gives 12.
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        result = std::min<qint64>(result * 10 + (text[i].unicode() - '0'), 1LL << 31);
    // The caller's value stays untouched here, which lets ExchangeNote keep the old attachment
    // count when the note holds no number.
    if (i == start) return false;
    value = int(negative ? -result : result);
    return true;
}

}  // namespace

CQvzwpzDoc::CQvzwpzDoc() {
    // A voucher made by the generator keeps its number: it is not saved as another one.
    Commands().On(
        ui::ID_FILE_SAVE_AS,
        [this] {
            // A refused or cancelled save leaves the views marked as edited.
            if (!SaveRows(1)) return;
            for (View* view : GetViews())
                if (auto* state = dynamic_cast<CFormEditState*>(view)) state->SetEdited(false);
        },
        [this](CommandState& state) {
            state.Enable(!UpdateReadOnly() && m_header.LY == QLatin1String("0"));
        });
}

QListWidget* CQvzwpzDoc::InfoList() {
    return CForthView::GetInfoListBox();
}

void CQvzwpzDoc::Inform(const QString& line) {
    // Without an information list the line is simply dropped, so saving also works when none is
    // there.
    if (QListWidget* list = InfoList()) list->addItem(line);
}

// --- Opening ------------------------------------------------------------------------------------

void CQvzwpzDoc::InitParameters() {
    m_entry.nForm = 0;
    m_structure.m_nForm = 0;
    m_browseSingly = 0;
    m_generatorSource.Clear();
    // Three cells follow the shown columns of a row: account kind, full name and quantity. They
    // are addressed as m_nShownColumns plus kKindCell, kNameCell or kQuantityCell and carry values
    // whose own column may be hidden.
    m_nExtraColumns = 3;
    // A parameter set of the right size is kept as it is; only a missing or wrongly sized one is
    // rebuilt.
    if (m_params.GetSize() != kParamCount) {
        const QDate today = platform::io::Now().date();
        CDataFileSession* session = CurrentSession();
        const int year = session && session->GetYear() > 0 ? session->GetYear() : today.year();
        // The slots are read by position, so the order of these additions matters. Slot 0 is the
        // month, slot 8 the chosen voucher keys and slot 11 the date of the last save, which
        // OnNewContent hands to the next new voucher.
        m_params.RemoveAll();
        m_params.Add(QStringLiteral("%1").arg(today.month(), 2, 10, QChar(u'0')));
        m_params.Add(QStringLiteral("0001"));
        // The date as yyyymmdd digits, with the session's year and today's month and day: 2007, 3
        // and 31 give 20070000 + 300 + 31 = 20070331.
        m_params.Add(QString::number(year * 10000 + today.month() * 100 + today.day()));
        m_params.Add(QStringLiteral("0"));
        m_params.Add(QStringLiteral("0"));
        for (int i = 5; i <= 8; ++i) m_params.Add(QString());
        m_params.Add(QStringLiteral("0"));
        m_params.Add(QStringLiteral("0"));
        m_params.Add(QString());
        m_params.Add(QStringLiteral("1"));
        m_params.Add(QStringLiteral("1"));
    }
}

void CQvzwpzDoc::BuildDefaultTitle(CFormStructure& layout) {
    layout.m_sTitle = QStringLiteral("记账凭证");
    layout.m_nOpen = 0;
    layout.m_nTopNum = 1;
}

void CQvzwpzDoc::BuildDefaultColumns(CFormStructure& layout) {
    layout.m_columns.RemoveAll();
    for (const DefaultColumn& column : kDefaultColumns) {
        FormColumnRecord record;
        record.Set(column.field + 100, column.display * 100 + column.edit, column.less, column.more,
                   QString::fromUtf16(column.definition));
        layout.m_columns.Add(record);
    }
    NormalizeColumns(layout);
}

// Memo, account, debit and credit give 1 in either form. Quantity and price give 1 in form 1 and 0
// otherwise, so the same layout answers differently after SwitchForm. Other fields, and an index
// outside the columns, give 2.
int CQvzwpzDoc::GetColumnVisibility(CFormStructure& layout, int column) {
    if (column < 0 || column >= layout.m_columns.GetSize()) return 2;
    switch (layout.m_columns[column].FieldId()) {
        case kMemoField:
        case kAccountField:
        case kDebitField:
        case kCreditField:
            return 1;
        case kQuantityField:
        case kPriceField:
            return layout.m_nForm == 1 ? 1 : 0;
        default:
            return 2;
    }
}

void CQvzwpzDoc::BuildDefaultNotes(CFormStructure& layout) {
    layout.m_notes.RemoveAll();
    for (const DefaultNote& note : kDefaultNotes) {
        FormHeadNoteRecord record;
        record.Set(note.foot, 0, note.position, note.printed, note.system,
                   QString::fromUtf16(note.name), QString::fromUtf16(note.text));
        layout.m_notes.Add(record);
    }
}

// Editing needs all of these: the voucher right, a window that is not browsing singly, an empty
// OPN, and the current operator as the voucher's preparer. One failing condition is enough to lock
// the window.
bool CQvzwpzDoc::IsReadOnly() {
    return !HasModuleRight(1, QStringLiteral("16")) || m_browseSingly != 0 ||
           !m_header.OPN.isEmpty() || m_header.OPP != CurrentOperatorNo();
}

// Mode 0 only checks the right to make vouchers. Other modes let the user choose: with keys A, B
// and C chosen, A and B open in windows of their own and C is loaded into this document. When
// browsing singly no other window opens, and StepChosenVoucher walks the list instead.
bool CQvzwpzDoc::QueryConditions(int openMode) {
    if (openMode == 0) {
        if (HasModuleRight(1, QStringLiteral("16"))) return true;
        Message(QStringLiteral("您无记账凭证制作权！"), QString(), MB_OK, MB_ICONSTOP);
        return false;
    }
    m_chosenIndex = -1;
    m_chosen.clear();
    CVoucherBrowserDlg dialog(*this, CVoucherBrowserDlg::kVoucherMode);
    if (dialog.DoModal() != IDOK) return false;
    // The dialog works on this document and leaves its choice in slot 8, so the slot is read only
    // after it has closed with OK.
    m_chosen = m_params.GetAt(8);
    const int count = int(m_chosen.size()) / kKeyLength;
    if (count == 0) return false;
    if (dialog.BrowseSingly()) {
        m_browseSingly = 1;
        // Browsing starts at the last chosen voucher, the one whose header is read at the end of
        // this method.
        m_chosenIndex = count - 1;
    } else if (count > 1) {
        // The other chosen vouchers each get a window of their own.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        CProgressPopupDlg progress;
        const bool showProgress = count > 3 && progress.Create(count - 1);
        if (showProgress) progress.Show();
        CQvDocTemplate* formTemplate = GetFormTemplate();
        const QString chosen = m_chosen;
        // The loop stops before the last key, which belongs to this document. Each other key
        // travels as a single parameter, the only count ApplyParameters accepts.
        for (int i = 0; i + 1 < count; ++i) {
            if (showProgress) progress.StepIt();
            const QString key = chosen.mid(i * kKeyLength, kKeyLength);
            if (formTemplate && !OtherWindowShowing(key))
                formTemplate->OpenFormWithParams(m_entry, CTextArray{key}, true);
        }
        if (showProgress) progress.Hide();
        QApplication::restoreOverrideCursor();
    }
    const QString last = m_chosen.mid((count - 1) * kKeyLength, kKeyLength);
    // A voucher that a window shows already is shown there, not in a second window.
    if (!m_browseSingly) {
        if (CQvzwpzDoc* showing = OtherWindowShowing(last)) {
            BringForward(showing);
            return false;
        }
    }
    // For "03_0012" this reads month "03" and number "0012". FALSE when the voucher is no longer
    // stored.
    return ReadVoucherHeader(last.left(2), last.right(4), m_header, *m_pDatabase) != 0;
}

// Looks for another open window on the voucher with this key. New vouchers (mode 0), closing
// documents and documents without a frame do not count, because there is no stored voucher or no
// window to bring forward.
CQvzwpzDoc* CQvzwpzDoc::OtherWindowShowing(const QString& key) const {
    const CQvDocTemplate* formTemplate = GetFormTemplate();
    if (!formTemplate) return nullptr;
    for (platform::app::Document* document : formTemplate->GetDocuments()) {
        auto* other = dynamic_cast<CQvzwpzDoc*>(document);
        if (!other || other == this || other->IsClosing() || other->m_bOpenMode != 1 ||
            other->GetFrames().empty())
            continue;
        // The baseline is compared, not m_header: the user may have typed another number there
        // while the window still stands for the stored voucher.
        if (other->m_baseline.TT + u'_' + other->m_baseline.CER == key) return other;
    }
    return nullptr;
}

void CQvzwpzDoc::BringForward(CQvzwpzDoc* doc) {
    const std::vector<platform::app::ChildFrame*> frames = doc->GetFrames();
    if (frames.empty()) return;
    platform::app::ChildFrame* frame = frames.front();
    if (QMdiArea* area = frame->mdiArea()) area->setActiveSubWindow(frame);
}

// Brings the window up to date when its voucher was changed or deleted elsewhere since it was last
// read. Unsaved edits stop this before anything is read, so a reload cannot overwrite what the
// user typed.
void CQvzwpzDoc::OnFrameActivated() {
    // A window still being opened has loaded no voucher yet.
    if (m_bOpenMode != 1 || m_baseline.CER.isEmpty() || !m_pDatabase || IsClosing() ||
        HasUnsavedEdits())
        return;
    VoucherHeaderRecord stored;
    if (!ReadVoucherHeader(m_baseline.TT, m_baseline.CER, stored, *m_pDatabase)) {
        // Closed once the activation is over: the frame is still being switched to.
        const QString gone =
            QStringLiteral("凭证：%1_%2\n\t不存在！").arg(m_baseline.TT, m_baseline.CER);
        // The document is the timer's context object, so Qt drops the call if the document is
        // destroyed first. The message is captured by value because this method has returned by
        // then.
        QTimer::singleShot(0, this, [this, gone] {
            Message(gone, QString(), MB_OK, MB_ICONEXCLAMATION);
            for (platform::app::ChildFrame* frame : GetFrames()) frame->CloseWithoutAsking();
        });
        return;
    }
    CVoucherLineArray lines;
    ReadVoucherLines(stored.TT, stored.CER, lines, *m_pDatabase);
    // Header and lines are compared in order with the copies kept from the last read or save. The
    // loop stops at the first difference, and equal sizes are established before m_storedLines is
    // indexed.
    bool same = stored == m_baseline && lines.GetSize() == m_storedLines.GetSize();
    for (int i = 0; same && i < lines.GetSize(); ++i) same = lines[i] == m_storedLines[i];
    if (same) return;
    ShowHeader(stored);
    // The stored header may now name a reviewer, which makes the window read-only, so the state is
    // worked out again after ShowHeader and before the views redraw.
    UpdateReadOnly();
    for (platform::app::View* view : GetViews())
        if (auto* voucherView = dynamic_cast<CQvzwpzView*>(view)) voucherView->ShowLoadedVoucher();
}

// Takes exactly one parameter, a key such as "03_0012": the month is its first two characters and
// the number starts after the underscore. Any earlier choice is cleared, so StepChosenVoucher has
// nothing to walk.
bool CQvzwpzDoc::ApplyParameters(CTextArray params) {
    m_chosenIndex = -1;
    m_chosen.clear();
    if (params.GetSize() != 1 || !m_pDatabase) return false;
    const QString key = params[0];
    return ReadVoucherHeader(key.left(2), key.mid(3), m_header, *m_pDatabase) != 0;
}

void CQvzwpzDoc::OnNewContent() {
    CQvDoc::OnNewContent();
    // The header must be filled before ExchangeNotes copies it into the notes; the other way round
    // the notes would show the header as it was before.
    if (m_pDatabase) PrepareNewVoucher(m_header, m_params.GetAt(11), SessionOf(*m_pDatabase));
    ExchangeNotes(1);
    CDataFileSession* session = CurrentSession();
    m_preparerText =
        (session ? session->GetOperatorName() : QString()) + u'(' + m_header.OPP + u')';
    m_reviewerText.clear();
}

// Gives "name(number)", or an empty text when the number is empty or no such operator can be
// loaded.
QString CQvzwpzDoc::OperatorText(const QString& number) {
    OperatorRecord record;
    if (number.isEmpty() || !m_pDatabase || !LoadOperator(number, record, *m_pDatabase))
        return QString();
    return record.name + u'(' + record.number + u')';
}

void CQvzwpzDoc::BuildOperatorTexts() {
    m_preparerText = OperatorText(m_header.OPP);
    m_reviewerText = OperatorText(m_header.OPN);
}

void CQvzwpzDoc::LoadRows() {
    // Taken before anything can be edited, so that the header can later be compared with what was
    // stored.
    m_baseline = m_header;
    BuildOperatorTexts();
    FillVoucherRows();
    // The first fill finds the account kinds. If one needs quantity or currency columns, the wider
    // form moves the cell positions, and the rows are built a second time to match.
    if (HasQuantityOrCurrencyRow()) {
        SwitchForm(1);
        FillVoucherRows();
    }
}

// Rows already built keep the old cell positions after this call, so LoadRows and ShowHeader fill
// them again straight afterwards.
void CQvzwpzDoc::SwitchForm(int form) {
    m_entry.nForm = form;
    m_structure.m_nForm = form;
    LoadFormDefinition();
}

// Reads by field, whatever position the column has in the current form. A hidden column and a row
// out of range both read as empty text, so callers that must tell them apart check
// GetShownColumnIndex first.
QString CQvzwpzDoc::Cell(int row, int field) const {
    const int position = GetShownColumnIndex(field);
    if (row < 0 || row >= m_rows.GetSize() || position < 0) return QString();
    return m_rows[row].GetAt(position);
}

// Text for a field that is not shown is dropped without notice.
void CQvzwpzDoc::SetCell(int row, int field, const QString& text) {
    const int position = GetShownColumnIndex(field);
    if (row < 0 || row >= m_rows.GetSize() || position < 0) return;
    m_rows[row].SetAtGrow(position, text);
}

void CQvzwpzDoc::FillVoucherRows() {
    CWaitPopup wait;
    ExchangeNotes(1);
    m_rows.RemoveAll();
    m_rowFlags.RemoveAll();
    if (!m_pDatabase) return;
    CVoucherLineArray lines;
    ReadVoucherLines(m_header.TT, m_header.CER, lines, *m_pDatabase);
    // Kept as the measure for OnFrameActivated, which compares the stored lines with these.
    m_storedLines = lines;
    const int extra = m_nShownColumns;
    const bool quantityShown = GetShownColumnIndex(kQuantityField) >= 0;
    for (int i = 0; i < lines.GetSize(); ++i) {
        const VoucherLineRecord& line = lines[i];
        CTextArray row;
        QString flags;
        MakeBlankRow(row, flags);
        // Kind "0" stands until the account is found; an unknown account therefore does not call
        // for the wider form.
        row.SetAtGrow(extra + kKindCell, QStringLiteral("0"));
        const auto set = [this, &row](int field, const QString& text) {
            const int position = GetShownColumnIndex(field);
            if (position >= 0) row.SetAtGrow(position, text);
        };
        set(kMemoField, line.MRY);
        QString fullName;
        if (GetColumnIndex(kAccountField) >= 0) {
            set(kAccountField, line.KNO);
            CZwSubt account(1);
            account.SetCode(line.KNO);
            CTextArray codes, names;
            if (account.GetFullName(*m_pDatabase, fullName, codes, names) > 0 &&
                account.LoadFirst(*m_pDatabase, CQvData::kWhereKey, false) > 0)
                row.SetAtGrow(extra + kKindCell, account.Text(CZwSubt::kFz).trimmed());
        }
        // A hidden name column sends the name to the extra cell, where CollectRowsAsLines picks it
        // up.
        if (GetShownColumnIndex(kNameField) >= 0)
            set(kNameField, fullName);
        else
            row.SetAtGrow(extra + kNameCell, fullName);
        if (quantityShown) {
            const QString quantity = NumberCell(line.NU, 0, 4);
            set(kQuantityField, quantity);
            row.SetAtGrow(extra + kQuantityCell, quantity);
        }
        set(line.F > 0 ? kDebitField : kCreditField, NumberCell(line.MY, 0, 2));
        // The price is not stored but derived: an amount of 682.75 for a quantity of 100 shows
        // 6.8275. The threshold keeps a zero quantity from being divided by.
        if (quantityShown && std::fabs(line.NU) > 0.000001)
            set(kPriceField, NumberCell(line.MY / line.NU, 0, 4));
        m_rows.Add(row);
        m_rowFlags.Add(flags);
    }
}

// Direction 1 copies the header into the note's text; any other direction copies the text back.
// The note's name decides which header value is meant, and notes with other names are left alone.
// A new voucher shows an empty attachment count instead of 0, a stored one shows the 0.
void CQvzwpzDoc::ExchangeNote(int note, QString& text, int direction) {
    if (note < 0 || note >= m_structure.m_notes.GetSize()) return;
    const QString& name = m_structure.m_notes[note].sNote;
    QString& t = m_header.T;
    if (direction == 1) {
        // The year, month and day are cut out at fixed places, so the date is brought to eight
        // characters first.
        if (t.size() != 8) ZeroPadNumberText(t, 8, false);
        if (name == u"凭证号")
            text = m_header.CER;
        else if (name == u"附件数")
            text = m_bOpenMode == 1 || m_header.PN != 0 ? QString::number(m_header.PN) : QString();
        else if (name == u"制证年")
            text = t.left(4);
        else if (name == u"制证月")
            text = t.mid(4, 2);
        else if (name == u"制证日")
            text = t.mid(6);
        return;
    }
    if (name == u"凭证号") {
        QString number = text;
        if (m_pDatabase) NormalizeVoucherNumber(number, *m_pDatabase);
        m_header.CER = number;
    } else if (name == u"附件数") {
        int value = 0;
        if (ScanInteger(text, value)) m_header.PN = value;
    } else if (name == u"制证年" || name == u"制证月" || name == u"制证日") {
        const int part = name == u"制证年" ? 0 : name == u"制证月" ? 1 : 2;
        QString value = text;
        ZeroPadNumberText(value, part == 0 ? 4 : 2, false);
        // While ReadNotes runs, the part is only set aside. Writing it into the date at once would
        // shift the later parts if its length were wrong.
        if (m_readingNotes) {
            m_dateParts[part] = value;
            return;
        }
        // The old parts are copied out before the date is emptied. A month of "04" for "20070331"
        // gives "2007" + "04" + "31".
        const QString parts[3] = {t.left(4), t.mid(4, 2), t.mid(6)};
        t.clear();
        for (int i = 0; i < 3; ++i) t += i == part ? value : parts[i];
    }
}

void CQvzwpzDoc::ReadNotes() {
    // The date is put together from its three notes at once: an emptied part drops out of the
    // date instead of moving the parts after it.
    const QString& t = m_header.T;
    // The parts start from the current date, so a layout that lacks one of the three notes keeps
    // that part.
    m_dateParts[0] = t.left(4);
    m_dateParts[1] = t.mid(4, 2);
    m_dateParts[2] = t.mid(6);
    m_readingNotes = true;
    ExchangeNotes(0);
    m_readingNotes = false;
    m_header.T = m_dateParts[0] + m_dateParts[1] + m_dateParts[2];
}

void CQvzwpzDoc::OnCloseDocument() {
    // The template's parameters are kept under form 0, whatever form the voucher showed.
    m_entry.nForm = 0;
    m_structure.m_nForm = 0;
    CQvDoc::OnCloseDocument();
}

// --- Rows and lines
// -------------------------------------------------------------------------------

bool CQvzwpzDoc::HasQuantityOrCurrencyRow() const {
    // The kind cell lies behind the shown columns, so this is right only for rows filled since the
    // last form change.
    const int cell = m_nShownColumns + kKindCell;
    for (int r = 0; r < m_rows.GetSize(); ++r) {
        const QString kind = m_rows[r].GetAt(cell);
        if (kind == u"1" || kind == u"2") return true;
    }
    return false;
}

// An empty code counts as free, and so does any code when no database is open.
bool CQvzwpzDoc::IsAccountFreeForEntry(const QString& code) {
    if (code.isEmpty() || !m_pDatabase) return true;
    // An aggregate without grouping returns one row even when nothing matches; an unknown account
    // then gives an empty text instead of no answer.
    platform::db::PreparedStatement query(
        *m_pDatabase, QStringLiteral("Select iif(Count(*)>0,max(OP),'') From Subt Where KNO=?"));
    query.BindText(1, code);
    const QString op = query.Step() ? query.GetText(0).trimmed() : QString();
    // This compares text: empty and "0" pass, "1" does not. An unknown account passes too, so it
    // has to be refused elsewhere, as the account check in CollectVoucherLines does.
    return op <= QLatin1String("0");
}

// Takes the rows as they stand, without checks, for FillRowsFromLines to lay out again. Empty rows
// give a line too, which keeps row r, line r, kinds[r] and accountFlags[r] together. Names are
// appended, so the list must come in empty to stay in step.
void CQvzwpzDoc::CollectRowsAsLines(CVoucherLineArray& lines, QStringList& names, QString& kinds,
                                    QString& accountFlags) {
    const int rows = m_rows.GetSize();
    kinds = QString(rows, u' ');
    accountFlags = QString(rows, u' ');
    const int extra = m_nShownColumns;
    const int accountPosition = GetShownColumnIndex(kAccountField);
    for (int r = 0; r < rows; ++r) {
        VoucherLineRecord line;
        line.MRY = Cell(r, kMemoField);
        line.NU = GetShownColumnIndex(kQuantityField) >= 0
                      ? VoucherCellValue(Cell(r, kQuantityField))
                      : VoucherCellValue(m_rows[r].GetAt(extra + kQuantityCell));
        // The debit cell is looked at first: a row with amounts on both sides becomes a debit line
        // and its credit amount is not read. A row with only a quantity also counts as debit.
        line.MY = VoucherCellValue(Cell(r, kDebitField));
        if (std::fabs(line.MY) > 0.001) {
            line.F = 1;
        } else {
            line.MY = VoucherCellValue(Cell(r, kCreditField));
            if (std::fabs(line.MY) > 0.001)
                line.F = -1;
            else if (std::fabs(line.NU) > 0.000001)
                line.F = 1;
        }
        line.KNO = Cell(r, kAccountField);
        if (accountPosition >= 0 && accountPosition < m_rowFlags[r].size())
            accountFlags[r] = m_rowFlags[r][accountPosition];
        // The name travels from wherever it is shown.
        names << (GetShownColumnIndex(kNameField) >= 0 ? Cell(r, kNameField)
                                                       : m_rows[r].GetAt(extra + kNameCell));
        // Anything but "1" or "2" is stored as "0", so each row yields exactly one character.
        const QString kind = m_rows[r].GetAt(extra + kKindCell);
        kinds[r] = kind == u"1" || kind == u"2" ? kind[0] : QChar(u'0');
        lines.Add(line);
    }
}

// Appends to m_rows without emptying it. Names, kinds or flags that are shorter than the lines are
// allowed: the name is then empty, the kind "0", and the flags stay those of a blank row.
void CQvzwpzDoc::FillRowsFromLines(const CVoucherLineArray& lines, const QStringList& names,
                                   const QString& kinds, const QString& accountFlags) {
    const int extra = m_nShownColumns;
    const int accountPosition = GetShownColumnIndex(kAccountField);
    for (int i = 0; i < lines.GetSize(); ++i) {
        const VoucherLineRecord& line = lines[i];
        CTextArray row;
        QString flags;
        MakeBlankRow(row, flags);
        const auto set = [this, &row](int field, const QString& text) {
            const int position = GetShownColumnIndex(field);
            if (position >= 0) row.SetAtGrow(position, text);
        };
        const QString name = names.value(i);
        row.SetAtGrow(extra + kNameCell, name);
        row.SetAtGrow(extra + kKindCell, QString(i < kinds.size() ? kinds[i] : QChar(u'0')));
        set(kMemoField, line.MRY);
        set(kAccountField, line.KNO);
        if (accountPosition >= 0 && accountPosition < flags.size() && i < accountFlags.size() &&
            accountFlags[i] != u' ')
            flags[accountPosition] = accountFlags[i];
        set(kNameField, name);
        // Up to six decimals are kept here, while CollectVoucherLines rounds to four when saving.
        const QString quantity = NumberCell(line.NU, 0, 6);
        row.SetAtGrow(extra + kQuantityCell, quantity);
        set(kQuantityField, quantity);
        set(line.F > 0 ? kDebitField : kCreditField, NumberCell(line.MY, 0, 2));
        // A rate or price keeps the decimals it is shown with (6.8275 stays 6.8275).
        if (std::fabs(line.NU) > 0.000001) set(kPriceField, NumberCell(line.MY / line.NU, 0, 4));
        m_rows.Add(row);
        m_rowFlags.Add(flags);
    }
}

// --- Browsing singly
// ------------------------------------------------------------------------------

bool CQvzwpzDoc::StepChosenVoucher(bool backwards, VoucherHeaderRecord& header) {
    // Walks the chosen keys in a circle and skips vouchers that are no longer stored. At most
    // count - 1 steps are taken, so the current voucher is not offered again: with three keys and
    // index 2, going forward tries 0, then 1.
    const int count = int(m_chosen.size()) / kKeyLength;
    if (count <= 1 || !m_pDatabase) return false;
    int index = m_chosenIndex;
    for (int step = 0; step < count - 1; ++step) {
        index =
            backwards ? (index <= 0 ? count - 1 : index - 1) : (index >= count - 1 ? 0 : index + 1);
        const QString key = m_chosen.mid(index * kKeyLength, kKeyLength);
        VoucherHeaderRecord found;
        if (ReadVoucherHeader(key.left(2), key.right(4), found, *m_pDatabase)) {
            // The position moves only when a voucher was found; after a fruitless walk it is where
            // it was.
            m_chosenIndex = index;
            header = found;
            return true;
        }
    }
    return false;
}

bool CQvzwpzDoc::ShowChosenVoucher(bool backwards) {
    VoucherHeaderRecord header;
    if (!StepChosenVoucher(backwards, header)) return false;
    ShowHeader(header);
    return true;
}

// Replaces the window's voucher: header and baseline become equal, so the caller must have dealt
// with unsaved edits before.
void CQvzwpzDoc::ShowHeader(const VoucherHeaderRecord& header) {
    m_header = header;
    m_baseline = header;
    BuildOperatorTexts();
    FillVoucherRows();
    // A quantity or foreign-currency line needs the wider form, which lays the rows out again.
    const int form = HasQuantityOrCurrencyRow() ? 1 : 0;
    // Unlike LoadRows this also goes back to form 0, because the voucher shown before may have
    // needed the wider form.
    if (form != m_entry.nForm) {
        SwitchForm(form);
        FillVoucherRows();
    }
}

// --- Saving
// ---------------------------------------------------------------------------------------

QString CQvzwpzDoc::CheckVoucherDate() {
    // Returns the reason for refusal, or an empty text for a usable date. The date's shape is
    // checked first, because the business month is looked up from it.
    switch (CheckDateText(m_header.T)) {
        case -1:
            return QStringLiteral("时间位数不足");
        case -2:
            return QStringLiteral("年份太小");
        case -3:
            return QStringLiteral("月份超界");
        case -4:
            return QStringLiteral("日期超界");
        default:
            break;
    }
    // The voucher's month comes from the business calendar, not from the digits of the date, so
    // the two may differ. No open database gives 0 and is refused below.
    const int month = m_pDatabase ? GetBusinessMonthOfDate(m_header.T, *m_pDatabase) : 0;
    if (month < 1 || month > 12) return QStringLiteral("时间不在本年度内");
    // This sets the month half of the voucher's key, so the date must be checked before TT is used
    // to look for the voucher.
    m_header.TT = QStringLiteral("%1").arg(month, 2, 10, QChar(u'0'));
    CDataFileSession* session = CurrentSession();
    // Said before the rows are collected; the save checks it again under the file's lock.
    if (month <= (session ? session->GetClosedMonths(1) : 0))
        return QString::fromUtf16(kClosedMonthText);
    return QString();
}

QString CQvzwpzDoc::CollectVoucherHeader() {
    // The typed notes must reach m_header before its date is checked.
    ReadNotes();
    return CheckVoucherDate();
}

// Appends the rows that can be stored and returns how many rows speak against the voucher. Rows
// with neither amount nor quantity are passed over silently. Reasons go to the information list
// and, when given, to leftOut, which may hold more rows than the count because rows without an
// account are listed but not counted.
int CQvzwpzDoc::CollectVoucherLines(CVoucherLineArray& lines, QStringList* leftOut) {
    Inform(QStringLiteral("文档存盘信息："));
    const int rows = m_rows.GetSize();
    const bool quantityShown = GetShownColumnIndex(kQuantityField) >= 0;
    int bad = 0;
    for (int r = 0; r < rows; ++r) {
        const QString prefix = QStringLiteral("第%1行：").arg(r + 1);
        VoucherLineRecord line;
        // Without the memo or account column no line can be built, so all rows are reported as
        // bad.
        if (GetShownColumnIndex(kMemoField) < 0) return rows;
        line.MRY = Cell(r, kMemoField);
        line.NU = quantityShown ? RoundTo(VoucherCellValue(Cell(r, kQuantityField)), 4) : 0;
        line.MY = VoucherCellValue(Cell(r, kDebitField));
        // Amounts up to 0.001 count as empty. The credit cell is read only when the debit cell is
        // empty, and a quantity without an amount becomes a debit line.
        if (std::fabs(line.MY) > 0.001) {
            line.F = 1;
        } else {
            line.MY = VoucherCellValue(Cell(r, kCreditField));
            if (std::fabs(line.MY) > 0.001)
                line.F = -1;
            else if (std::fabs(line.NU) > 0.000001)
                line.F = 1;
            else
                continue;
        }
        if (GetShownColumnIndex(kAccountField) < 0) return rows;
        line.KNO = Cell(r, kAccountField);
        const QString refusal = m_pDatabase ? VoucherLineAccountRefusal(line, *m_pDatabase)
                                            : QStringLiteral("会计科目不存在");
        if (!refusal.isEmpty()) {
            Inform(prefix + refusal);
            if (leftOut) leftOut->append(prefix + refusal);
            // A row without an account is left out without counting against the voucher.
            if (!line.KNO.isEmpty()) ++bad;
            continue;
        }
        lines.Add(line);
    }
    return bad;
}

// Reports a failed save in the list and in a message box. The result is FALSE in every case, so a
// caller can return the call itself.
bool CQvzwpzDoc::Refuse(const QString& text, bool whole) {
    const QString shown = whole ? text : text + kRefusalTail;
    Inform(shown);
    Inform(QStringLiteral("存盘失败！"));
    Message(shown, QString(), MB_OK, MB_ICONSTOP);
    return false;
}

bool CQvzwpzDoc::CollectSavedLines(CVoucherLineArray& lines, bool previousStored,
                                   bool& rowsLeftOut) {
    rowsLeftOut = false;
    QStringList leftOut;
    // A count of 0 does not mean that no row is missing: a row with an amount of 100 but no
    // account is only in leftOut, and the question below still names it.
    const int bad = CollectVoucherLines(lines, &leftOut);
    Inform(bad == 0 ? QStringLiteral("全部记录行正确！")
                    : QStringLiteral("一共有 %1 行记录有问题").arg(bad));
    // Rows that all failed their checks do not replace a stored voucher: only rows emptied on
    // purpose delete it. A new voucher without a line would store nothing at all, and a save
    // that reported success would leave the user believing it was kept.
    if (lines.GetSize() == 0 && (bad > 0 || !previousStored))
        return Refuse(QStringLiteral("无有效记录！"), false);
    const QString linesProblem = VoucherLinesRefusal(lines);
    if (!linesProblem.isEmpty()) return Refuse(linesProblem, false);
    // A mistyped account would otherwise drop its line from the voucher, and the stored line it
    // replaces with it; two of one amount on either side leave a balanced voucher that no later
    // check questions. Only the person may leave them out; asked before anything is locked.
    if (!leftOut.isEmpty()) {
        const QString question = QStringLiteral("以下记录行有问题，存盘时将被去掉：\n") +
                                 leftOut.join(u'\n') + QStringLiteral("\n\n去掉这些记录行存盘吗？");
        // "No" is the default button, so pressing Enter by habit does not drop rows.
        if (Message(question, QString(), MB_YESNO | MB_DEFBUTTON2, MB_ICONQUESTION) != IDYES) {
            Inform(QStringLiteral("已取消存盘！"));
            return false;
        }
        rowsLeftOut = true;
    }
    return true;
}

void CQvzwpzDoc::ShowSavedVoucher() {
    // A save whose rows were all left out removed the voucher: the window then shows it empty.
    VoucherHeaderRecord stored;
    // Read again from the store so the window shows what was kept; when the voucher is gone, the
    // header just used stands in and brings no lines.
    if (!m_pDatabase || !ReadVoucherHeader(m_header.TT, m_header.CER, stored, *m_pDatabase))
        stored = m_header;
    // Laying the grid out again empties the information list; the save's report stays in it.
    QStringList report;
    if (QListWidget* list = InfoList())
        for (int i = 0; i < list->count(); ++i) report << list->item(i)->text();
    ShowHeader(stored);
    for (platform::app::View* view : GetViews())
        if (auto* voucherView = dynamic_cast<CQvzwpzView*>(view)) voucherView->ShowLoadedVoucher();
    if (QListWidget* list = InfoList()) {
        list->clear();
        list->addItems(report);
    }
}

// Accepts whatever it is given. SaveRows passes it to SaveVoucher as the headerStored callback,
// with the database the callback is to work on.
bool CQvzwpzDoc::NotifyVoucherHeader(const VoucherHeaderRecord&, const CVoucherLineArray&,
                                     platform::db::Database&) {
    return true;
}

// Checks run from cheap to costly: read-only state, date, number, key, rows, then the store
// itself. FALSE means refused or cancelled. A nonzero saveAs stores the rows as a new voucher of
// the current operator.
bool CQvzwpzDoc::SaveRows(int saveAs) {
    // The unsaved edits stay marked: nothing was saved.
    if (UpdateReadOnly()) return Refuse(QStringLiteral("该文档是只读的，不能存盘！"), true);
    if (!m_pDatabase) return false;
    platform::db::Database& database = *m_pDatabase;
    const QString op = CurrentOperatorNo();
    if (saveAs) {
        // Mode 0 makes the rest of the method treat this as a new voucher: the key is checked
        // against an empty record and no stored voucher is replaced. The copy belongs to the
        // current operator and starts without a reviewer.
        m_bOpenMode = 0;
        m_header.OPP = op;
        m_header.OPN.clear();
        BuildOperatorTexts();
        m_reviewerText.clear();
    }
    if (QListWidget* list = InfoList()) list->clear();

    // The key is checked before the rows are collected; the save checks it again under the lock.
    const QString headerProblem = CollectVoucherHeader();
    if (!headerProblem.isEmpty()) return Refuse(headerProblem, false);
    if (m_header.CER.isEmpty()) return Refuse(QStringLiteral("未录入有效凭证号"), false);
    const Session session = SessionOf(database);
    // Kept in a variable because m_bOpenMode becomes 1 before the log text, which still has to
    // tell a change from a new voucher, is written.
    const bool replacing = m_bOpenMode == 1;
    const QString keyProblem =
        VoucherKeyRefusal(m_header, replacing ? m_baseline : VoucherHeaderRecord(), session);
    if (!keyProblem.isEmpty()) return Refuse(keyProblem, true);
    VoucherHeaderRecord previous;
    // FALSE also when the voucher was deleted elsewhere meanwhile. It is then saved without naming
    // a voucher to replace, and a save without lines is refused.
    const bool previousStored =
        replacing && ReadVoucherHeader(m_baseline.TT, m_baseline.CER, previous, database);

    VoucherSave save;
    bool rowsLeftOut = false;
    if (!CollectSavedLines(save.lines, previousStored, rowsLeftOut)) return false;
    save.header = m_header;
    // The voucher to replace is named by its stored key, so changing the month or number moves the
    // voucher.
    if (previousStored) save.replaced = m_baseline;
    save.source = m_generatorSource;
    save.headerStored = [this](const VoucherHeaderRecord& header, const CVoucherLineArray& lines,
                               platform::db::Database& db) {
        return NotifyVoucherHeader(header, lines, db);
    };
    VoucherRefusal refusal;
    try {
        refusal = SaveVoucher(save, session);
    } catch (const platform::db::DbException& error) {
        // Said in the user's words first: another program keeping the file busy, above all. The
        // file is read again: a save whose commit reported an error may be stored all the same,
        // and saved again it would be a second voucher.
        const platform::db::FailedChange failed = platform::db::ReadBackFailedChange(
            error, [&] { return HoldsVoucher(save.header, save.lines, database); });
        // The voucher did reach the file, so the error is shown but the refusal stays empty, and
        // the code below carries on as after a normal save.
        if (failed.stored) {
            Inform(failed.text);
            Message(failed.text, QString(), MB_OK, MB_ICONSTOP);
        } else {
            refusal = VoucherRefusal{true, failed.text, false};
        }
    }
    // The generator's letter as checked (or "0" when its documents were refused).
    m_header.LY = save.header.LY;
    // The generator has said why it refused its documents.
    if (refusal && refusal.text.isEmpty()) {
        // No message box here: an empty refusal text means the reason has been shown already.
        Inform(QStringLiteral("存盘失败！"));
        return false;
    }
    // The date is remembered even when the save was refused, so the next new voucher is offered
    // it.
    m_params.SetAtGrow(11, m_header.T);
    if (refusal) return Refuse(refusal.text, refusal.whole);
    const CVoucherLineArray& lines = save.lines;
    const QString note = replacing ? QStringLiteral("修改凭证：") : QStringLiteral("新增凭证：");
    // From here on the window stands for the saved key, which OtherWindowShowing and
    // OnFrameActivated look at.
    m_baseline = m_header;
    m_bOpenMode = 1;
    m_storedLines.RemoveAll();
    // The lines are read back, not copied from the save, because the store adds the preparer to
    // each. Copies without it would look like a change made elsewhere at the next activation.
    ReadVoucherLines(m_header.TT, m_header.CER, m_storedLines, database);
    // No lines at this point means a stored voucher was emptied on purpose; the remembered key and
    // the generator's source then stay as they were.
    if (lines.GetSize() > 0) {
        Inform(QStringLiteral("有效记录：%1行").arg(lines.GetSize()));
        m_generatorSource.Clear();
        m_params.SetAtGrow(8, m_header.TT + u'_' + m_header.CER);
        m_params.SetAtGrow(0, m_header.TT);
        m_params.SetAtGrow(4, QStringLiteral("0"));
        for (int i = 5; i <= 7; ++i) m_params.SetAtGrow(i, QString());
    } else {
        Inform(QStringLiteral("无有效记录！"));
    }
    Inform(QStringLiteral("存盘成功！"));
    EntryTypeRecord violated;
    // This is only a warning: the voucher is already stored and stays so whatever the entry types
    // say.
    if (lines.GetSize() > 0 && !CheckVoucherEntryTypes(lines, database, violated))
        Message(QStringLiteral("该凭证不符合：\n(%1)%2\n对分录的限制！")
                    .arg(violated.code, violated.name),
                QString(), MB_OK, MB_ICONSTOP);
    WriteLogRow(1, kVoucherLogOperation, note + m_header.TT + u'_' + m_header.CER);
    // The window would otherwise still show the rows left out while counting as saved, and a
    // person reading it would believe the voucher holds them.
    if (rowsLeftOut) ShowSavedVoucher();
    return true;
}

// Tells whether closing should ask about saving. Doubtful cases answer TRUE, so that edits are not
// lost silently; FALSE means nothing worth keeping differs from the store. The question text stays
// empty.
bool CQvzwpzDoc::GetSavePrompt(QString& question) {
    question.clear();
    if (!HasUnsavedEdits() || !m_pDatabase) return false;
    CVoucherLineArray lines;
    if (CollectVoucherLines(lines) > 0) return true;
    // A new voucher without a single usable line has nothing to lose.
    if (m_bOpenMode == 0 && lines.GetSize() == 0) return false;
    // This also moves the typed notes into m_header, which the comparisons below rely on. A header
    // that fails its checks cannot be compared, so the user is asked.
    if (!CollectVoucherHeader().isEmpty()) return true;
    if (m_bOpenMode == 0) return true;
    VoucherHeaderRecord stored;
    if (ReadVoucherHeader(m_header.TT, m_header.CER, stored, *m_pDatabase) &&
        m_header != m_baseline)
        return true;
    CVoucherLineArray storedLines;
    ReadVoucherLines(m_header.TT, m_header.CER, storedLines, *m_pDatabase);
    // Also catches a changed number that is not stored yet: no lines are found under it, so a
    // voucher with lines differs.
    if (storedLines.GetSize() != lines.GetSize()) return true;
    for (int i = 0; i < lines.GetSize(); ++i) {
        VoucherLineRecord line = lines[i];
        // The store writes the preparer into every line; the grid has none.
        line.OPNO = storedLines[i].OPNO;
        if (line != storedLines[i]) return true;
    }
    return false;
}

// Undoes the grouping before converting: " 1,234.50 " gives 1234.5.
double VoucherCellValue(const QString& text) {
    return TextToDouble(QString(text).remove(u',').trimmed());
}

// Registers how the voucher document and its view are created under the template number; the
// objects are made only when these functions are called.
void InstallVoucherEntry() {
    InstallDocument(
        CQvzwpzDoc::kTemplateNo, [] { return new CQvzwpzDoc; }, [] { return new CQvzwpzView; });
}
