// The voucher view's own commands: their enabling rules, the keys and the context menu, numbering,
// review, stepping through the chosen vouchers, generated lines and the exchange gain and loss.

#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>

#include "core/text/NumberFormat.h"
#include "core/text/TypedInput.h"
#include "forms/templates/FormDataType.h"
#include "forms/templates/InstalledDocuments.h"
#include "forms/view/FormRegions.h"
#include "ledger/LedgerCommands.h"
#include "ledger/voucherdoc/QvzwpzDoc.h"
#include "ledger/voucherdoc/QvzwpzView.h"
#include "ledger/voucherdoc/model/ExchangeGainLoss.h"
#include "ledger/vouchers/VoucherReview.h"
#include "ledger/vouchers/VoucherStore.h"
#include "platform/app/CommandTarget.h"
#include "platform/app/Message.h"
#include "shell/app/CurrentSession.h"
#include "shell/app/DataFileSession.h"
#include "shell/app/SystemApp.h"
#include "shell/app/SystemCommands.h"
#include "shell/log/LogEntry.h"
#include "ui/dialogs/CWaitPopup.h"
#include "ui/dialogs/EngineErrorStop.h"
#include "ui/dialogs/ProgressPopupSteps.h"
#include "ui/frames/CommandIds.h"

using platform::app::CommandState;
using platform::app::Message;

namespace {

const QString kNumberNote = QStringLiteral("凭证号");
const QString kNoLinesText = QStringLiteral("没有有效的凭证分录行！");
constexpr int kLedgerModule = 1;
constexpr int kExchangeLogOperation = 6;
constexpr int kGeneratorLogOperation = 8;
// The enabling rule of the lookup tests this template and OnLedgerBook opens it, so both must use
// the same id.
constexpr int kBookTemplate = 102;

// Takes the last two digits of a right: right 0117 is item "17" under the ledger module.
bool Holds(const char* item) {
    return HasModuleRight(kLedgerModule, QString::fromLatin1(item));
}

// The texts of the closed months sort before an open month's "TT".
QString LastClosedMonthText() {
    // Without a session the count is 0 and the text "00", so no month counts as closed.
    CDataFileSession* session = CurrentSession();
    const int closed = session ? session->GetClosedMonths(1) : 0;
    // The leading zero makes text order agree with number order: "09" sorts before "10", while a
    // bare "9" would sort after it.
    return QStringLiteral("%1").arg(closed, 2, 10, QChar(u'0'));
}

// The text after the tab is shown as the shortcut but binds no key; KeyCommand does that, so a
// changed key must be changed in both places.
struct MenuEntry {
    int id;  // 0: a separator
    const char16_t* text;
};

// In front of the grid's "剪切".
constexpr MenuEntry kContextEntries[] = {
    {ledger::ID_NEXT_FREE_NUMBER, u"查找连续可用凭证号(&Y)\tF2"},
    {ledger::ID_MAX_NUMBER, u"查找最大凭证号(&M)\tCtrl+F2"},
    {shell::ID_ACCOUNTS, u"会计科目...(&S)\tF2"},
    {shell::ID_ENTRY_TEMPLATES, u"分录模板..."},
    {ledger::ID_GENERATOR, u"凭证生成器..."},
    {ui::ID_LOOK_UP, u"查分类账"},
    {0, nullptr},
    {ledger::ID_PREVIOUS_VOUCHER, u"上一张凭证\tCtrl+PaUp"},
    {ledger::ID_NEXT_VOUCHER, u"下一张凭证\tCtrl+PaDn"},
    {0, nullptr},
    {ledger::ID_REVIEW, u"复核登账\tF11"},
    {ledger::ID_CANCEL_REVIEW, u"取消复核\tF11"},
    {0, nullptr},
    {ledger::ID_EXCHANGE_GAIN_LOSS, u"结转汇兑损益"},
    {0, nullptr},
    {ledger::ID_PRINT_CHOSEN, u"打印多张凭证"},
    {ledger::ID_PRINT_CHOSEN_ON_FORMS, u"套打多张凭证"},
    {0, nullptr},
};

}  // namespace

// Binds each command to its action and to the shared enabling rule. The rule receives the id from
// the state, so one helper serves all the commands.
CQvzwpzView::CQvzwpzView() {
    const auto command = [this](int id, std::function<void()> run) {
        Commands().On(id, std::move(run), [this](CommandState& state) {
            state.Enable(IsContextCommandEnabled(state.Id()) != 0);
        });
    };
    command(ledger::ID_NEXT_FREE_NUMBER, [this] { GenerateVoucherNumber(false); });
    command(ledger::ID_MAX_NUMBER, [this] { GenerateVoucherNumber(true); });
    // This id, the account dialog's and the F11 key's have no case in IsContextCommandEnabled and
    // so count as enabled; their handlers check the conditions themselves.
    command(ledger::ID_KEY_F2, [this] { OnKeyF2(); });
    command(shell::ID_ACCOUNTS, [this] { OnAccounts(); });
    command(ui::ID_LOOK_UP, [this] { OnLedgerBook(); });
    command(ledger::ID_PREVIOUS_VOUCHER, [this] { StepVoucher(false); });
    command(ledger::ID_NEXT_VOUCHER, [this] { StepVoucher(true); });
    // Both menu entries run the same method, which takes the direction from the voucher's reviewer
    // and not from the command chosen.
    command(ledger::ID_REVIEW, [this] { OnToggleReview(); });
    command(ledger::ID_CANCEL_REVIEW, [this] { OnToggleReview(); });
    command(ledger::ID_TOGGLE_REVIEW_KEY, [this] { OnToggleReview(); });
    command(ledger::ID_EXCHANGE_GAIN_LOSS, [this] { OnExchangeGainLoss(); });
    command(ledger::ID_PRINT_CHOSEN, [this] { PrintChosenVouchers(false); });
    command(ledger::ID_PRINT_CHOSEN_ON_FORMS, [this] { PrintChosenVouchers(true); });
    command(shell::ID_ENTRY_TEMPLATES, [this] { OnEntryTemplates(); });
    command(ledger::ID_GENERATOR, [this] { OnVoucherGenerator(); });
}

// --- Enabling --------------------------------------------------------------------------------

bool CQvzwpzView::IsOnNote(const QString& name) const {
    // Finds the note in two steps: the cursor's row and column give an index in the table of the
    // head or foot region, and that index gives the note whose name is compared.
    CQvzwpzDoc* doc = VoucherDocument();
    if (!doc || m_current.region == kText) return false;
    const CLongArrayArray& indexes =
        m_current.region == kHead ? doc->m_headNoteIndexes : doc->m_footNoteIndexes;
    const int row = m_current.row, column = m_current.column;
    // The position must be tested before the table is read, since rows may differ in length and
    // the cursor may lie outside them.
    if (row < 0 || row >= indexes.size() || column < 0 || column >= indexes[row].GetSize())
        return false;
    const int note = indexes[row][column];
    // An index that is negative or past the last note matches no name.
    return note >= 0 && note < doc->m_structure.m_notes.GetSize() &&
           doc->m_structure.m_notes[note].sNote == name;
}

int CQvzwpzView::IsContextCommandEnabled(int id) {
    CQvzwpzDoc* doc = VoucherDocument();
    if (!doc) return 0;
    const bool editable = !doc->m_bReadOnly;
    const bool inGrid = m_current.region == kText;
    const VoucherHeaderRecord& header = doc->m_header;
    switch (id) {
        case ledger::ID_NEXT_FREE_NUMBER:
        case ledger::ID_MAX_NUMBER:
            return editable && IsOnNote(kNumberNote);
        case shell::ID_ENTRY_TEMPLATES:
            return Holds("21") || Holds("22");
        case ledger::ID_GENERATOR:
            // One generation per voucher until it is saved, never into a generated voucher.
            return inGrid && doc->m_generatorSource.IsEmpty() && Holds("25") && editable &&
                   header.LY == QLatin1String("0");
        case ui::ID_LOOK_UP:
            return inGrid && Holds("01") && IsDocumentInstalled(kBookTemplate);
        case ledger::ID_PREVIOUS_VOUCHER:
        case ledger::ID_NEXT_VOUCHER:
        case ledger::ID_PRINT_CHOSEN:
        case ledger::ID_PRINT_CHOSEN_ON_FORMS:
            return doc->m_browseSingly != 0;
        case ledger::ID_REVIEW:
            // The review needs a voucher prepared by someone else and not yet reviewed.
            // OnToggleReview repeats these tests, because F11 does not pass through this case.
            return header.OPP != CurrentOperatorNo() && header.OPN.isEmpty() && Holds("17");
        case ledger::ID_CANCEL_REVIEW:
            // Cancelling is left to the reviewer, and to months still open: with three months
            // closed the text is "03", so a voucher of "04" passes and one of "03" does not.
            return header.OPN == CurrentOperatorNo() && LastClosedMonthText() < header.TT &&
                   Holds("18");
        case ledger::ID_EXCHANGE_GAIN_LOSS:
            return inGrid && Holds("24") && editable;
        default:
            return 1;
    }
}

// --- Keys and the context menu ------------------------------------------------------------------

int CQvzwpzView::KeyCommand(const QKeyEvent* event) {
    // Masking drops the keypad flag, so Page Up on the keypad works like the other one. Shift and
    // Alt are kept, so Shift+F2 matches nothing here.
    const Qt::KeyboardModifiers mods =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const int key = event->key();
    if (mods == Qt::NoModifier) {
        if (key == Qt::Key_F2) return ledger::ID_KEY_F2;
        if (key == Qt::Key_F11) return ledger::ID_TOGGLE_REVIEW_KEY;
    } else if (mods == Qt::ControlModifier) {
        if (key == Qt::Key_F2) return ledger::ID_MAX_NUMBER;
        if (key == Qt::Key_PageUp) return ledger::ID_PREVIOUS_VOUCHER;
        if (key == Qt::Key_PageDown) return ledger::ID_NEXT_VOUCHER;
    }
    return 0;
}

bool CQvzwpzView::event(QEvent* event) {
    // The voucher's keys belong to the view, not to the shortcuts of the window's menus.
    if (event->type() == QEvent::ShortcutOverride &&
        KeyCommand(static_cast<QKeyEvent*>(event)) != 0) {
        // An accepted override makes Qt deliver the key as an ordinary key press, which then
        // reaches keyPressEvent instead of triggering a menu shortcut.
        event->accept();
        return true;
    }
    return CForthView::event(event);
}

void CQvzwpzView::keyPressEvent(QKeyEvent* event) {
    const int command = KeyCommand(event);
    if (command == 0) return CForthView::keyPressEvent(event);
    CommandState state(command);
    // The key obeys the same enabling rule as the menus. The key of a disabled command ends here
    // and is not handed to the grid.
    if (OnUpdateCommand(state) && state.IsEnabled()) OnCommand(command);
}

void CQvzwpzView::AddContextMenuItems(QMenu& menu) {
    // If the menu has no cut entry this stays null, and Qt then appends the new entries at the
    // end.
    QAction* before = nullptr;
    for (QAction* action : menu.actions())
        if (!action->isSeparator() && action->data().toInt() == ui::ID_EDIT_CUT) {
            before = action;
            break;
        }
    for (const MenuEntry& entry : kContextEntries) {
        if (entry.id == 0) {
            menu.insertSeparator(before);
            continue;
        }
        // The menu is the parent and deletes the actions with itself, so nothing here has to free
        // them.
        auto* action = new QAction(QString::fromUtf16(entry.text), &menu);
        action->setData(entry.id);
        menu.insertAction(before, action);
    }
}

// --- Numbering -----------------------------------------------------------------------------------

void CQvzwpzView::GenerateVoucherNumber(bool maximum) {
    CQvzwpzDoc* doc = VoucherDocument();
    if (!doc || !doc->m_pDatabase || doc->UpdateReadOnly()) return;
    // The notes are read first, because the number and the month used below come from the header
    // and must match what has been typed.
    doc->ReadNotes();
    QString error = NormalizeVoucherNumber(doc->m_header.CER, *doc->m_pDatabase);
    // The date is checked only if the number was accepted, so the first problem found is the one
    // reported.
    if (error.isEmpty()) error = doc->CheckVoucherDate();
    if (!error.isEmpty()) {
        const QString failed = QStringLiteral("无法产生凭证号！");
        CQvzwpzDoc::Inform(error);
        CQvzwpzDoc::Inform(failed);
        Message(error + u'\n' + failed, QString(), platform::app::MB_OK,
                platform::app::MB_ICONEXCLAMATION);
        return;
    }
    // The category comes from the number already typed, so that text decides which sequence is
    // continued.
    const QString category = CategoryOfVoucherNumber(doc->m_header.CER, *doc->m_pDatabase);
    // With 1, 2 and 4 taken in the category and month, `maximum` gives 5 and the search for a gap
    // gives 3.
    doc->m_header.CER = maximum
                            ? NextVoucherNumber(category, doc->m_header.TT, *doc->m_pDatabase)
                            : FirstFreeVoucherNumber(category, doc->m_header.TT, *doc->m_pDatabase);
    doc->ExchangeNotes(1);
    const CellPos cell = m_current;
    if (cell.region != kText) {
        // With the cursor on a note, its text is fetched again and passed on as an edit, so a
        // generated number gets the same handling as a typed one.
        QString text, type;
        int width = 0, decimals = 0;
        GetCellText(cell.row, cell.column, cell.region, text, type, width, decimals, 1);
        OnCellEdited(text, cell.row, cell.column, cell.region);
    }
    SetCurrentCell(cell.row, cell.column, 0, cell.region);
    OnEnterCell(cell.row, cell.column, cell.region);
    ReloadCurrentCell();
    SetEdited(true);
    update();
}

void CQvzwpzView::OnKeyF2() {
    // F2 means numbering on the number note and the account dialog everywhere else, so the two
    // commands can share the key.
    if (IsOnNote(kNumberNote))
        GenerateVoucherNumber(false);
    else
        OnAccounts();
}

// --- The account book ----------------------------------------------------------------------------

void CQvzwpzView::OnLedgerBook() {
    CQvzwpzDoc* doc = VoucherDocument();
    if (!doc || doc->GetShownColumnIndex(CQvzwpzDoc::kAccountField) < 0) return;
    // The cell is read by field and not by the cursor's column, so the lookup works from any
    // column of the row.
    const QString code = doc->Cell(m_current.row, CQvzwpzDoc::kAccountField).trimmed();
    if (code.isEmpty()) return;
    CFormDataType::OpenYearBook(kLedgerModule, kBookTemplate, code);
}

// --- Review
// ----------------------------------------------------------------------------------------

namespace {

// Reviews the voucher shown or cancels its review, and says why not. A change the file holds
// after a fault of the disk is said too, and counts as made: the window shows what is stored.
bool ChangeReview(bool cancel, CQvzwpzDoc& doc) {
    const VoucherHeaderRecord& header = doc.m_header;
    const Session session = SessionOf(*doc.m_pDatabase);
    QString message;
    int done = 0;
    // The lambda fills `message` and `done` by reference. If an engine error stops the work, the
    // method returns before either is used.
    if (!ui::StopOnEngineError([&] {
            done = cancel ? CancelVoucherReview(message, header.TT, header.CER, session)
                          : ReviewVoucher(message, header.TT, header.CER, session);
        }))
        return false;
    // A message does not by itself mean failure. With `done` set it appears under the stop icon
    // and the method still returns true, so the caller updates the header; with `done` zero
    // nothing was changed.
    if (!message.isEmpty())
        Message(message, QString(), platform::app::MB_OK,
                done ? platform::app::MB_ICONSTOP : platform::app::MB_ICONEXCLAMATION);
    return done != 0;
}

}  // namespace

void CQvzwpzView::OnToggleReview() {
    CQvzwpzDoc* doc = VoucherDocument();
    // A voucher someone else may review is never editable; an editable one is the preparer's.
    if (!doc || !doc->m_pDatabase || !doc->UpdateReadOnly()) return;
    // A reference, so the assignments below change the document's own header.
    VoucherHeaderRecord& header = doc->m_header;
    const QString self = CurrentOperatorNo();
    // The key reviews and cancels under the rights of the menu entries.
    if (header.OPN.isEmpty() && header.OPP != self) {
        if (!Holds("17")) return;
        if (!ChangeReview(false, *doc)) return;
        CDataFileSession* session = CurrentSession();
        // The header follows only after the stored voucher was changed, so a refused review leaves
        // the window as it was.
        header.OPN = self;
        doc->m_reviewerText =
            (session ? session->GetOperatorName() : QString()) + u'(' + self + u')';
    } else if (LastClosedMonthText() < header.TT && header.OPN == self) {
        if (!Holds("18")) return;
        if (!ChangeReview(true, *doc)) return;
        header.OPN.clear();
        doc->m_reviewerText.clear();
    } else {
        return;
    }
    // The baseline takes the same reviewer, so that it does not differ from the header by a review
    // that is already stored.
    doc->m_baseline.OPN = header.OPN;
    update();
}

// --- Stepping through the chosen vouchers --------------------------------------------------------

void CQvzwpzView::StepVoucher(bool backwards) {
    CQvzwpzDoc* doc = VoucherDocument();
    if (doc && doc->ShowChosenVoucher(backwards)) ShowLoadedVoucher();
}

void CQvzwpzView::ShowLoadedVoucher() {
    InitViewSettings();
    // The cursor returns to the first cell before the scrolling and reloading, because its old row
    // may not exist in the new voucher.
    SetCurrentCell(0, 0, 0, kText);
    ScrollToCurrentCell();
    ReloadCurrentCell();
    UpdateScrollSizes(true);
    // The box still describes an account of the voucher shown before.
    if (QListWidget* box = GetInfoListBox()) box->clear();
    update();
}

// --- Generated lines -----------------------------------------------------------------------------

bool CQvzwpzView::InsertGeneratedLines(const CVoucherLineArray& lines) {
    CQvzwpzDoc* doc = VoucherDocument();
    if (!doc) return false;
    const int count = lines.GetSize();
    if (count == 0) {
        Message(kNoLinesText, QString(), platform::app::MB_OK, platform::app::MB_ICONEXCLAMATION);
        return false;
    }
    // From a head or foot note the lines go in at row 0, as the cursor's row there is not a grid
    // row.
    const int at = m_current.region == kText ? std::clamp(m_current.row, 0, m_textRows - 1) : 0;
    SetCurrentCell(at, 0, 0, kText);
    // Must be taken before the row count grows. With 5 rows, the cursor at row 2 and 3 lines, rows
    // 2 to 4 move down by 3, rows 2 to 4 become free for the new lines, and the count becomes 8.
    const int oldLast = m_textRows - 1;
    InsertRows(count);
    MoveRows(at, oldLast, count);
    m_textRows += count;
    UpdateScrollSizes(false);
    for (int i = 0; i < count; ++i) {
        const VoucherLineRecord& line = lines[i];
        const int row = at + i;
        // The column count may change on the way: an account cell can switch the layout.
        for (int column = 0; column < doc->m_nShownColumns; ++column) {
            // Asked anew for each cell, so locked cells are skipped just as for the keyboard,
            // unless the generator's flag lifts the lock.
            if (!CanEditCell(row, column, kText)) continue;
            QString current, type;
            int width = 0, decimals = 0;
            // Called for the type, width and decimals that the input check needs; the present text
            // is not used.
            GetCellText(row, column, kText, current, type, width, decimals, 1);
            const auto number = [](double value, int most) {
                // The thousands commas are taken out to give plain typed digits: 1,234 becomes
                // 1234. Amounts get at most 2 decimals, quantities at most 4.
                return FormatNumber(value, 0, 0, most).remove(u',');
            };
            QString text;
            const int field = FieldOf(column);
            switch (field) {
                case CQvzwpzDoc::kMemoField:
                    text = line.MRY;
                    break;
                case CQvzwpzDoc::kAccountField:
                    text = line.KNO;
                    break;
                case CQvzwpzDoc::kDebitField:
                    // The sign of F chooses the side: a line with F = 1 fills the debit and leaves
                    // the credit text empty, and F = -1 does the reverse.
                    if (line.F > 0) text = number(line.MY, 2);
                    break;
                case CQvzwpzDoc::kCreditField:
                    if (line.F < 0) text = number(line.MY, 2);
                    break;
                case CQvzwpzDoc::kQuantityField:
                    text = number(line.NU, 4);
                    break;
                default:
                    break;
            }
            int first = 0, second = 0;
            TypedInputLimits(type, width, decimals, first, second);
            // A refused text skips its own cell only; the rest of the line is still typed.
            if (!ValidateTypedInput(text, QString(), 0, EditFilter(type), first, second)) continue;
            SetCellText(row, column, kText, text);
            OnCellEdited(text, row, column, kText);
            // The switch is made at once and does not wait for the cursor to leave the cell, since
            // the cursor does not move in this loop. The following columns are then read under the
            // new layout, which is why the field is looked up again for each column.
            if (field == CQvzwpzDoc::kAccountField) SwitchVoucherLayout();
        }
    }
    // The cursor lands on the row after the inserted lines, or on the last row if there is none: 3
    // lines inserted at row 2 lead to row 5.
    const int next = std::min(at + count, m_textRows - 1);
    SetCurrentCell(next, 0, 0, kText);
    ReloadCurrentCell();
    UpdateScrollSizes(true);
    ScrollToCurrentCell();
    SetEdited(true);
    RefreshTotalRow();
    update();
    return true;
}

void CQvzwpzView::OnExchangeGainLoss() {
    CQvzwpzDoc* doc = VoucherDocument();
    if (!doc || !doc->m_pDatabase) return;
    // The header must be complete first, because its month decides which gain and loss is
    // computed.
    const QString problem = doc->CollectVoucherHeader();
    if (!problem.isEmpty()) {
        Message(problem, QString(), platform::app::MB_OK, platform::app::MB_ICONEXCLAMATION);
        return;
    }
    CVoucherLineArray lines;
    {
        // A wait popup while the accounts are found, then the progress over them.
        CWaitPopup wait;
        // The block destroys both popups before the lines are inserted, as the insertion may show
        // a message of its own.
        ProgressPopupSteps popup;
        ComputeExchangeGainLoss(doc->m_header.TT, lines, *doc->m_pDatabase,
                                [&wait, &popup](int done, int total) {
                                    // The first report, with nothing done yet, ends the search for
                                    // accounts, so the wait popup gives way to the progress.
                                    if (done == 0) wait.Hide();
                                    popup.Report(done, total);
                                });
    }
    InsertGeneratedLines(lines);
    WriteLogRow(kLedgerModule, kExchangeLogOperation, QStringLiteral("结转汇兑损益"));
}

void CQvzwpzView::OnVoucherGenerator() {
    CQvzwpzDoc* doc = VoucherDocument();
    if (!doc || !doc->m_pDatabase) return;
    std::unique_ptr<VoucherGeneratorLink> generator = LoadVoucherGeneratorLink(*doc->m_pDatabase);
    if (!generator) return;
    int kind = 0;
    QString linkText;
    CVoucherLineArray lines;
    // A cancelled choice or refused sources leave the voucher as it was.
    if (!generator->BuildVoucherLines(kind, linkText, lines)) return;
    // Remembering the source also disables the generator command, whose rule asks for an empty
    // one.
    doc->m_generatorSource = {kind, linkText};
    // Only the generator may type into the accounts tied to it.
    m_generatorInserting = true;
    InsertGeneratedLines(lines);
    // Cleared straight after the insertion, so that the entry locks hold again for the keyboard.
    m_generatorInserting = false;
    WriteLogRow(kLedgerModule, kGeneratorLogOperation, QString());
}
