/*
 * Lists voucher headers under a set of filters and runs review, deletion, pasting and opening on
 * the selected rows. The filter lives in the list control: the dialog's boxes write into it and
 * call Refill, which queries the file, rebuilds the rows and emits refilled, upon which the dialog
 * sets its boxes from the filter again. Filters and selection come in through the document's
 * parameter strings and go back there on OK and on Cancel. A row is known by the text of its first
 * column, month, underscore and number, which selection, log and pasting all rely on.
 */
#include "ledger/browser/VoucherBrowserDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

#include "core/catalog/CatalogSql.h"
#include "core/months/BusinessMonths.h"
#include "core/text/DateHelpers.h"
#include "forms/document/QvDoc.h"
#include "forms/log/LogQueryDlg.h"
#include "ledger/LedgerCommands.h"
#include "ledger/vouchers/VoucherDelete.h"
#include "ledger/vouchers/VoucherReview.h"
#include "ledger/vouchers/VoucherStore.h"
#include "platform/app/Message.h"
#include "platform/db/Database.h"
#include "platform/db/DbException.h"
#include "platform/db/EngineErrorText.h"
#include "shell/app/CurrentSession.h"
#include "shell/app/SystemApp.h"
#include "shell/log/LogEntry.h"
#include "shell/operators/OperatorRecord.h"
#include "ui/dialogs/CProgressPopupDlg.h"
#include "ui/dialogs/DialogLayout.h"
#include "ui/dialogs/EngineErrorStop.h"
#include "ui/frames/CommandIds.h"
#include "ui/lists/ClipboardRows.h"
#include "ui/lists/ListMenus.h"

using namespace platform::app;

namespace {

// The browser's filters and selection in the calling document's parameter strings.
enum Slot {
    // The dialog's constructor and WriteBack use the same positions. A new slot goes in before
    // kSlotCount, which has to grow with it because the padding loops run up to that count.
    kMonthSlot = 0,
    kNumberSlot = 1,
    kDateSlot = 2,
    kReviewableSlot = 3,
    kCancellableSlot = 4,
    kCategorySlot = 5,
    kPreparerSlot = 6,
    kReviewerSlot = 7,
    kSelectionSlot = 8,
    kUnreviewedSlot = 9,
    kReviewedSlot = 10,
    kSlotCount = 11,
};

// Log operation 5 of the ledger, "记账凭证操作".
constexpr int kBrowserLogOperation = 5;
// Two characters of month, the underscore and four of number, as in "03_0012". Keys are stored end
// to end without a separator, so a key of another length would shift all the keys after it.
constexpr int kBrowserKeyLength = 7;

// Doubles apostrophes so that a value can stand between single quotes in SQL: A'1 becomes A''1.
QString Quoted(const QString& text) {
    QString quoted = text;
    return quoted.replace(u'\'', QStringLiteral("''"));
}

// Without a session the text is "00", which sorts below "01" to "12", so the month test of the
// cancellable filter then rules out none of them.
QString ClosedMonthText() {
    CDataFileSession* session = CurrentSession();
    return session ? session->GetClosedMonthText(1) : QStringLiteral("00");
}

QString KeyOf(const VoucherHeaderRecord& header) {
    return header.TT + u'_' + header.CER;
}

bool HasLedgerRight(const char* item) {
    return HasModuleRight(1, QString::fromLatin1(item));
}

}  // namespace

// Puts " And " before each condition that is set and cuts the first five characters off at the
// end: month "03" with preparer "2" gives TT='03' And OPP='2'. With no filter set the result is
// empty. The conditions narrow each other, so two that contradict each other match no row.
QString BuildVoucherBrowserCondition(const VoucherBrowserFilter& filter, const QString& operatorNo,
                                     const QString& closedMonth) {
    QString condition;
    if (!filter.record.TT.isEmpty())
        condition += QStringLiteral(" And TT='%1'").arg(Quoted(filter.record.TT));
    if (!filter.category.isEmpty())
        condition += " And CER Like '" + SqlLikeText(filter.category) + "*'";
    if (!filter.record.OPP.isEmpty())
        condition += QStringLiteral(" And OPP='%1'").arg(Quoted(filter.record.OPP));
    if (!filter.record.OPN.isEmpty())
        condition += QStringLiteral(" And OPN='%1'").arg(Quoted(filter.record.OPN));
    // Reviewable for this operator means prepared by somebody else and not yet reviewed. Both
    // tests on OPN are needed, because in SQL a comparison with '' does not hold for a Null.
    if (filter.reviewable)
        condition +=
            QStringLiteral(" And OPP<>'%1' And (OPN='' Or OPN Is Null)").arg(Quoted(operatorNo));
    // The months are compared as texts, which works because both have two digits: with "03"
    // closed, a voucher of "04" passes and one of "03" does not.
    if (filter.cancellable)
        condition += QStringLiteral(" And OPN='%1' And TT>'%2'")
                         .arg(Quoted(operatorNo), Quoted(closedMonth));
    if (filter.unreviewed) condition += QStringLiteral(" And (OPN='' Or OPN Is Null)");
    // A reviewer is a text that is neither empty nor missing; "OPN<>NULL" would hold for no row.
    if (filter.reviewed) condition += QStringLiteral(" And OPN<>'' And OPN Is Not Null");
    return condition.mid(5);
}

// --- The list ---------------------------------------------------------------------------------

CVoucherListCtrl::CVoucherListCtrl(CQvDoc& document, int mode, QWidget* parent)
    : CQvListCtrl(parent), m_document(document), m_mode(mode) {
    ListCommands().On(ledger::ID_BROWSE_SINGLY, [this] { BrowseSingly(); });
    ListCommands().On(ledger::ID_REVIEW, [this] { ReviewSelected(false); });
    ListCommands().On(ledger::ID_CANCEL_REVIEW, [this] { ReviewSelected(true); });
    ListCommands().On(ui::ID_REFRESH, [this] { Refill(); });
}

// Dereferences the pointer without a test, so a caller has to make sure first that the document
// has a database, as Refill, OnDelete, ReviewSelected and OnPaste do.
platform::db::Database& CVoucherListCtrl::Database() const {
    return *m_document.m_pDatabase;
}

// Unlike Database(), this can be called while the document has no database and then gives an empty
// name.
QString CVoucherListCtrl::GetSettingsDatabase() {
    return m_document.m_pDatabase ? m_document.m_pDatabase->Name() : QString();
}

// Column 4, "附件", is the one that Refill fills from a number, hence its alignment to the right.
int CVoucherListCtrl::GetColumnFormat(int column) {
    return column == 4 ? ui::ListControl::kAlignRight : ui::ListControl::kAlignLeft;
}

void CVoucherListCtrl::GetItemIcons(QList<unsigned>& iconIds) {
    iconIds = {unsigned(m_document.m_entry.nIconId)};
}

// The rows are deleted before anything is read, so the list stays empty when there is no database
// or the reading throws; refilled is not emitted then and the dialog's boxes keep their state. The
// selection goes with the old rows, and callers that want it back have to select again.
void CVoucherListCtrl::Refill() {
    DeleteAllItems();
    if (!m_document.m_pDatabase) return;
    CVoucherHeaderArray headers;
    ReadVoucherHeaders(
        BuildVoucherBrowserCondition(m_filter, CurrentOperatorNo(), ClosedMonthText()), headers,
        Database());
    for (int i = 0; i < headers.GetSize(); ++i) {
        const VoucherHeaderRecord& header = headers[i];
        // The eight digits of the date are cut apart for display: "20240315" is shown as
        // "2024.03.15".
        AppendRow({KeyOf(header),
                   header.T.mid(0, 4) + u'.' + header.T.mid(4, 2) + u'.' + header.T.mid(6, 2),
                   header.OPP, header.OPN, QString::number(header.PN), header.bz},
                  0);
    }
    emit refilled();
}

// Cuts the text every seven characters, so "03_000103_0002" gives "03_0001" and "03_0002". A
// remainder shorter than a key is dropped, and a text without one whole key returns 0 and leaves
// the selection alone.
int CVoucherListCtrl::SelectKeys(const QString& keys) {
    QStringList pieces;
    for (int i = 0; i + kBrowserKeyLength <= keys.size(); i += kBrowserKeyLength)
        pieces << keys.mid(i, kBrowserKeyLength);
    return pieces.isEmpty() ? 0 : SelectItemsByTexts(pieces);
}

// Joins the keys in the reverse of the order GetSelectedRows gives: rows 03_0001 and 03_0002
// become "03_000203_0001", which SelectKeys can take apart again.
QString CVoucherListCtrl::SelectedKeysText() const {
    const QList<int> rows = GetSelectedRows();
    QString keys;
    for (auto row = rows.crbegin(); row != rows.crend(); ++row) keys += GetItemText(*row, 0);
    return keys;
}

void CVoucherListCtrl::CustomizeContextMenu(QMenu& menu) {
    ui::RemoveMenuCommand(menu, ui::ID_LIST_NEW);
    ui::RemoveMenuCommand(menu, ui::ID_LIST_MODIFY);
    // Where cut stood: review and its cancellation, then a separator.
    ui::InsertMenuCommand(menu, ui::ID_EDIT_CUT, ledger::ID_REVIEW, QStringLiteral("复核登账"));
    ui::InsertMenuCommand(menu, ui::ID_EDIT_CUT, ledger::ID_CANCEL_REVIEW,
                          QStringLiteral("取消复核"));
    ui::InsertMenuCommand(menu, ui::ID_EDIT_CUT, 0);
    // Cut may be removed only now, because the three insertions above find their place by it.
    ui::RemoveMenuCommand(menu, ui::ID_EDIT_CUT);
    ui::InsertMenuCommand(menu, ui::ID_LIST_DELETE, ledger::ID_BROWSE_SINGLY,
                          QStringLiteral("逐张浏览"));
    ui::InsertMenuCommand(menu, ui::ID_EDIT_SELECT_ALL, ui::ID_REFRESH, QStringLiteral("刷新"));
}

// Commands without a case are allowed, so a new command that depends on a right or on the mode
// needs its own case here. Deleting and pasting share right "16", but deleting is also confined to
// mode 0.
bool CVoucherListCtrl::IsCommandSupported(int id) {
    switch (id) {
        case ui::ID_LIST_NEW:
        case ui::ID_LIST_MODIFY:
        case ui::ID_EDIT_CUT:
            return false;
        case ui::ID_LIST_OPEN:
            return m_mode == 1 ? HasLedgerRight("15")
                               : HasLedgerRight("14") || HasLedgerRight("16");
        case ledger::ID_BROWSE_SINGLY:
            // Browsing one by one needs at least two selected rows; a single voucher is opened the
            // ordinary way.
            return m_mode == 0 && GetSelectedCount() >= 2 && HasLedgerRight("14");
        case ui::ID_LIST_DELETE:
            return m_mode == 0 && HasLedgerRight("16");
        case ledger::ID_REVIEW:
            return HasLedgerRight("17");
        case ledger::ID_CANCEL_REVIEW:
            return HasLedgerRight("18");
        case ui::ID_EDIT_PASTE:
            return HasLedgerRight("16");
        default:
            return true;
    }
}

void CVoucherListCtrl::OnOpen() {
    OnOpenParentOK();
}

void CVoucherListCtrl::OnListDoubleClick(int) {
    // A double click presses "打开(&S)" without the rights test of the open command.
    OnOpenParentOK();
}

// The flag is raised before the dialog's OK is triggered, so that it is already set when the
// dialog closes. If the window is still visible afterwards the flag goes back to 0, or a later
// plain open would carry it along.
void CVoucherListCtrl::BrowseSingly() {
    m_browseSingly = 1;
    OnOpenParentOK();
    if (auto* dialog = qobject_cast<QDialog*>(window()); dialog && dialog->isVisible())
        m_browseSingly = 0;  // nothing selected: the dialog stays open
}

// Each voucher is deleted by a call of its own, and the loop goes on after a refusal or a database
// error. The list is not refilled until the loop has ended, which keeps the row numbers collected
// at the start valid.
void CVoucherListCtrl::OnDelete() {
    const QList<int> rows = GetSelectedRows();
    if (rows.isEmpty() || !m_document.m_pDatabase) return;
    if (Message(QStringLiteral("真的要删除这 %1 张凭证吗？").arg(rows.size()), QString(), MB_YESNO,
                MB_ICONQUESTION) != IDYES)
        return;
    platform::db::Database& database = Database();
    CDataFileSession* session = CurrentSession();
    QString note = QStringLiteral("删除凭证：");
    int deleted = 0;
    for (int row : rows) {
        const QString key = GetItemText(row, 0);
        // "03_0012" is split into month "03" and number "0012"; section takes everything after the
        // first underscore.
        const VoucherDeletion deletion{key.left(2), key.section(u'_', 1),
                                       session ? session->GetOperatorName() : QString()};
        QString refusal;
        bool goneDespiteError = false;
        try {
            refusal = DeleteStoredVoucher(deletion, SessionOf(database)).text;
        } catch (const platform::db::DbException& error) {
            // A fault of the disk may come after the commit went through: the file says whether
            // the voucher is gone.
            const platform::db::FailedChange failed =
                platform::db::ReadBackFailedChange(error, [&] {
                    VoucherHeaderRecord header;
                    // The callback has to answer whether the change is in the file; for a deletion
                    // that is so when the header can no longer be read.
                    return !ReadVoucherHeader(deletion.month, deletion.number, header, database);
                });
            refusal = VoucherListName(deletion.month, deletion.number) + u'\n' + failed.text;
            goneDespiteError = failed.stored;
        }
        if (!refusal.isEmpty()) Message(refusal, QString(), MB_OK, MB_ICONSTOP);
        // A voucher that is gone in spite of the error has its message shown and is still counted
        // and logged; one that was refused is left out of both.
        if (!refusal.isEmpty() && !goneDespiteError) continue;
        note += key + u' ';
        ++deleted;
    }
    // With nothing deleted the rows still stand as they were, so there is neither a refill nor a
    // log row.
    if (deleted == 0) return;
    // A file that cannot be read (a disk still full) leaves the list empty and says so.
    ui::StopOnEngineError([&] { Refill(); });
    // StopOnEngineError keeps an engine error of the refill from leaving this method, so the
    // deletions already made are logged even when the list could not be read again.
    WriteLogRow(1, kBrowserLogOperation, note);
}

void CVoucherListCtrl::ReviewSelected(bool cancel) {
    const QList<int> rows = GetSelectedRows();
    if (rows.isEmpty() || !m_document.m_pDatabase) return;
    // Qt keeps override cursors on a stack, so this call has to be matched by the restore after
    // the loop. Database errors are caught inside the loop, which keeps a failing voucher from
    // skipping the restore.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // More than three vouchers show their progress; the popup is kept for the next run.
    const bool showProgress = rows.size() > 3;
    if (showProgress) {
        if (!m_progress) m_progress = new CProgressPopupDlg(this);
        if (m_progress->Create(int(rows.size()), this)) m_progress->Show();
    }
    QString note = cancel ? QStringLiteral("取消复核：") : QStringLiteral("复核：");
    QStringList keys;
    // The refusals are said together once the selection has been worked through: a selection
    // of many vouchers would otherwise stop at a box per voucher.
    QStringList refusals;
    int changed = 0;
    for (int row : rows) {
        if (showProgress) m_progress->StepIt();
        const QString key = GetItemText(row, 0);
        // Refused vouchers are kept as well, so the whole former selection is asked for again
        // after the refill. A voucher reviewed while the filter "可复核" is on no longer matches it
        // and drops out of the list.
        keys << key;
        const QString month = key.left(2);
        const QString number = key.section(u'_', 1);
        QString message;
        // Stays 0 when the call throws, so a voucher whose change was rolled back is neither
        // counted nor logged.
        int done = 0;
        try {
            done = cancel ? CancelVoucherReview(message, month, number, SessionOf(Database()))
                          : ReviewVoucher(message, month, number, SessionOf(Database()));
        } catch (const platform::db::DbException& error) {
            // The voucher's change was rolled back; the vouchers before it stay changed, and the
            // list is filled again to show them so.
            message = QStringLiteral("凭证：") + key + QStringLiteral("\n\t") +
                      platform::db::EngineErrorText(error);
        }
        // A change the file holds after a fault of the disk is said, and counts as made.
        if (!message.isEmpty()) refusals << message;
        if (!done) continue;
        note += key + u' ';
        ++changed;
    }
    if (showProgress) m_progress->Hide();
    QApplication::restoreOverrideCursor();
    // The list shows what the file now holds by the time the refusals are read. A file that
    // cannot be read (a disk still full) leaves it empty and is said with them.
    if (changed > 0) {
        try {
            Refill();
            SelectItemsByTexts(keys);
        } catch (const platform::db::DbException& error) {
            refusals << platform::db::EngineErrorText(error);
        }
    }
    if (!refusals.isEmpty()) Message(refusals.join(u'\n'), QString(), MB_OK, MB_ICONSTOP);
    // Reached after a failed refill too: the changes are in the file by then and belong in the
    // log.
    if (changed == 0) return;
    WriteLogRow(1, kBrowserLogOperation, note);
}

// The clipboard supplies only the keys and the name of the source file. Headers and lines are read
// from that file now, so it has to be open to reading at the time of pasting, and what is pasted
// is its present content.
void CVoucherListCtrl::OnPaste() {
    QStringList keys;
    bool cut = false;
    if (ReadClipboardRows(keys, cut) < 1 || !m_document.m_pDatabase) return;
    const QString source = GetSourceDatabase();
    if (source == Database().Name()) {
        Message(QStringLiteral("不能在本账中粘贴凭证！"), QString(), MB_OK, MB_ICONSTOP);
        return;
    }
    std::unique_ptr<platform::db::Database> from;
    try {
        from = platform::db::Database::Open(source, true);
    } catch (const std::exception&) {
        from.reset();
    }
    // An exception from Open and an empty result both end in this one message.
    if (!from) {
        Message(QStringLiteral("打开源数据库：%1 失败！").arg(source), QString(), MB_OK,
                MB_ICONSTOP);
        return;
    }
    platform::db::Database& database = Database();
    CDataFileSession* session = CurrentSession();
    const int closed = session ? session->GetClosedMonths(1) : 0;
    const QString op = CurrentOperatorNo();
    CProgressPopupDlg progress(this);
    if (progress.Create(int(keys.size()), this)) progress.Show();
    QStringList pasted;
    for (auto key = keys.crbegin(); key != keys.crend(); ++key) {
        progress.StepIt();
        VoucherHeaderRecord header;
        // A voucher missing from the source is passed over without a message, and so is one that
        // fails the date or month checks below; the rest of the selection goes on.
        if (!ReadVoucherHeader(key->left(2), key->section(u'_', 1), header, *from)) continue;
        CVoucherLineArray lines;
        ReadVoucherLines(header.TT, header.CER, lines, *from);
        if (CheckDateText(header.T) != 0) continue;
        // The month comes from the voucher's date and this file's own business months, not from
        // the source's month, since the two files may divide the year differently. The date text
        // is checked first because the month is derived from it.
        const int month = GetBusinessMonthOfDate(header.T, database);
        // With three months closed, a date in month 3 is skipped and one in month 4 goes on.
        // Without a session the closed count is 0 and shuts out no month.
        if (month < 1 || month > 12 || month <= closed) continue;
        header.TT = QStringLiteral("%1").arg(month, 2, 10, QChar(u'0'));
        // The copy counts as prepared by the operator who pastes it and has no reviewer, so it
        // shows up under "可复核" for other operators but not for this one.
        header.OPP = op;
        header.OPN.clear();
        header.MK = QStringLiteral("0");
        // The generator's links of the source file do not reach this file: the voucher is an
        // ordinary one here, and deleting it must not clear another voucher's links.
        header.LY = QStringLiteral("0");
        // Header and lines go in whole or not at all; a month closed by another program since
        // the check above is refused by the save.
        int saved = 0;
        try {
            saved = SaveVoucher(header, lines, SessionOf(database));
        } catch (const platform::db::DbException& error) {
            // A fault of the disk may come after the commit went through: the file says whether
            // it holds the voucher. The vouchers after it are left alone, the disk failing.
            const platform::db::FailedChange failed = platform::db::ReadBackFailedChange(
                error, [&] { return HoldsVoucher(header, lines, database); });
            progress.Hide();
            Message(VoucherListName(header.TT, header.CER) + u'\n' + failed.text, QString(), MB_OK,
                    MB_ICONSTOP);
            if (failed.stored) pasted << *key;
            break;
        }
        if (!saved) continue;
        pasted << *key;
    }
    progress.Hide();
    // The break above leads here as well, so after a fault of the disk the source is still closed
    // and the list shows the vouchers that went in before it.
    from->Close();
    // A file that cannot be read (a disk still full) leaves the list empty and says so.
    if (ui::StopOnEngineError([&] { Refill(); })) SelectItemsByTexts(pasted);
}

// --- The dialog -------------------------------------------------------------------------------

CVoucherBrowserDlg::CVoucherBrowserDlg(CQvDoc& document, int mode, QWidget* parent)
    : CQvDlg(kTemplateId, parent, 128) {
    m_bEnterMovesFocus = false;
    setWindowTitle(QStringLiteral("记账凭证"));
    m_list = ui::WithId(new CVoucherListCtrl(document, mode, this), kList);

    // The slots are read by index, so the array is first padded to eleven texts. An added empty
    // text reads as 0 through toInt, which leaves that filter off.
    CTextArray& params = document.m_params;
    while (params.GetSize() < kSlotCount) params.Add(QString());
    VoucherBrowserFilter& filter = m_list->m_filter;
    filter.record.TT = params[kMonthSlot];
    filter.record.CER = params[kNumberSlot];
    filter.record.T = params[kDateSlot];
    filter.reviewable = params[kReviewableSlot].toInt();
    filter.cancellable = params[kCancellableSlot].toInt();
    filter.category = params[kCategorySlot];
    filter.record.OPP = params[kPreparerSlot];
    filter.record.OPN = params[kReviewerSlot];
    filter.unreviewed = params[kUnreviewedSlot].toInt();
    filter.reviewed = params[kReviewedSlot].toInt();

    // Each label is made just before its box, so that its mnemonic takes the focus there.
    const auto combo = [this](int id, const QString& text, QLabel*& label) {
        label = new QLabel(text, this);
        return ui::WithId(new CLogDropList(this), id);
    };
    const auto check = [this](int id, const QString& text) {
        auto* box = ui::WithId(new QCheckBox(text, this), id);
        // The signal clicked comes from the user's clicks and not from setChecked. ShowFilters can
        // therefore set the boxes without starting another refill, which would lead straight back
        // to it.
        connect(box, &QCheckBox::clicked, this, [this, id] { OnCheckClicked(id); });
        return box;
    };
    QLabel* monthLabel = nullptr;
    QLabel* categoryLabel = nullptr;
    QLabel* preparerLabel = nullptr;
    QLabel* reviewerLabel = nullptr;
    m_month = combo(kMonth, QStringLiteral("&M.月份:"), monthLabel);
    m_category = combo(kCategory, QStringLiteral("&L.类别:"), categoryLabel);
    m_preparer = combo(kPreparer, QStringLiteral("&C.制作员:"), preparerLabel);
    m_reviewer = combo(kReviewer, QStringLiteral("&F.复核员:"), reviewerLabel);
    m_reviewable = check(kReviewable, QStringLiteral("&H.可复核"));
    m_cancellable = check(kCancellable, QStringLiteral("&Q.可取消复核"));
    m_unreviewed = check(kUnreviewed, QStringLiteral("&W.未复核凭证"));
    m_reviewed = check(kReviewed, QStringLiteral("&Y.已复核凭证"));
    auto* open = ui::WithId(new QPushButton(QStringLiteral("打开(&S)"), this), 1);
    auto* close = ui::WithId(new QPushButton(QStringLiteral("关闭(&X)"), this), 2);
    open->setDefault(true);

    auto* filters = new QGridLayout;
    filters->addWidget(monthLabel, 0, 0);
    filters->addWidget(m_month, 0, 1);
    filters->addWidget(categoryLabel, 0, 2);
    filters->addWidget(m_category, 0, 3);
    filters->addWidget(preparerLabel, 1, 0);
    filters->addWidget(m_preparer, 1, 1);
    filters->addWidget(reviewerLabel, 1, 2);
    filters->addWidget(m_reviewer, 1, 3);
    filters->setColumnStretch(1, 1);
    filters->setColumnStretch(3, 1);
    auto* checks = new QHBoxLayout;
    for (QCheckBox* box : {m_reviewable, m_cancellable, m_unreviewed, m_reviewed})
        checks->addWidget(box);
    checks->addStretch(1);
    auto* buttons = ui::MakeButtonRow({open, close});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addLayout(checks);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    resize(520, 400);

    // For the same reason activated is used here: setCurrentIndex does not emit it, whereas
    // currentIndexChanged would fire while ShowFilters rebuilds the lists.
    for (CLogDropList* box : {m_month, m_category, m_preparer, m_reviewer})
        connect(box, &QComboBox::activated, this, [this, box] { OnComboChosen(box); });
    connect(m_list, &CVoucherListCtrl::refilled, this, [this] { ShowFilters(); });
}

bool CVoucherBrowserDlg::OnInitDialog() {
    CQvDlg::OnInitDialog();
    // The month box needs its thirteen entries before the Refill below, since that leads to
    // ShowFilters, which takes the month number as the index: "03" selects entry 3, and entry 0 is
    // the empty choice for all months.
    m_month->clear();
    m_month->addItem(QString());
    for (int m = 1; m <= 12; ++m) m_month->addItem(QStringLiteral("%1").arg(m, 2, 10, QChar(u'0')));
    // The columns are inserted once; a further initialisation of the same dialog finds them in
    // place.
    if (m_list->GetColumnCount() == 0) {
        m_list->InitList();
        m_list->SetViewStyle(CQvListCtrl::kReportView);
        m_list->AddExtendedStyle(0x21);  // grid lines, full-row selection
        m_list->InsertColumns(
            {QStringLiteral("凭证号"), QStringLiteral("制作日期"), QStringLiteral("制作员"),
             QStringLiteral("复核员"), QStringLiteral("附件"), QStringLiteral("取数标志")},
            {90, 100, 65, 65, 50, 70});
    }
    m_list->Refill();
    const CTextArray& params = m_list->m_document.m_params;
    // The keys are looked up among the rows, so the selection can be restored only after the
    // refill.
    m_list->SelectKeys(params.GetAt(kSelectionSlot));
    m_list->setFocus();
    return true;
}

void CVoucherBrowserDlg::ShowFilters() {
    const VoucherBrowserFilter& filter = m_list->m_filter;
    // An empty month reads as 0 and selects the empty entry; a number outside the box's entries
    // falls back to it too.
    const int month = filter.record.TT.toInt();
    m_month->setCurrentIndex(month >= 0 && month < m_month->count() ? month : 0);

    // Every entry begins with an empty filter, the empty entry too: a filter read back from the
    // parameters is an empty text, the empty entry a null one, and QString's startsWith says a
    // null text does not begin with an empty one.
    const auto selectPrefix = [](QComboBox* box, const QString& prefix) {
        for (int i = 0; i < box->count(); ++i) {
            // The filter holds only the operator's number while an entry holds the longer text of
            // OperatorEntryText, hence a test of the beginning instead of equality. Without a
            // match the empty entry is shown.
            if (prefix.isEmpty() || box->itemText(i).startsWith(prefix)) {
                box->setCurrentIndex(i);
                return;
            }
        }
        box->setCurrentIndex(0);
    };
    COperatorArray operators;
    if (m_list->m_document.m_pDatabase) LoadOperators(operators, m_list->Database(), false);
    for (QComboBox* box :
         {static_cast<QComboBox*>(m_preparer), static_cast<QComboBox*>(m_reviewer)}) {
        // Clearing the box loses its current choice, so what is shown afterwards comes from the
        // filter alone, through selectPrefix.
        box->clear();
        box->addItem(QString());
        for (int i = 0; i < operators.GetSize(); ++i) box->addItem(OperatorEntryText(operators[i]));
    }
    selectPrefix(m_preparer, filter.record.OPP);
    selectPrefix(m_reviewer, filter.record.OPN);

    CCodeNameArray categories;
    if (m_list->m_document.m_pDatabase) LoadVoucherCategories(categories, m_list->Database());
    m_category->clear();
    m_category->addItem(QString());
    for (int i = 0; i < categories.GetSize(); ++i) m_category->addItem(categories[i].code);
    selectPrefix(m_category, filter.category);

    m_reviewable->setChecked(filter.reviewable);
    m_cancellable->setChecked(filter.cancellable);
    m_unreviewed->setChecked(filter.unreviewed);
    m_reviewed->setChecked(filter.reviewed);
}

// Finds the filter field that belongs to the box. Month and category are stored as they read in
// the box, while an operator entry is first reduced to its number, the form the query compares.
void CVoucherBrowserDlg::OnComboChosen(QComboBox* combo) {
    VoucherBrowserFilter& filter = m_list->m_filter;
    const QString text = combo->currentText();
    QString* target = nullptr;
    QString chosen = text;
    if (combo == m_month) {
        target = &filter.record.TT;
    } else if (combo == m_category) {
        target = &filter.category;
    } else {
        target = combo == m_preparer ? &filter.record.OPP : &filter.record.OPN;
        chosen = OperatorNumberOfEntry(text);
    }
    // Choosing the entry already in force does not read the file again. QString treats null and
    // empty texts as equal, so the empty entry on an unset filter returns here too.
    if (*target == chosen) return;
    *target = chosen;
    m_list->Refill();
}

void CVoucherBrowserDlg::OnCheckClicked(int id) {
    VoucherBrowserFilter& filter = m_list->m_filter;
    filter.reviewable = m_reviewable->isChecked();
    filter.cancellable = m_cancellable->isChecked();
    filter.unreviewed = m_unreviewed->isChecked();
    filter.reviewed = m_reviewed->isChecked();
    // A box that has just been ticked switches off the two that contradict it, since together they
    // would match no voucher: ticking "可复核" clears "可取消复核" and "已复核凭证" but leaves "未复核凭证", which
    // agrees with it. Unticking clears nothing. Only the filter is changed here; the boxes follow
    // when the refill leads to ShowFilters.
    switch (id) {
        case kReviewable:
            if (filter.reviewable) filter.cancellable = filter.reviewed = 0;
            break;
        case kCancellable:
            if (filter.cancellable) filter.reviewable = filter.unreviewed = 0;
            break;
        case kUnreviewed:
            if (filter.unreviewed) filter.reviewed = filter.cancellable = 0;
            break;
        case kReviewed:
            if (filter.reviewed) filter.unreviewed = filter.reviewable = 0;
            break;
        default:
            break;
    }
    m_list->Refill();
}

// The counterpart of the constructor's reading: a new filter needs a slot, a line there and a line
// here. The selection is the exception, as OnInitDialog reads it once the rows exist.
void CVoucherBrowserDlg::WriteBack() {
    CTextArray& params = m_list->m_document.m_params;
    while (params.GetSize() < kSlotCount) params.Add(QString());
    const VoucherBrowserFilter& filter = m_list->m_filter;
    params[kMonthSlot] = filter.record.TT;
    params[kNumberSlot] = filter.record.CER;
    params[kDateSlot] = filter.record.T;
    params[kReviewableSlot] = QString::number(filter.reviewable);
    params[kCancellableSlot] = QString::number(filter.cancellable);
    params[kCategorySlot] = filter.category;
    params[kPreparerSlot] = filter.record.OPP;
    params[kReviewerSlot] = filter.record.OPN;
    params[kSelectionSlot] = m_list->SelectedKeysText();
    params[kUnreviewedSlot] = QString::number(filter.unreviewed);
    params[kReviewedSlot] = QString::number(filter.reviewed);
}

// The check comes first: when it fails nothing is written back and the dialog stays open, which is
// what BrowseSingly looks for.
void CVoucherBrowserDlg::OnOK() {
    if (!m_list->CheckChosenRows(QStringLiteral("凭证"))) return;
    WriteBack();
    EndDialog(IDOK);
}

// Cancelling skips the check of the chosen rows, so an empty selection may be stored here.
void CVoucherBrowserDlg::OnCancel() {
    WriteBack();
    CQvDlg::OnCancel();
}
