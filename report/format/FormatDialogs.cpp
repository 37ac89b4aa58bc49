/*
 * Implements the five dialogs behind the format commands: rows and columns, alignment, sizes,
 * number format and table lines. The caller supplies the current state through members or
 * constructor arguments, runs the dialog and reads the outcome after OK. In between,
 * DoDataExchange fills the controls when save is false and reads them back when it is true, and
 * the ValidateData methods judge what was read. A value that differs within the selection starts
 * out as "keep" and, unless the user replaces it, comes back marked as not to be applied. Rows and
 * columns are indexes from 0 inside but numbers from 1 and letters on screen; sizes are whole
 * tenths of a millimetre.
 */
#include "report/format/FormatDialogs.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <numeric>

#include "core/text/NumberFormat.h"
#include "core/text/TextHelpers.h"
#include "platform/app/Message.h"
#include "ui/dialogs/CMaskedEdit.h"
#include "ui/dialogs/DialogLayout.h"
#include "ui/dialogs/MessageCaption.h"
#include "ui/dialogs/SpinButton.h"
#include "ui/input/NumberFields.h"
#include "ui/print/CColorPopupDlg.h"
#include "ui/print/ColorRef.h"

using platform::app::IDCANCEL;
using platform::app::IDOK;
using platform::app::MB_ICONEXCLAMATION;

namespace {

// Base for the edit fields here. The id is how GetDlgItemAs finds the field again, so most of them
// need no member.
QLineEdit* Field(QWidget* parent, int id) {
    auto* edit = ui::WithId(new QLineEdit(parent), id);
    edit->setMinimumWidth(90);
    return edit;
}

// A row's number or a count of rows or columns, read and checked on OK: digits only, as many as
// the 900 rows of the largest report need.
QLineEdit* CountField(QWidget* parent, int id) {
    QLineEdit* edit = Field(parent, id);
    ui::MarkNumberField(edit, QStringLiteral("STRING DIGIT"), 3);
    return edit;
}

// A row height or column width in millimetres with one decimal (0.1 mm is what the report
// keeps), read and checked on OK.
QLineEdit* MillimetreField(QWidget* parent, int id) {
    QLineEdit* edit = Field(parent, id);
    ui::MarkNumberField(edit, QStringLiteral("NUMBER 0"), 3, 1);
    return edit;
}

// Passes the spin's steps to the given function. The parent is the connection's context, so the
// function, which captures the dialog, is no longer called once the dialog is gone.
ui::SpinButton* Spin(QWidget* parent, int id, std::function<void(int)> step) {
    auto* spin = ui::WithId(new ui::SpinButton(parent), id);
    QObject::connect(spin, &ui::SpinButton::stepped, parent, std::move(step));
    return spin;
}

// Joins a field and its spin without a gap. The layout has no owner until the caller adds it to
// another layout.
QHBoxLayout* WithSpin(QWidget* field, QWidget* spin) {
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    row->addWidget(field);
    row->addWidget(spin);
    return row;
}

// Reverse of ReadTenths: 83 becomes "8.3".
QString Millimetres(int tenths) {
    return QString::asprintf("%.1f", tenths / 10.0);
}

// Millimetres typed into 0.1 mm, cut towards zero; false when not a number.
bool ReadTenths(const QString& text, int& tenths) {
    // Further digits are dropped and not rounded: 8.39 gives 83. On failure tenths keeps its old
    // value, so callers choose their own substitute.
    bool ok = false;
    const double mm = text.trimmed().toDouble(&ok);
    if (!ok) return false;
    // A hair's allowance, so that 8.3 typed is 83 although 83.0 is not exact in binary.
    tenths = int(std::trunc(mm * 10 + (mm >= 0 ? 1e-9 : -1e-9)));
    return true;
}

// Gives 0 for text that is no number. The Step methods accept that as a starting value;
// DoDataExchange asks for ok to tell it from a typed 0.
int ReadInt(const QString& text, bool* ok = nullptr) {
    return text.trimmed().toInt(ok);
}

}  // namespace

// --- 825 --------------------------------------------------------------------------------------

CRowColumnDlg::CRowColumnDlg(int mode, QWidget* parent)
    : CQvDlg(kTemplateId, parent), m_mode(mode) {
    setWindowTitle(QStringLiteral("行、栏操作"));
    auto* grid = new QGridLayout;
    // Any mode but 0 means inserting; the same test decides the limits in ValidateData.
    const bool insert = mode != 0;
    auto* rowLabel = ui::WithId(
        new QLabel(insert ? QStringLiteral("行处开始增加") : QStringLiteral("行处开始删除"), this),
        kRowLabel);
    auto* columnLabel = ui::WithId(
        new QLabel(insert ? QStringLiteral("栏处开始增加") : QStringLiteral("栏处开始删除"), this),
        kColumnLabel);
    m_column = ui::WithId(new CMaskedEdit(this), kStartColumn);
    // Takes a field id and returns the callback for that field's spin, so all four spins end in
    // the one Step method.
    const auto step = [this](int id) { return [this, id](int delta) { Step(id, delta); }; };
    grid->addWidget(new QLabel(QStringLiteral("从第"), this), 0, 0);
    grid->addLayout(
        WithSpin(CountField(this, kStartRow), Spin(this, kStartRowSpin, step(kStartRow))), 0, 1);
    grid->addWidget(rowLabel, 0, 2);
    grid->addLayout(
        WithSpin(CountField(this, kRowCount), Spin(this, kRowCountSpin, step(kRowCount))), 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("行"), this), 0, 4);
    grid->addWidget(new QLabel(QStringLiteral("从第"), this), 1, 0);
    grid->addLayout(WithSpin(m_column, Spin(this, kStartColumnSpin, step(kStartColumn))), 1, 1);
    grid->addWidget(columnLabel, 1, 2);
    grid->addLayout(
        WithSpin(CountField(this, kColumnCount), Spin(this, kColumnCountSpin, step(kColumnCount))),
        1, 3);
    grid->addWidget(new QLabel(QStringLiteral("栏"), this), 1, 4);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(ui::MakeButtonRow(
        this, {{IDOK, QStringLiteral("确认")}, {IDCANCEL, QStringLiteral("取消")}}));
}

bool CRowColumnDlg::OnInitDialog() {
    // Limits the column field to letters, in both cases since reading converts them to capitals.
    // It is set before the base class initialises the dialog.
    m_column->SetFilter(
        QStringLiteral("STRING ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"), 4);
    CQvDlg::OnInitDialog();
    return true;
}

// Suggests the current cell as the start, with both counts 0, so that only a direction the user
// fills in has any effect. On reading, input that can't be used becomes -1, which ValidateData
// refuses.
void CRowColumnDlg::DoDataExchange(bool save) {
    auto* row = GetDlgItemAs<QLineEdit>(kStartRow);
    auto* rows = GetDlgItemAs<QLineEdit>(kRowCount);
    auto* columns = GetDlgItemAs<QLineEdit>(kColumnCount);
    if (!save) {
        row->setText(QString::number(m_curRow + 1));
        m_column->setText(ColumnIndexToLetters(m_curCol));
        rows->setText(QStringLiteral("0"));
        columns->setText(QStringLiteral("0"));
        return;
    }
    bool ok = false;
    // The typed 5 becomes index 4.
    m_startRow = ReadInt(row->text(), &ok) - 1;
    if (!ok) m_startRow = -1;
    const QString letters = m_column->text().trimmed().toUpper();
    // An empty field is caught here and not handed to ColumnLettersToIndex.
    m_startCol = letters.isEmpty() ? -1 : ColumnLettersToIndex(letters);
    m_rowCount = ReadInt(rows->text(), &ok);
    // An emptied count is therefore refused and not taken as 0.
    if (!ok) m_rowCount = -1;
    m_colCount = ReadInt(columns->text(), &ok);
    if (!ok) m_colCount = -1;
}

// Checks the starts first and then the counts, which are measured from them. The first failure
// ends the check, with a message at the field concerned.
bool CRowColumnDlg::ValidateData() {
    const auto refuse = [this](int id, const char* text) {
        return RefuseAt(id, QString::fromUtf8(text), MB_ICONEXCLAMATION, kCaption);
    };
    // An index equal to the number of rows passes: in a report of 10 rows a typed 11 means the
    // place after the last row. When deleting, only a count of 0 gets through from there.
    if (m_startRow < 0 || m_startRow > m_rowNum) return refuse(kStartRow, "开始行不合理！");
    if (m_startCol < 0 || m_startCol > m_colNum) return refuse(kStartColumn, "开始栏不合理！");
    if (m_mode != 0) {
        // With 890 rows at most 10 more can be inserted, which keeps the report within 900;
        // columns are held to 60 in the same way.
        if (m_rowCount < 0 || m_rowCount > 900 - m_rowNum)
            return refuse(kRowCount, "企图增加的行数太多！");
        if (m_colCount < 0 || m_colCount > 60 - m_colNum)
            return refuse(kColumnCount, "企图增加的栏数太多！");
    } else {
        // The count may reach exactly to the last row: from index 7 of 10 rows at most 3 can be
        // deleted.
        if (m_rowCount < 0 || m_rowCount > m_rowNum - m_startRow)
            return refuse(kRowCount, "企图删除的行数太多！");
        if (m_colCount < 0 || m_colCount > m_colNum - m_startCol)
            return refuse(kColumnCount, "企图删除的栏数太多！");
    }
    return true;
}

// Moves one field by a spin step. Each kind of field has its own range, and a step that would
// leave it beeps and keeps the text.
void CRowColumnDlg::Step(int id, int delta) {
    auto* edit = GetDlgItemAs<QLineEdit>(id);
    int value = 0;
    int low = 0;
    int high = 0;
    if (id == kStartColumn) {
        // Columns are stepped as indexes from 0 and turned back into letters at the end, whereas
        // the start row is stepped as the shown number, from 1.
        value = ColumnLettersToIndex(edit->text().trimmed().toUpper());
        high = m_colNum - 1;
    } else {
        value = ReadInt(edit->text());
        if (id == kStartRow) {
            low = 1;
            high = m_rowNum;
        } else {
            high = id == kRowCount ? 900 - m_rowNum : 60 - m_colNum;
        }
    }
    const int next = value + delta;
    if (next < low || next > high) {
        QApplication::beep();
        return;
    }
    edit->setText(id == kStartColumn ? ColumnIndexToLetters(next) : QString::number(next));
}

// --- 826 --------------------------------------------------------------------------------------

CCellAlignDlg::CCellAlignDlg(QWidget* parent) : CQvDlg(kTemplateId, parent) {
    setWindowTitle(QStringLiteral("对齐格式"));
    auto* horizontal = new QGroupBox(QStringLiteral("水平对齐"), this);
    auto* vertical = new QGroupBox(QStringLiteral("垂直对齐"), this);
    // Two separate groups, so one horizontal and one vertical choice can be checked at the same
    // time.
    m_hGroup = new QButtonGroup(this);
    m_vGroup = new QButtonGroup(this);
    auto* hLayout = new QGridLayout(horizontal);
    const char* hTexts[] = {"居左(&A)",     "居右(&B)",     "居中(&C)",     "分散(&D)",
                            "跨栏居左(&E)", "跨栏居右(&F)", "跨栏居中(&G)", "跨栏分散(&H)"};
    // The button's number in the group is the alignment code itself. The grid puts 0 to 3 in the
    // left column and the across-columns versions beside them: code 6 lands in row 2, column 1.
    for (int h = 0; h < 8; ++h) {
        auto* button =
            ui::WithId(new QRadioButton(QString::fromUtf8(hTexts[h]), horizontal), kHorizontal + h);
        m_hGroup->addButton(button, h);
        hLayout->addWidget(button, h % 4, h / 4);
    }
    auto* vLayout = new QVBoxLayout(vertical);
    // The values are written out because the vertical codes skip 3.
    const struct {
        int value;
        const char* text;
    } vItems[] = {{0, "居中(&I)"}, {1, "靠下(&J)"}, {2, "靠上(&K)"}, {4, "跨行(&L)"}};
    for (const auto& item : vItems) {
        auto* button = ui::WithId(new QRadioButton(QString::fromUtf8(item.text), vertical),
                                  kVertical + item.value);
        m_vGroup->addButton(button, item.value);
        vLayout->addWidget(button);
    }
    auto* groups = new QHBoxLayout;
    groups->addWidget(horizontal);
    groups->addWidget(vertical);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(groups);
    layout->addLayout(ui::MakeButtonRow(
        this, {{IDOK, QStringLiteral("确认")}, {IDCANCEL, QStringLiteral("取消")}}));
}

bool CCellAlignDlg::OnInitDialog() {
    CQvDlg::OnInitDialog();
    // With several selected rectangles the spanning choices are switched off: horizontal 4 to 7
    // and vertical 4.
    if (m_severalRects) {
        for (int h = 4; h < 8; ++h) m_hGroup->button(h)->setEnabled(false);
        m_vGroup->button(4)->setEnabled(false);
    }
    return true;
}

void CCellAlignDlg::DoDataExchange(bool save) {
    if (!save) {
        // When the cells differ nothing is checked. A code without a button gives a null pointer
        // from the group and is passed over too.
        if (QAbstractButton* b = m_setHorizontal ? m_hGroup->button(m_horizontal) : nullptr)
            b->setChecked(true);
        if (QAbstractButton* b = m_setVertical ? m_vGroup->button(m_vertical) : nullptr)
            b->setChecked(true);
        return;
    }
    // checkedId is -1 while nothing is checked; the flag then becomes 0 and the caller leaves that
    // direction alone.
    const int h = m_hGroup->checkedId();
    const int v = m_vGroup->checkedId();
    m_setHorizontal = h >= 0 ? 1 : 0;
    if (h >= 0) m_horizontal = h;
    // Code 3 has no button here and is not accepted as a choice.
    m_setVertical = v >= 0 && v != 3 ? 1 : 0;
    if (m_setVertical) m_vertical = v;
}

// --- 829 --------------------------------------------------------------------------------------

CRowColumnSizeDlg::CRowColumnSizeDlg(QWidget* parent) : CQvDlg(kTemplateId, parent) {
    setWindowTitle(QStringLiteral("行高列宽设置"));
    auto* grid = new QGridLayout;
    const auto step = [this](int id) { return [this, id](int delta) { Step(id, delta); }; };
    // Builds one field with its spin and picks the field type by id: letters for columns,
    // millimetres for sizes, digits for rows.
    const auto field = [&](int id) {
        QWidget* edit = nullptr;
        if (id == kStartColumn || id == kEndColumn)
            edit = ui::WithId(new CMaskedEdit(this), id);
        else if (id == kHeight || id == kWidth)
            edit = MillimetreField(this, id);
        else
            edit = CountField(this, id);
        // The spin's id is derived from the field's id. ShowRows and ShowColumns use the same sum
        // to find the spin, so the three places must change together.
        return WithSpin(edit, Spin(this, kSpinBase + id - 1200, step(id)));
    };
    grid->addWidget(ui::WithId(new QLabel(this), kRowCountLabel), 0, 0);
    grid->addWidget(ui::WithId(new QLabel(this), kTotalHeightLabel), 0, 1);
    grid->addWidget(ui::WithId(new QLabel(this), kColumnCountLabel), 0, 2);
    grid->addWidget(ui::WithId(new QLabel(this), kTotalWidthLabel), 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("开始行"), this), 1, 0);
    grid->addLayout(field(kStartRow), 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("开始栏"), this), 1, 2);
    grid->addLayout(field(kStartColumn), 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("终止行"), this), 2, 0);
    grid->addLayout(field(kEndRow), 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("终止栏"), this), 2, 2);
    grid->addLayout(field(kEndColumn), 2, 3);
    grid->addWidget(new QLabel(QStringLiteral("行高(毫米)"), this), 3, 0);
    grid->addLayout(field(kHeight), 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("栏宽(毫米)"), this), 3, 2);
    grid->addLayout(field(kWidth), 3, 3);
    m_keepHeights = ui::WithId(new QCheckBox(QStringLiteral("行高保持原状"), this), kKeepHeights);
    m_keepWidths = ui::WithId(new QCheckBox(QStringLiteral("栏宽保持原状"), this), kKeepWidths);
    grid->addWidget(m_keepHeights, 4, 1);
    grid->addWidget(m_keepWidths, 4, 3);
    // Ticking or clearing a keep box refills and enables its side of the dialog at once.
    connect(m_keepHeights, &QCheckBox::toggled, this, [this](bool keep) { ShowRows(keep); });
    connect(m_keepWidths, &QCheckBox::toggled, this, [this](bool keep) { ShowColumns(keep); });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(ui::MakeButtonRow(
        this, {{IDOK, QStringLiteral("确认")}, {IDCANCEL, QStringLiteral("取消")}}));
}

bool CRowColumnSizeDlg::OnInitDialog() {
    const QString letters =
        QStringLiteral("STRING ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // Both column fields accept letters only.
    GetDlgItemAs<CMaskedEdit>(kStartColumn)->SetFilter(letters, 4);
    GetDlgItemAs<CMaskedEdit>(kEndColumn)->SetFilter(letters, 4);
    CQvDlg::OnInitDialog();
    return true;
}

// Switches the row side between editing and keeping. The fields are refilled from the members, so
// text typed before the box was ticked is not brought back when it is cleared.
void CRowColumnSizeDlg::ShowRows(bool keep) {
    for (int id : {kStartRow, kEndRow, kHeight}) GetDlgItem(id)->setEnabled(!keep);
    GetDlgItem(kSpinBase + kStartRow - 1200)->setEnabled(!keep);
    GetDlgItem(kSpinBase + kEndRow - 1200)->setEnabled(!keep);
    GetDlgItem(kSpinBase + kHeight - 1200)->setEnabled(!keep);
    // The two sides depend on each other: with both kept, both size fields are empty; with one
    // kept, that side shows a default size.
    const bool columnsKept = m_keepWidths->isChecked();
    GetDlgItemAs<QLineEdit>(kStartRow)->setText(keep ? QString() : QString::number(m_startRow + 1));
    GetDlgItemAs<QLineEdit>(kEndRow)->setText(keep ? QString() : QString::number(m_endRow + 1));
    // With only the rows kept the height shows the usual 8.0 mm.
    GetDlgItemAs<QLineEdit>(kHeight)->setText(
        !keep ? Millimetres(m_height) : (columnsKept ? QString() : QStringLiteral("8.0")));
    // The width was showing its default while only the columns were kept, and has to go now that
    // both are.
    if (columnsKept && keep) GetDlgItemAs<QLineEdit>(kWidth)->clear();
}

// The column side of ShowRows, with 20.0 mm as the width shown when only the columns are kept.
void CRowColumnSizeDlg::ShowColumns(bool keep) {
    for (int id : {kStartColumn, kEndColumn, kWidth}) {
        GetDlgItem(id)->setEnabled(!keep);
        GetDlgItem(kSpinBase + id - 1200)->setEnabled(!keep);
    }
    const bool rowsKept = m_keepHeights->isChecked();
    GetDlgItemAs<QLineEdit>(kStartColumn)
        ->setText(keep ? QString() : ColumnIndexToLetters(m_startCol));
    GetDlgItemAs<QLineEdit>(kEndColumn)->setText(keep ? QString() : ColumnIndexToLetters(m_endCol));
    GetDlgItemAs<QLineEdit>(kWidth)->setText(
        !keep ? Millimetres(m_width) : (rowsKept ? QString() : QStringLiteral("20.0")));
    if (rowsKept && keep) GetDlgItemAs<QLineEdit>(kHeight)->clear();
}

// Filling in sets the labels and keep boxes and leaves the fields to ShowRows and ShowColumns.
// Reading touches only the directions to be set, so the members of a kept direction are those the
// caller put in or the last ones read.
void CRowColumnSizeDlg::DoDataExchange(bool save) {
    if (!save) {
        // Adds up the first count sizes, or fewer if the list is shorter. The 0LL start makes the
        // sum 64 bits wide.
        const auto sum = [](const QList<int32_t>& sizes, int count) {
            return std::accumulate(sizes.begin(),
                                   sizes.begin() + std::min<qsizetype>(count, sizes.size()), 0LL);
        };
        GetDlgItemAs<QLabel>(kRowCountLabel)->setText(QStringLiteral("%1 行").arg(m_rowNum));
        GetDlgItemAs<QLabel>(kColumnCountLabel)->setText(QStringLiteral("%1 栏").arg(m_colNum));
        // Tenths of a millimetre times 0.01 are centimetres: 2970 shows as 29.7.
        GetDlgItemAs<QLabel>(kTotalHeightLabel)
            ->setText(QString::asprintf("%.1f厘米", sum(m_rowHeights, m_rowNum) * 0.01));
        GetDlgItemAs<QLabel>(kTotalWidthLabel)
            ->setText(QString::asprintf("%.1f厘米", sum(m_colWidths, m_colNum) * 0.01));
        // Without the blockers the first setChecked would run ShowRows before the other box has
        // its state, which ShowRows reads. The explicit calls below come after both boxes are set.
        const QSignalBlocker rows(m_keepHeights);
        const QSignalBlocker columns(m_keepWidths);
        // Rows of different heights start out as kept, so that OK without further changes doesn't
        // make them equal.
        m_keepHeights->setChecked(!m_sameHeight);
        m_keepWidths->setChecked(!m_sameWidth);
        ShowRows(!m_sameHeight);
        ShowColumns(!m_sameWidth);
        return;
    }
    m_setHeights = m_keepHeights->isChecked() ? 0 : 1;
    m_setWidths = m_keepWidths->isChecked() ? 0 : 1;
    if (m_setHeights) {
        bool ok = false;
        m_startRow = ReadInt(GetDlgItemAs<QLineEdit>(kStartRow)->text(), &ok) - 1;
        // Marks unreadable input with an index the range check refuses.
        if (!ok) m_startRow = -1;
        m_endRow = ReadInt(GetDlgItemAs<QLineEdit>(kEndRow)->text(), &ok) - 1;
        if (!ok) m_endRow = -1;
        // ReadTenths leaves the old height in place when it fails, so -1 has to be put there to
        // have the input refused.
        if (!ReadTenths(GetDlgItemAs<QLineEdit>(kHeight)->text(), m_height)) m_height = -1;
    }
    if (m_setWidths) {
        const QString first = GetDlgItemAs<QLineEdit>(kStartColumn)->text().trimmed().toUpper();
        const QString last = GetDlgItemAs<QLineEdit>(kEndColumn)->text().trimmed().toUpper();
        m_startCol = first.isEmpty() ? -1 : ColumnLettersToIndex(first);
        m_endCol = last.isEmpty() ? -1 : ColumnLettersToIndex(last);
        if (!ReadTenths(GetDlgItemAs<QLineEdit>(kWidth)->text(), m_width)) m_width = -1;
    }
}

// Checks only the directions that will be set; a kept one can't block OK.
bool CRowColumnSizeDlg::ValidateData() {
    const auto refuse = [this](int id, const char* text) {
        return RefuseAt(id, QString::fromUtf8(text), platform::app::MB_OK);
    };
    // In tenths, so a size may be anything from 0 to 200 mm.
    const auto inRange = [](int size) { return size >= 0 && size <= 2000; };
    // The chain requires start and end in order and both inside the report; the first and last row
    // may be the same.
    if (m_setHeights && !(0 <= m_startRow && m_startRow <= m_endRow && m_endRow <= m_rowNum - 1))
        return refuse(kStartRow, "开始行或终止行不合理！");
    if (m_setWidths && !(0 <= m_startCol && m_startCol <= m_endCol && m_endCol <= m_colNum - 1))
        return refuse(kStartColumn, "开始栏或终止栏不合理！");
    // When both sizes are set, one message covers them and the height field is named, even if the
    // width is the one out of range.
    if (m_setHeights && m_setWidths && (!inRange(m_height) || !inRange(m_width)))
        return refuse(kHeight, "行高或栏宽不合理！");
    if (m_setWidths && !m_setHeights && !inRange(m_width)) return refuse(kWidth, "栏宽不合理！");
    if (m_setHeights && !m_setWidths && !inRange(m_height)) return refuse(kHeight, "行高不合理！");
    return true;
}

// Steps sizes in tenths, columns as indexes from 0 and rows as shown numbers from 1, with the
// limits ValidateData also sets. Beyond a limit it beeps and leaves the text.
void CRowColumnSizeDlg::Step(int id, int delta) {
    auto* edit = GetDlgItemAs<QLineEdit>(id);
    const auto beep = [] { QApplication::beep(); };
    if (id == kHeight || id == kWidth) {
        int tenths = 0;
        if (!ReadTenths(edit->text(), tenths)) tenths = 0;
        // One step is 0.1 mm: "8.3" is read as 83 and written back as "8.4".
        const int next = tenths + delta;
        if (next < 0 || next > 2000) return beep();
        edit->setText(Millimetres(next));
    } else if (id == kStartColumn || id == kEndColumn) {
        const int next = ColumnLettersToIndex(edit->text().trimmed().toUpper()) + delta;
        if (next < 0 || next > m_colNum - 1) return beep();
        edit->setText(ColumnIndexToLetters(next));
    } else {
        const int next = ReadInt(edit->text()) + delta;
        if (next < 1 || next > m_rowNum) return beep();
        edit->setText(QString::number(next));
    }
}

// --- 833 --------------------------------------------------------------------------------------

CCellNumberFormatDlg::CCellNumberFormatDlg(int minimum, int maximum, int same, QWidget* parent)
    : CQvDlg(kTemplateId, parent),
      m_minimum(minimum < 0 ? 0 : std::clamp(minimum, 0, 6)),
      m_maximum(minimum < 0 ? 0 : std::clamp(maximum, m_minimum, 6)),
      m_text(minimum < 0),
      m_keep(!same) {
    // The initialisers have already read a negative minimum as the text type and brought the
    // decimals into 0 to 6, with the maximum never below the minimum: 2 and 1 become 2 and 2.
    // Cells with differing formats start with keep on.
    setWindowTitle(kCaption);
    auto* title = new QLabel(QStringLiteral("单 元 数 据 格 式"), this);
    auto* number = ui::WithId(new QRadioButton(QStringLiteral("&N.数值型"), this), kNumber);
    auto* text = ui::WithId(new QRadioButton(QStringLiteral("&C.文字型"), this), kText);
    auto* keep = ui::WithId(new QCheckBox(QStringLiteral("保持原状"), this), kKeep);
    auto* group = new QGroupBox(QStringLiteral("小数范围"), this);
    auto* grid = new QGridLayout(group);
    // The two fields only display a number with its unit and can't be typed into; the spins change
    // the members and Refresh writes the text.
    const auto readOnly = [this](int id) {
        auto* edit = Field(this, id);
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::NoFocus);
        return edit;
    };
    grid->addWidget(new QLabel(QStringLiteral("至少保留"), group), 0, 0);
    grid->addLayout(
        WithSpin(readOnly(kMinimum), Spin(this, kMinimumSpin, [this](int d) { Step(false, d); })),
        0, 1);
    grid->addWidget(new QLabel(QStringLiteral("最多保留"), group), 1, 0);
    grid->addLayout(
        WithSpin(readOnly(kMaximum), Spin(this, kMaximumSpin, [this](int d) { Step(true, d); })), 1,
        1);
    auto* preview = ui::WithId(new QLabel(this), kPreview);
    preview->setFrameShape(QFrame::Box);
    preview->setMinimumSize(200, 90);
    preview->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Listening to one radio button is enough: the two exclude each other, so number going off
    // means text has been chosen.
    connect(number, &QRadioButton::toggled, this, [this](bool on) {
        m_text = !on;
        Refresh();
    });
    connect(keep, &QCheckBox::toggled, this, [this](bool on) {
        m_keep = on;
        Refresh();
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    auto* kinds = new QHBoxLayout;
    kinds->addWidget(number);
    kinds->addWidget(text);
    kinds->addWidget(keep);
    layout->addLayout(kinds);
    layout->addWidget(group);
    layout->addWidget(preview);
    layout->addLayout(ui::MakeButtonRow(
        this, {{IDOK, QStringLiteral("确认")}, {IDCANCEL, QStringLiteral("取消")}}));
}

bool CCellNumberFormatDlg::OnInitDialog() {
    CQvDlg::OnInitDialog();
    // DoDataExchange sets the buttons with their signals blocked, so the fields and the preview
    // need this call to show the starting state.
    Refresh();
    return true;
}

void CCellNumberFormatDlg::DoDataExchange(bool save) {
    if (!save) {
        // setChecked would otherwise set off the toggled handlers, which write m_text and m_keep
        // and refresh the dialog while it is still being filled.
        const QSignalBlocker n(GetDlgItem(kNumber));
        const QSignalBlocker t(GetDlgItem(kText));
        const QSignalBlocker k(GetDlgItem(kKeep));
        GetDlgItemAs<QRadioButton>(m_text ? kText : kNumber)->setChecked(true);
        GetDlgItemAs<QCheckBox>(kKeep)->setChecked(m_keep);
        return;
    }
    // Text is reported as -1 and 0, the form the constructor recognises. With keep on, the
    // decimals are stored instead, and the caller has to ask IsKeep to know they aren't to be
    // applied.
    if (!m_keep && m_text) {
        m_resultMinimum = -1;
        m_resultMaximum = 0;
    } else {
        m_resultMinimum = m_minimum;
        m_resultMaximum = m_maximum;
    }
}

// Hands out what was stored when the dialog was read, not the members the spins work on.
void CCellNumberFormatDlg::GetFormat(int& minimum, int& maximum) const {
    minimum = m_resultMinimum;
    maximum = m_resultMaximum;
}

// Moves one limit by a step while keeping 0 <= minimum <= maximum <= 6. With both at 2 the minimum
// can't rise until the maximum has.
void CCellNumberFormatDlg::Step(bool maximumField, int delta) {
    int& value = maximumField ? m_maximum : m_minimum;
    const int low = maximumField ? m_minimum : 0;
    const int high = maximumField ? 6 : m_maximum;
    if (value + delta < low || value + delta > high) {
        QApplication::beep();
        return;
    }
    value += delta;
    Refresh();
}

// Builds examples around the points where the format changes its effect: a number cut to exactly
// the minimum or maximum of decimals, and to one more than each.
QStringList CCellNumberFormatDlg::PreviewLines(int minimum, int maximum) {
    // Seven decimals are enough for the longest cut, the greatest maximum of 6 plus one.
    const QString sample = QStringLiteral("123.1234567");
    QStringList lines;
    lines << QStringLiteral("123 --> ") + FormatNumber(123, 0, minimum, maximum);
    // Without decimals there is just one further case to show, so two lines are enough.
    if (minimum == 0 && maximum == 0) return {lines[0], QStringLiteral("123.1 --> 123")};
    QList<int> cuts;
    // Drops repeats while keeping the order: minimum 1 and maximum 2 ask for 1, 2, 2, 3 and give
    // the cuts 1, 2, 3.
    const auto add = [&cuts](int d) {
        if (!cuts.contains(d)) cuts << d;
    };
    if (minimum > 0) {
        add(minimum);
        add(minimum + 1);
    }
    add(maximum);
    add(maximum + 1);
    for (int d : cuts) {
        // The 4 counts "123." before the decimals, so d = 2 gives "123.12". Without decimals the
        // plain number is used, as the cut would end in a bare point.
        const QString cut = d == 0 ? QStringLiteral("123") : sample.left(4 + d);
        lines << cut + QStringLiteral(" -->") + FormatNumber(cut.toDouble(), 0, minimum, maximum);
    }
    return lines;
}

// Rewrites everything that depends on the type, the keep box and the two limits. Called after each
// change of these, as the controls hold no state of their own.
void CCellNumberFormatDlg::Refresh() {
    // The limits can be changed only for numbers that are not being kept.
    const bool decimals = !m_text && !m_keep;
    for (int id : {kMinimum, kMaximum, kMinimumSpin, kMaximumSpin})
        GetDlgItem(id)->setEnabled(decimals);
    GetDlgItemAs<QLineEdit>(kMinimum)->setText(QStringLiteral("%1 位小数").arg(m_minimum));
    GetDlgItemAs<QLineEdit>(kMaximum)->setText(QStringLiteral("%1 位小数").arg(m_maximum));
    GetDlgItemAs<QLabel>(kPreview)->setText(
        m_text ? QStringLiteral("Qelmar软件公司") : PreviewLines(m_minimum, m_maximum).join(u'\n'));
}

// --- 828 --------------------------------------------------------------------------------------

namespace {

// Lends the dialog an area to paint on. It holds no drawing state: each paint calls DrawPreview,
// which reads the dialog's current members. As a child of the dialog it doesn't outlive the
// pointer it keeps.
class PreviewFrame : public QWidget {
public:
    PreviewFrame(CTableLineDlg* dialog) : QWidget(dialog), m_dialog(dialog) {
        setMinimumSize(200, 120);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        m_dialog->DrawPreview(painter, rect());
    }

private:
    CTableLineDlg* m_dialog;
};

// Shows a chosen colour, or a white field with the words for "keep" while there is none.
class Swatch : public QLabel {
public:
    using QLabel::QLabel;
    // A plain field: setting it doesn't repaint, so Refresh calls update afterwards. -1 means
    // keep, and 0 is a real colour, black.
    int colour = -1;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), colour < 0 ? QColor(Qt::white) : ColorOfColorRef(colour));
        // One pixel less each way, because drawRect with a thin pen reaches one pixel past the
        // rectangle's size and the right and bottom lines would be cut off.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        if (colour < 0) painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("保持原状"));
    }
};

}  // namespace

CTableLineDlg::CTableLineDlg(const std::array<int, 4>& styles, const std::array<int, 4>& styleFlags,
                             const std::array<int, 4>& colours,
                             const std::array<int, 4>& colourFlags, int gridStyle,
                             int gridStyleFlag, int gridColour, int gridColourFlag, int background,
                             int backgroundFlag, QWidget* parent)
    : CQvDlg(kTemplateId, parent) {
    setWindowTitle(QStringLiteral("表线设置"));
    // Edges come in as left, top, right, bottom.
    const int partOfEdge[4] = {kLeft, kTop, kRight, kBottom};
    // The parts are numbered in the order of their buttons, unlike the edges, so the table
    // translates: edge 0 goes to kLeft. A flag of 0, an edge that differs within the selection,
    // becomes kKeep or colour -1.
    for (int e = 0; e < 4; ++e) {
        m_kind[partOfEdge[e]] = styleFlags[e] ? styles[e] : kKeep;
        m_colour[partOfEdge[e]] = colourFlags[e] ? colours[e] : -1;
    }
    m_kind[kGrid] = gridStyleFlag ? gridStyle : kKeep;
    m_colour[kGrid] = gridColourFlag ? gridColour : -1;
    m_background = backgroundFlag ? background : -1;

    auto* parts = new QButtonGroup(this);
    auto* partColumn = new QVBoxLayout;
    // The texts must stand in the order of the part numbers, since p picks both the text and the
    // button's id.
    const char* partTexts[] = {"外框上边", "外框下边", "外框左边", "外框右边", "网格线"};
    for (int p = 0; p < kPartCount; ++p) {
        auto* button =
            ui::WithId(new QPushButton(QString::fromUtf8(partTexts[p]), this), kPartButton + p);
        button->setCheckable(true);
        parts->addButton(button, p);
        partColumn->addWidget(button);
    }
    // idClicked is sent for the user's clicks only, so the setChecked calls in ChoosePart and
    // Refresh don't come back here.
    connect(parts, &QButtonGroup::idClicked, this, [this](int p) { ChoosePart(p); });
    m_kinds = new QButtonGroup(this);
    auto* kindColumn = new QVBoxLayout;
    const char* kindTexts[] = {"无  线", "细实线", "粗实线", "虚  线", "保持原状"};
    // The button number is the line kind written to the cells, apart from the last, kKeep, which
    // GetResult turns into a flag of 0.
    for (int k = 0; k <= kKeep; ++k) {
        auto* button =
            ui::WithId(new QPushButton(QString::fromUtf8(kindTexts[k]), this), kKindButton + k);
        button->setCheckable(true);
        m_kinds->addButton(button, k);
        kindColumn->addWidget(button);
    }
    // A kind applies to the part chosen at that moment; the other parts keep theirs.
    connect(m_kinds, &QButtonGroup::idClicked, this, [this](int k) {
        m_kind[m_part] = k;
        Refresh();
    });
    auto* colourButton =
        ui::WithId(new QPushButton(QStringLiteral("线色(&C)"), this), kColourButton);
    auto* backgroundButton =
        ui::WithId(new QPushButton(QStringLiteral("背景色(&B)"), this), kBackgroundButton);
    auto* colourSwatch = ui::WithId(new Swatch(this), kColourSwatch);
    auto* backgroundSwatch = ui::WithId(new Swatch(this), kBackgroundSwatch);
    for (QWidget* s :
         {static_cast<QWidget*>(colourSwatch), static_cast<QWidget*>(backgroundSwatch)})
        s->setMinimumSize(80, 22);
    connect(colourButton, &QPushButton::clicked, this, [this, colourButton] {
        // The answer has three forms: -2 when the popup was cancelled, which changes nothing, -1
        // for keep, and otherwise a colour.
        const int chosen = ChooseColour(m_colour[m_part], colourButton);
        if (chosen == -2) return;
        m_colour[m_part] = chosen;
        Refresh();
    });
    connect(backgroundButton, &QPushButton::clicked, this, [this, backgroundButton] {
        const int chosen = ChooseColour(m_background, backgroundButton);
        if (chosen == -2) return;
        m_background = chosen;
        Refresh();
    });
    m_preview = ui::WithId(new PreviewFrame(this), kPreview);
    auto* colourGrid = new QGridLayout;
    colourGrid->addWidget(colourButton, 0, 0);
    colourGrid->addWidget(colourSwatch, 0, 1);
    colourGrid->addWidget(backgroundButton, 1, 0);
    colourGrid->addWidget(backgroundSwatch, 1, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(m_preview);
    right->addLayout(colourGrid);
    auto* body = new QHBoxLayout;
    body->addLayout(partColumn);
    body->addLayout(kindColumn);
    body->addLayout(right);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addLayout(ui::MakeButtonRow(
        this, {{IDOK, QStringLiteral("确认")}, {IDCANCEL, QStringLiteral("取消")}}));
}

bool CTableLineDlg::OnInitDialog() {
    CQvDlg::OnInitDialog();
    // Gives the kind buttons, swatches and preview their first contents by way of Refresh,
    // starting from the upper edge.
    ChoosePart(kTop);
    return true;
}

// Opens the colour popup at the lower left corner of the button, in screen coordinates. Cancelling
// and choosing no colour need different answers, as the second resets a colour already picked to
// keep.
int CTableLineDlg::ChooseColour(int initial, QWidget* below) {
    const QPoint at = below->mapToGlobal(QPoint(0, below->height()));
    CColorPopupDlg popup(initial, at.x(), at.y(), below->height(), this);
    if (popup.DoModal() != QDialog::Accepted) return -2;
    return popup.IsChosen() ? popup.GetColor() : -1;
}

// Makes a part the target of the kind and colour buttons. It checks the part's button itself
// because OnInitDialog calls it without a click.
void CTableLineDlg::ChoosePart(int part) {
    m_part = part;
    GetDlgItemAs<QPushButton>(kPartButton + part)->setChecked(true);
    Refresh();
}

void CTableLineDlg::Refresh() {
    // The group is exclusive, so checking this kind releases the one shown for the former part. A
    // kind without a button is passed over.
    if (QAbstractButton* kind = m_kinds->button(m_kind[m_part])) kind->setChecked(true);
    // The casts hold because the constructor creates Swatch objects under these two ids.
    static_cast<Swatch*>(GetDlgItem(kColourSwatch))->colour = m_colour[m_part];
    static_cast<Swatch*>(GetDlgItem(kBackgroundSwatch))->colour = m_background;
    GetDlgItem(kColourSwatch)->update();
    GetDlgItem(kBackgroundSwatch)->update();
    m_preview->update();
}

void CTableLineDlg::DrawPreview(QPainter& painter, const QRect& rect) const {
    painter.fillRect(rect, QApplication::palette().color(QPalette::Window));
    const QRect area = rect.adjusted(20, 10, -20, -10);
    painter.fillRect(area, m_background < 0 ? QColor(Qt::white) : ColorOfColorRef(m_background));
    const QRect box = area.adjusted(4, 4, -4, -4);
    const auto line = [&](int part, QPoint from, QPoint to) {
        // A kept line counts as kind 1 here, for the drawing only; the member keeps kKeep.
        const int kind = m_kind[part] == kKeep ? 1 : m_kind[part];
        if (kind == 0) return;
        QPen pen(m_colour[part] < 0 ? QColor(Qt::black) : ColorOfColorRef(m_colour[part]));
        // Thick is drawn 3 pixels wide, thin and dashed 1; kind 3 also gets a dotted pen.
        pen.setWidth(kind == 2 ? 3 : 1);
        if (kind == 3) pen.setStyle(Qt::DotLine);
        painter.setPen(pen);
        painter.drawLine(from, to);
    };
    const QPoint centre = box.center();
    // The grid comes first so that the outer edges are painted over its ends.
    line(kGrid, QPoint(centre.x(), box.top()), QPoint(centre.x(), box.bottom()));
    line(kGrid, QPoint(box.left(), centre.y()), QPoint(box.right(), centre.y()));
    line(kLeft, box.topLeft(), box.bottomLeft());
    line(kTop, box.topLeft(), box.topRight());
    line(kRight, box.topRight(), box.bottomRight());
    line(kBottom, box.bottomLeft(), box.bottomRight());
}

// Reverses the constructor's translation, back to left, top, right, bottom. A value whose flag
// comes out as 0 is not written, so callers must have set the variables beforehand.
void CTableLineDlg::GetResult(std::array<int, 4>& styles, std::array<int, 4>& styleFlags,
                              std::array<int, 4>& colours, std::array<int, 4>& colourFlags,
                              int& gridStyle, int& gridStyleFlag, int& gridColour,
                              int& gridColourFlag, int& background, int& backgroundFlag) const {
    const int partOfEdge[4] = {kLeft, kTop, kRight, kBottom};
    for (int e = 0; e < 4; ++e) {
        const int p = partOfEdge[e];
        styleFlags[e] = m_kind[p] != kKeep ? 1 : 0;
        if (styleFlags[e]) styles[e] = m_kind[p];
        // The test is for 0 or more because black, colour 0, is a choice like any other.
        colourFlags[e] = m_colour[p] >= 0 ? 1 : 0;
        if (colourFlags[e]) colours[e] = m_colour[p];
    }
    gridStyleFlag = m_kind[kGrid] != kKeep ? 1 : 0;
    if (gridStyleFlag) gridStyle = m_kind[kGrid];
    gridColourFlag = m_colour[kGrid] >= 0 ? 1 : 0;
    if (gridColourFlag) gridColour = m_colour[kGrid];
    backgroundFlag = m_background >= 0 ? 1 : 0;
    if (backgroundFlag) background = m_background;
}
