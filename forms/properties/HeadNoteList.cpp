/*
 * Lists the head and foot notes of the layout and edits one at a time through a dialog. List rows
 * follow the array order, so a row index serves as the record index in the overrides. Two stored
 * forms differ from what the user sees and are converted in FillList, OnInitDialog and
 * ValidateData: rows count from 0, and nColPecent holds both the edit length and the position.
 * System notes come with tighter rules: they cannot be deleted, and the dialog locks their name
 * and text and limits their length by the default note.
 */
#include "forms/properties/HeadNoteList.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "forms/FormsCommands.h"
#include "forms/document/QvDoc.h"
#include "forms/properties/PropertyLists.h"
#include "forms/properties/SpinNumberBox.h"
#include "forms/structure/FormStructure.h"
#include "platform/app/MessageCodes.h"
#include "ui/dialogs/CMaskedEdit.h"
#include "ui/dialogs/ControlId.h"
#include "ui/dialogs/IntegerField.h"
#include "ui/print/PageSetupControls.h"

// --- List --------------------------------------------------------------------------------------

CHeadNoteList::CHeadNoteList(QWidget* parent)
    : CLayoutRecordList(kControlId, forms::ID_TAKE_DEFAULTS, parent) {}

// nColPecent is edit length * 100 + position in percent: 1230 is shown as position 30 and length
// 12. A stored row of 0 is shown as 1.
void CHeadNoteList::FillList() {
    DeleteAllItems();
    for (const FormHeadNoteRecord& note : m_pLayout->m_notes)
        AppendRow(
            {note.sNote, note.sWords,
             note.bIsTail ? QStringLiteral("表尾") : QStringLiteral("表头"),
             QString::number(note.nRow + 1), QStringLiteral("%1％").arg(note.nColPecent % 100),
             QString::number(note.nColPecent / 100),
             note.bIsUse ? QStringLiteral("套打") : QStringLiteral("不套打")},
            0);
}

void CHeadNoteList::OnTakeDefaults() {
    // The array is emptied before the defaults are built, so changed and added notes do not remain
    // beside them.
    m_pLayout->m_notes.RemoveAll();
    m_pDoc->BuildDefaultNotes(*m_pLayout);
    FillList();
}

int CHeadNoteList::RecordCount() const {
    return m_pLayout->m_notes.GetSize();
}

void CHeadNoteList::RemoveRecord(int index) {
    m_pLayout->m_notes.RemoveAt(index);
}

// The system flag decides, not the name or position, so a pasted note that carries the flag is
// protected too.
bool CHeadNoteList::IsDeletable(int index) const {
    return !m_pLayout->m_notes[index].bIsSystem;
}

// On IDOK the dialog has already written the note into the layout; the result only tells the
// caller whether something was accepted.
bool CHeadNoteList::EditRecord(bool newMode, int index) {
    CNoteEditDlg dialog(m_pDoc, m_pLayout, newMode, index, window());
    return dialog.DoModal() == platform::app::IDOK;
}

// A note becomes seven lines: name, text, then five numbers in the order in which Set takes them.
// AppendRecord depends on this order.
QStringList CHeadNoteList::RecordLines(int index) const {
    const FormHeadNoteRecord& note = m_pLayout->m_notes[index];
    QStringList lines{note.sNote, note.sWords};
    for (int value : {note.bIsTail, note.nRow, note.nColPecent, note.bIsUse, note.bIsSystem})
        lines << QString::number(value);
    return lines;
}

void CHeadNoteList::AppendRecord(const QStringList& lines) {
    // Skips the two text lines, so index 0 is the tail flag and index 4 the system flag. Values
    // are taken over as they are, with the row still counted from 0 and the position still packed
    // with the length.
    const QStringList numbers = lines.mid(2, 5);
    FormHeadNoteRecord note;
    note.Set(FieldInt(numbers, 0), FieldInt(numbers, 1), FieldInt(numbers, 2), FieldInt(numbers, 3),
             FieldInt(numbers, 4), lines[0], lines[1]);
    m_pLayout->m_notes.Add(note);
}

CQvPublicPage4::CQvPublicPage4(CQvDoc* document, CFormStructure* layout, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QString::number(kDialogId));
    m_list = new CHeadNoteList(this);
    // FillList reads the notes through the pointer stored here, so this has to come first.
    m_list->SetLayout(document, layout);
    m_list->InitList();
    m_list->SetViewStyle(1);
    m_list->AddExtendedStyle(ui::ListControl::kGridLines | ui::ListControl::kFullRowSelect);
    m_list->InsertColumns(
        {QStringLiteral("字域提示"), QStringLiteral("显示内容"), QStringLiteral("头或尾"),
         QStringLiteral("行次"), QStringLiteral("栏位置"), QStringLiteral("编辑框长度"),
         QStringLiteral("套打吗")},
        {100, 75, 50, 40, 50, 75, 50});
    m_list->FillList();
    auto* box = new QVBoxLayout(this);
    box->addWidget(m_list);
}

// --- Note dialog -------------------------------------------------------------------------------

CNoteEditDlg::CNoteEditDlg(CQvDoc* document, CFormStructure* layout, bool newMode, int index,
                           QWidget* parent)
    : CPosMemoryDlg(kDialogId, parent),
      m_pDoc(document),
      m_pLayout(layout),
      m_bNew(newMode),
      m_nIndex(index) {
    setWindowTitle(QStringLiteral("表头表尾属性修改"));
    m_name = ui::WithId(new CMaskedEdit(this), 1047);
    m_text = ui::WithId(new CMaskedEdit(this), 1048);
    m_row = MakeNumberBox(1039, 1040, &m_rowRange);
    m_head = ui::WithId(new QRadioButton(QStringLiteral("表头"), this), 1037);
    m_foot = ui::WithId(new QRadioButton(QStringLiteral("表尾"), this), 1038);
    m_percent = MakeNumberBox(1041, 1042, &m_percentRange);
    m_printed = ui::WithId(new QRadioButton(QStringLiteral("套打"), this), 1043);
    m_notPrinted = ui::WithId(new QRadioButton(QStringLiteral("不套打"), this), 1044);
    m_length = MakeNumberBox(1045, 1046, &m_lengthRange);
    // All four radio buttons have the dialog as parent and would otherwise exclude one another as
    // one set. The two groups let head or foot and printed or not be chosen independently.
    auto* sides = new QButtonGroup(this);
    sides->addButton(m_head);
    sides->addButton(m_foot);
    auto* printing = new QButtonGroup(this);
    printing->addButton(m_printed);
    printing->addButton(m_notPrinted);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("字域提示："), this), 0, 0);
    grid->addWidget(m_name, 0, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("显示内容："), this), 1, 0);
    grid->addWidget(m_text, 1, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("显  示  行  次"), this), 2, 0);
    grid->addLayout(SpinNumberRow(this, m_row, 1040), 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("行"), this), 2, 2);
    auto* sideRow = new QHBoxLayout;
    sideRow->addWidget(m_head);
    sideRow->addWidget(m_foot);
    grid->addLayout(sideRow, 2, 3);
    grid->addWidget(new QLabel(QStringLiteral("栏位置在表宽的"), this), 3, 0);
    grid->addLayout(SpinNumberRow(this, m_percent, 1042), 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("%处"), this), 3, 2);
    auto* printRow = new QHBoxLayout;
    printRow->addWidget(m_printed);
    printRow->addWidget(m_notPrinted);
    grid->addLayout(printRow, 3, 3);
    grid->addWidget(new QLabel(QStringLiteral("编辑框的长度为"), this), 4, 0);
    grid->addLayout(SpinNumberRow(this, m_length, 1046), 4, 1);
    grid->addWidget(new QLabel(QStringLiteral("个字符"), this), 4, 2);
    auto* box = new QVBoxLayout(this);
    box->addLayout(grid);
    box->addLayout(ui::NewConfirmButtons(this));
    m_name->setMinimumWidth(220);
}

// The handler looks up the range through its pointer whenever the limits are needed, because the
// length range is set only in OnInitDialog, after the boxes are made.
QLineEdit* CNoteEditDlg::MakeNumberBox(int editId, int spinId, Range* range) {
    return NewSpinNumberBox(this, editId, spinId, [range] {
        return std::pair{range->low, range->high};
    });
}

// The value is compared only if the text could be read as an integer, so unreadable input is
// refused like a number outside the limits.
bool CNoteEditDlg::InRange(const QLineEdit* box, const Range& range, int& value) {
    return ui::ReadIntegerField(box->text(), value) && value >= range.low && value <= range.high;
}

bool CNoteEditDlg::OnInitDialog() {
    if (!CPosMemoryDlg::OnInitDialog()) return false;
    // The stored field holds 20 bytes; a longer name would be refused by the year data file
    // when the sheet stores it.
    m_name->SetFilter(QStringLiteral("STRING NOT |[]'"), kNameBytes, -1);
    m_text->SetFilter(QStringLiteral("STRING NOT |[]'"), 50, -1);
    if (m_bNew) {
        m_name->clear();
        m_text->clear();
        m_row->setText(QStringLiteral("1"));
        m_percent->setText(QStringLiteral("0"));
        // The length of a new note is fixed at 0: box and spin button are disabled, and the range
        // only has to let that 0 pass the check at OK.
        m_lengthRange = {0, 10};
        m_length->setText(QStringLiteral("0"));
        m_length->setEnabled(false);
        GetDlgItem(1046)->setEnabled(false);
        m_head->setChecked(true);
        m_printed->setChecked(true);
        return true;
    }
    const FormHeadNoteRecord& note = m_pLayout->m_notes[m_nIndex];
    // The name of a system note is locked, which also keeps it usable as the key for finding its
    // default note below.
    if (note.bIsSystem) {
        m_name->setEnabled(false);
        m_text->setEnabled(false);
        // Builds the defaults in a copy of the layout, so looking up the default length does not
        // disturb the notes being edited.
        CFormStructure defaults(*m_pLayout);
        defaults.m_notes.RemoveAll();
        m_pDoc->BuildDefaultNotes(defaults);
        int length = 0;
        if (!defaults.m_notes.IsEmpty()) {
            // The first default note stands in when no name matches.
            const FormHeadNoteRecord* match = &defaults.m_notes[0];
            for (const FormHeadNoteRecord& candidate : defaults.m_notes)
                if (candidate.sNote == note.sNote) {
                    match = &candidate;
                    break;
                }
            length = match->nColPecent / 100;
        }
        // The default length is the upper limit: if the default note packs 1230, this note may be
        // given 1 to 12 characters.
        m_lengthRange = {1, length};
    } else {
        m_length->setEnabled(false);
        GetDlgItem(1046)->setEnabled(false);
        // The length of an added note cannot be edited, but it is still checked at OK, so the
        // range has to admit the stored value.
        m_lengthRange = {0, 50};
    }
    m_name->setText(note.sNote);
    m_text->setText(note.sWords);
    (note.bIsTail ? m_foot : m_head)->setChecked(true);
    m_row->setText(QString::number(note.nRow + 1));
    m_percent->setText(QString::number(note.nColPecent % 100));
    m_length->setText(QString::number(note.nColPecent / 100));
    (note.bIsUse ? m_printed : m_notPrinted)->setChecked(true);
    return true;
}

// Reads the controls directly and changes the layout only after the last check. Trailing spaces
// are removed first and the result is written back, so the empty and duplicate tests see the same
// text as the user.
bool CNoteEditDlg::ValidateData() {
    QString name = m_name->text();
    QString text = m_text->text();
    while (name.endsWith(u' ')) name.chop(1);
    while (text.endsWith(u' ')) text.chop(1);
    m_name->setText(name);
    m_text->setText(text);
    int row = 0, percent = 0, length = 0;
    if (!InRange(m_row, m_rowRange, row))
        return RefuseAt(m_row, QStringLiteral("显示行次超界！"), 0);
    if (!InRange(m_percent, m_percentRange, percent))
        return RefuseAt(m_percent, QStringLiteral("栏位置超界！"), 0);
    if (!InRange(m_length, m_lengthRange, length))
        return RefuseAt(m_length, QStringLiteral("编辑框长度不合适！"), 0);
    if (name.isEmpty()) return RefuseAt(m_name, QStringLiteral("字域提示不能为空，重输！"), 0);
    if (text.isEmpty()) return RefuseAt(m_text, QStringLiteral("显示内容不能为空，重输！"), 0);
    // Kept as 0 or 1 because it is compared with the stored flag and then passed to Set as a
    // number.
    const int tail = m_foot->isChecked() ? 1 : 0;
    const CFormHeadNoteArray& notes = m_pLayout->m_notes;
    // A place is head or foot, row and percent; the length does not count, hence the remainder by
    // 100. Typing row 2 and 30 percent collides with a stored row 1 whose nColPecent is 1230, if
    // both are on the same side.
    if (m_bNew)
        for (const FormHeadNoteRecord& note : notes)
            if (note.nRow == row - 1 && note.bIsTail == tail && note.nColPecent % 100 == percent)
                return RefuseAt(1042, QStringLiteral("该字域的位置已存在!"), 0);
    // Names must be unique among head and foot notes together. When changing a note its own record
    // is skipped, or keeping the name would count as a duplicate.
    for (int i = 0; i < notes.GetSize(); ++i)
        if ((m_bNew || i != m_nIndex) && notes[i].sNote == name)
            return RefuseAt(m_name, QStringLiteral("该字域提示已存在!"), 0);
    const int printed = m_printed->isChecked() ? 1 : 0;
    if (m_bNew) {
        FormHeadNoteRecord note;
        // Packs length and percent again, 12 and 30 into 1230, and turns the row back to counting
        // from 0. The system flag is 0, so an added note can be deleted later.
        note.Set(tail, row - 1, length * 100 + percent, printed, 0, name, text);
        m_pLayout->m_notes.Add(note);
    } else {
        FormHeadNoteRecord& note = m_pLayout->m_notes[m_nIndex];
        // Passes the stored system flag through, so that editing a system note does not make it
        // deletable.
        note.Set(tail, row - 1, length * 100 + percent, printed, note.bIsSystem, name, text);
    }
    return true;
}
