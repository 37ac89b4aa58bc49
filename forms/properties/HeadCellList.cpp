/*
 * Shows the head blocks of the layout as list rows and edits them through a dialog that keeps them
 * from overlapping. Rows are filled in array order, so a row's index is also the index of its
 * record. The list's overrides supply record access, editing and the clipboard text, while the
 * dialog writes to the same layout itself once ValidateData accepts the input. FindFreeCell and
 * the overlap check both rest on IsCellCovered, which reads the current blocks each time.
 */
#include "forms/properties/HeadCellList.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "forms/FormsCommands.h"
#include "forms/document/QvDoc.h"
#include "forms/properties/PropertyLists.h"
#include "forms/properties/SpinNumberBox.h"
#include "forms/structure/FormStructure.h"
#include "platform/app/Message.h"
#include "platform/app/MessageCodes.h"
#include "ui/dialogs/CMaskedEdit.h"
#include "ui/dialogs/ControlId.h"
#include "ui/dialogs/IntegerField.h"
#include "ui/print/PageSetupControls.h"

namespace {

// Both corners belong to the block, so a block whose corners are equal covers exactly one cell.
bool Contains(const FormHeadCellRecord& block, int column, int row) {
    return block.nCol1 <= column && column <= block.nCol2 && block.nRow1 <= row &&
           row <= block.nRow2;
}

}  // namespace

// --- List --------------------------------------------------------------------------------------

CHeadCellList::CHeadCellList(QWidget* parent)
    : CLayoutRecordList(kControlId, forms::ID_TAKE_DEFAULTS, parent) {}

void CHeadCellList::FillList() {
    DeleteAllItems();
    for (const FormHeadCellRecord& block : m_pLayout->m_headCells)
        AppendRow({block.sWords, QStringLiteral("(%1,%2)").arg(block.nCol1).arg(block.nRow1),
                   QStringLiteral("(%1,%2)").arg(block.nCol2).arg(block.nRow2)},
                  0);
}

void CHeadCellList::OnTakeDefaults() {
    m_pDoc->BuildDefaultHeadCells(*m_pLayout);
    FillList();
}

int CHeadCellList::RecordCount() const {
    return m_pLayout->m_headCells.GetSize();
}

void CHeadCellList::RemoveRecord(int index) {
    m_pLayout->m_headCells.RemoveAt(index);
}

// The dialog has already changed the layout when it returns IDOK; on any other result the layout
// is unchanged.
bool CHeadCellList::EditRecord(bool newMode, int index) {
    CHeadCellEditDlg dialog(m_pLayout, newMode, index, window());
    return dialog.DoModal() == platform::app::IDOK;
}

QStringList CHeadCellList::RecordLines(int index) const {
    const FormHeadCellRecord& block = m_pLayout->m_headCells[index];
    // The order left, top, right, bottom must stay the same as in AppendRecord, which reads the
    // fields by index.
    return {block.sWords, QStringLiteral("%1,%2,%3,%4")
                              .arg(block.nCol1)
                              .arg(block.nRow1)
                              .arg(block.nCol2)
                              .arg(block.nRow2)};
}

void CHeadCellList::AppendRecord(const QStringList& lines) {
    // The text has a line to itself, so commas in it do not disturb the split. The caller must
    // pass both lines, as they are indexed without a check.
    const QStringList fields = lines[1].split(u',');
    FormHeadCellRecord block;
    block.Set(FieldInt(fields, 0), FieldInt(fields, 1), FieldInt(fields, 2), FieldInt(fields, 3),
              lines[0]);
    m_pLayout->m_headCells.Add(block);
}

CQvPublicPage3::CQvPublicPage3(CQvDoc* document, CFormStructure* layout, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QString::number(kDialogId));
    m_list = new CHeadCellList(this);
    // The layout must be set before FillList, which reads its blocks through the stored pointer,
    // and the columns must exist before rows are added.
    m_list->SetLayout(document, layout);
    m_list->InitList();
    m_list->SetViewStyle(1);
    m_list->AddExtendedStyle(ui::ListControl::kGridLines | ui::ListControl::kFullRowSelect);
    m_list->InsertColumns(
        {QStringLiteral("栏名"), QStringLiteral("左上角(栏,行)"), QStringLiteral("右下角(栏,行)")},
        {250, 100, 100});
    m_list->FillList();
    auto* box = new QVBoxLayout(this);
    box->addWidget(m_list);
}

// --- Block dialog ------------------------------------------------------------------------------

CHeadCellEditDlg::CHeadCellEditDlg(CFormStructure* layout, bool newMode, int index, QWidget* parent)
    : CPosMemoryDlg(kDialogId, parent), m_pLayout(layout), m_bNew(newMode), m_nIndex(index) {
    setWindowTitle(QStringLiteral("修改栏名、栏头单元块坐标"));
    m_name = ui::WithId(new CMaskedEdit(this), 1028);
    m_boxes[0] = MakeNumberBox(1029, 1030, &m_highs[0]);
    m_boxes[1] = MakeNumberBox(1031, 1032, &m_highs[1]);
    m_boxes[2] = MakeNumberBox(1033, 1034, &m_highs[2]);
    // This spin button's id does not follow its box's id, so the ids are passed explicitly here
    // and again when the rows are laid out.
    m_boxes[3] = MakeNumberBox(1035, 1000, &m_highs[3]);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("栏名称："), this), 0, 0);
    grid->addWidget(m_name, 0, 1, 1, 5);
    grid->setColumnStretch(5, 1);  // the boxes keep their width, the name takes the rest
    grid->addWidget(new QLabel(QStringLiteral("左上角："), this), 1, 0);
    grid->addLayout(SpinNumberRow(this, m_boxes[0], 1030), 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("栏"), this), 1, 2);
    grid->addLayout(SpinNumberRow(this, m_boxes[1], 1032), 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("行"), this), 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("右下角："), this), 2, 0);
    grid->addLayout(SpinNumberRow(this, m_boxes[2], 1034), 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("栏"), this), 2, 2);
    grid->addLayout(SpinNumberRow(this, m_boxes[3], 1000), 2, 3);
    grid->addWidget(new QLabel(QStringLiteral("行"), this), 2, 4);
    auto* box = new QVBoxLayout(this);
    box->addLayout(grid);
    box->addLayout(ui::NewConfirmButtons(this));
    m_name->setMinimumWidth(240);
}

// The limit is read through the pointer at the time it is asked for, so values set in OnInitDialog
// count. The max keeps the range at 1 to 1 when the layout has no shown columns or no head rows.
QLineEdit* CHeadCellEditDlg::MakeNumberBox(int editId, int spinId, int* high) {
    return NewSpinNumberBox(this, editId, spinId, [high] {
        return std::pair{1, std::max(1, *high)};
    });
}

// With three shown columns, two rows and one block from (1,1) to (2,1), the result is column 3,
// row 1. When it returns false the outputs lie outside the grid and must not be used.
bool CHeadCellEditDlg::FindFreeCell(int& column, int& row) const {
    for (row = 1; row <= m_pLayout->m_nTopNum; ++row)
        for (column = 1; column <= m_pLayout->ShownColumnCount(); ++column)
            if (!IsCellCovered(column, row, -1)) return true;
    return false;
}

// An ignore value of -1 matches no index, so all blocks are tested.
bool CHeadCellEditDlg::IsCellCovered(int column, int row, int ignore) const {
    for (int i = 0; i < m_pLayout->m_headCells.GetSize(); ++i)
        if (i != ignore && Contains(m_pLayout->m_headCells[i], column, row)) return true;
    return false;
}

bool CHeadCellEditDlg::OnInitDialog() {
    if (!CPosMemoryDlg::OnInitDialog()) return false;
    m_name->SetFilter(QStringLiteral("STRING NOT |[]'\""), 50, -1);
    m_shown = m_pLayout->ShownColumnCount();
    m_rows = m_pLayout->m_nTopNum;
    int corners[4] = {1, 1, 1, 1};
    if (m_bNew) {
        int column = 0, row = 0;
        // Also false when the grid has no cells at all. The early return leaves the boxes
        // unfilled, as the dialog is about to close.
        if (!FindFreeCell(column, row)) {
            platform::app::Message(QStringLiteral("栏头单元块已被定义完毕！"));
            // Closed once the showing that asked has finished.
            QTimer::singleShot(0, this, [this] { EndDialog(platform::app::IDCANCEL); });
            return true;
        }
        m_sName.clear();
        // A new block starts as the single free cell, with both corners equal.
        corners[0] = corners[2] = column;
        corners[1] = corners[3] = row;
    } else {
        const FormHeadCellRecord& block = m_pLayout->m_headCells[m_nIndex];
        m_sName = block.sWords;
        corners[0] = block.nCol1;
        corners[1] = block.nRow1;
        corners[2] = block.nCol2;
        corners[3] = block.nRow2;
    }
    // With one head row the only valid row is 1, so the row boxes are locked at it.
    m_boxes[1]->setEnabled(m_rows != 1);
    m_boxes[3]->setEnabled(m_rows != 1);
    m_highs[0] = m_highs[2] = m_shown;
    m_highs[1] = m_highs[3] = m_rows;
    for (int i = 0; i < 4; ++i) m_boxes[i]->setText(QString::number(corners[i]));
    DoDataExchange(false);
    return true;
}

void CHeadCellEditDlg::DoDataExchange(bool save) {
    CPosMemoryDlg::DoDataExchange(save);
    if (save)
        m_sName = m_name->text();
    else
        m_name->setText(m_sName);
}

// Relies on m_sName having been saved from the box by the exchange. The refusal texts stand in the
// same order as the boxes, so one index serves both.
bool CHeadCellEditDlg::ValidateData() {
    static const char* const refusals[] = {"左上角栏坐标超界！", "左上角行坐标超界！",
                                           "右下角栏坐标超界！", "右下角行坐标超界！"};
    int corners[4] = {};
    for (int i = 0; i < 4; ++i)
        if (!ui::ReadIntegerField(m_boxes[i]->text(), corners[i]) || corners[i] < 1 ||
            corners[i] > m_highs[i])
            return RefuseAt(m_boxes[i], QString::fromUtf8(refusals[i]), 0);
    while (m_sName.endsWith(u' ')) m_sName.chop(1);
    FormHeadCellRecord block;
    block.Set(corners[0], corners[1], corners[2], corners[3], m_sName);
    // An unchanged block is accepted before the remaining checks, so a block that already overlaps
    // another, for example after pasting, can still be opened and confirmed.
    if (!m_bNew && m_pLayout->m_headCells[m_nIndex] == block) return true;
    // Must precede the overlap loops: with reversed corners they would run zero times and find no
    // conflict.
    if (block.nCol2 < block.nCol1 || block.nRow2 < block.nRow1)
        return RefuseAt(m_boxes[0], QStringLiteral("单元块定义不合适！"), 0);
    if (m_sName.isEmpty()) return RefuseAt(m_name, QStringLiteral("栏名不能为空！"), 0);
    // Puts the trimmed name back into its box, so that is what the user sees if the overlap check
    // refuses.
    DoDataExchange(false);
    // Tests each cell of the block. A changed block skips its own old record; otherwise widening
    // (1,1)-(2,1) to (1,1)-(3,1) would collide with itself.
    for (int column = block.nCol1; column <= block.nCol2; ++column)
        for (int row = block.nRow1; row <= block.nRow2; ++row)
            if (IsCellCovered(column, row, m_bNew ? -1 : m_nIndex))
                return RefuseAt(m_boxes[0], QStringLiteral("当前定义的单元块与已定义的重叠！"), 0);
    if (m_bNew)
        m_pLayout->m_headCells.Add(block);
    else
        m_pLayout->m_headCells[m_nIndex] = block;
    return true;
}
