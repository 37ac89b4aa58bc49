/*
 * Builds the column dialog, fills it from one record of the layout and turns the answers back into
 * a record. Setup must run before the dialog opens, because OnInitDialog reads the layout and
 * document it stores. FillControls unpacks the record, and DoDataExchange moves name, formula,
 * value type, alignment and total between members and controls; the other settings are read from
 * their controls in ValidateData. The Range members are shared by the spin buttons, the focus
 * handlers and the checks at OK. ValidateData works on a copy of the record and touches the layout
 * only after the last refusal.
 */
#include "forms/properties/ColumnEditDlg.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "forms/document/QvDoc.h"
#include "forms/properties/ColumnAttrList.h"
#include "forms/structure/ColumnTexts.h"
#include "forms/structure/FormStructure.h"
#include "platform/io/Gbk.h"
#include "ui/dialogs/CMaskedEdit.h"
#include "ui/dialogs/ControlId.h"
#include "ui/dialogs/DialogLayout.h"
#include "ui/dialogs/IntegerField.h"
#include "ui/dialogs/SpinButton.h"
#include "ui/input/NumberFields.h"

namespace {

// Indexed by m_nAlign, so the order must match the alignment radio buttons and the mapping back
// from text in FillControls.
const char* const kAligns[] = {"LEFT", "MID", "RIGHT"};

}  // namespace

CColumnEditDlg::CColumnEditDlg(int position, QWidget* parent)
    : CPosMemoryDlg(kDialogId, parent), m_nPosition(position) {
    setWindowTitle(QStringLiteral("栏属性修改"));
    // The spin button's handler keeps the address of the range member, so limits set later in
    // OnInitDialog, FillControls or the focus handlers apply without rebuilding the box.
    m_number = MakeNumberBox(1010, 1011, &m_numberRange);
    m_kinds = ui::WithId(new QComboBox(this), 1019);
    m_name = ui::WithId(new CMaskedEdit(this), 1014);
    m_formula = ui::WithId(new CMaskedEdit(this), 1018);
    m_numberRadio = ui::WithId(new QRadioButton(QStringLiteral("数值"), this), 1012);
    m_textRadio = ui::WithId(new QRadioButton(QStringLiteral("文字"), this), 1013);
    const char* alignTexts[] = {"居左", "居中", "居右"};
    // The loop index is also the value of m_nAlign: ids 1015, 1016 and 1017 stand for 0, 1 and 2.
    for (int i = 0; i < 3; ++i)
        m_alignRadios[i] =
            ui::WithId(new QRadioButton(QString::fromUtf8(alignTexts[i]), this), 1015 + i);
    m_scales = ui::WithId(new QComboBox(this), 1028);
    m_totals = ui::WithId(new QComboBox(this), 1030);
    m_showWidth = MakeNumberBox(1020, 1021, &m_showRange);
    m_editWidth = MakeNumberBox(1022, 1023, &m_editRange);
    m_minDecimals = MakeNumberBox(1024, 1025, &m_minRange);
    m_maxDecimals = MakeNumberBox(1026, 1027, &m_maxRange);
    // Both decimals boxes send their events through eventFilter, which adjusts the limit of one
    // box when the other loses focus.
    m_minDecimals->installEventFilter(this);
    m_maxDecimals->installEventFilter(this);

    connect(m_numberRadio, &QRadioButton::clicked, this, &CColumnEditDlg::OnNumberType);
    connect(m_textRadio, &QRadioButton::clicked, this, &CColumnEditDlg::OnTextType);

    // Radio buttons of one group exclude each other only within their group box.
    auto* typeBox = new QGroupBox(QStringLiteral("栏值类型"), this);
    auto* typeLayout = new QHBoxLayout(typeBox);
    typeLayout->addWidget(m_numberRadio);
    typeLayout->addWidget(m_textRadio);
    auto* alignBox = new QGroupBox(QStringLiteral("对齐方式"), this);
    auto* alignLayout = new QHBoxLayout(alignBox);
    for (QRadioButton* radio : m_alignRadios) alignLayout->addWidget(radio);

    const auto boxWithSpin = [this](QLineEdit* box) {
        auto* row = new QHBoxLayout;
        row->setSpacing(0);
        row->addWidget(box);
        // The spin button is looked up as the box's id plus one, for example 1021 for box 1020, so
        // each pair passed to MakeNumberBox must have adjacent ids.
        row->addWidget(ui::FindControl(this, box->objectName().toInt() + 1));
        return row;
    };
    const auto labelled = [&](const QString& before, QLineEdit* box, const QString& after) {
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(before, this));
        row->addLayout(boxWithSpin(box));
        row->addWidget(new QLabel(after, this));
        row->addStretch();
        return row;
    };

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("栏  序："), this), 0, 0);
    grid->addLayout(boxWithSpin(m_number), 0, 1);
    grid->addWidget(m_kinds, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("栏名称："), this), 1, 0);
    grid->addWidget(m_name, 1, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("栏公式："), this), 2, 0);
    grid->addWidget(m_formula, 2, 1, 1, 2);
    auto* groups = new QHBoxLayout;
    groups->addWidget(typeBox);
    groups->addWidget(alignBox);
    auto* lists = new QHBoxLayout;
    lists->addWidget(new QLabel(QStringLiteral("数值放缩因子："), this));
    lists->addWidget(m_scales);
    lists->addWidget(new QLabel(QStringLiteral("栏合计:"), this));
    lists->addWidget(m_totals);
    lists->addStretch();
    auto* widths = new QGridLayout;
    widths->addLayout(labelled(QStringLiteral("显示宽度"), m_showWidth, QStringLiteral("个字符")),
                      0, 0);
    widths->addLayout(labelled(QStringLiteral("编辑框宽度"), m_editWidth, QStringLiteral("个字符")),
                      0, 1);
    widths->addLayout(labelled(QStringLiteral("至少保留"), m_minDecimals, QStringLiteral("位小数")),
                      1, 0);
    widths->addLayout(labelled(QStringLiteral("最多保留"), m_maxDecimals, QStringLiteral("位小数")),
                      1, 1);
    auto* ok = ui::WithId(new QPushButton(QStringLiteral("&S.确认"), this), 1);
    auto* cancel = ui::WithId(new QPushButton(QStringLiteral("&X.取消"), this), 2);
    auto* buttons = ui::MakeButtonRow({ok, cancel});
    auto* box = new QVBoxLayout(this);
    box->addLayout(grid);
    box->addLayout(groups);
    box->addLayout(lists);
    box->addLayout(widths);
    box->addLayout(buttons);
    m_name->setMinimumWidth(260);
}

// Stores plain pointers and takes no ownership, so all three objects must outlive the dialog. The
// list may be null, but the document and the layout are used without a check.
void CColumnEditDlg::Setup(bool newMode, CQvDoc* document, CFormStructure* layout,
                           CColumnAttrList* list) {
    m_bNew = newMode;
    m_pDoc = document;
    m_pLayout = layout;
    m_pList = list;
}

QLineEdit* CColumnEditDlg::MakeNumberBox(int editId, int spinId, Range* range) {
    auto* box = ui::WithId(new QLineEdit(this), editId);
    box->setAlignment(Qt::AlignRight);
    ui::MarkNumberField(box, QStringLiteral("STRING DIGIT"));  // whole numbers, checked on OK
    box->setMaximumWidth(60);
    auto* spin = ui::WithId(new ui::SpinButton(this), spinId);
    // Text that cannot be read counts as the lower limit before the step is added: with range 1 to
    // 60, a step of +1 then gives 2. At 60 the same step stays at 60.
    connect(spin, &ui::SpinButton::stepped, this, [box, range](int delta) {
        int value = 0;
        if (!ReadBox(box, value)) value = range->low;
        box->setText(QString::number(std::clamp(value + delta, range->low, range->high)));
    });
    return box;
}

bool CColumnEditDlg::ReadBox(const QLineEdit* box, int& value) {
    return ui::ReadIntegerField(box->text(), value);
}

bool CColumnEditDlg::InRange(const QLineEdit* box, const Range& range, int& value) {
    return ReadBox(box, value) && value >= range.low && value <= range.high;
}

bool CColumnEditDlg::OnInitDialog() {
    if (!CPosMemoryDlg::OnInitDialog()) return false;
    m_name->SetFilter(QStringLiteral("MDBSTRING"), 50, -1);
    m_formula->SetFilter(QStringLiteral("MDBSTRING"), 180, -1);
    const int count = m_pLayout->m_columns.GetSize();
    // With five columns the number may be 1 to 5 when changing one, and 1 to 6 when adding, since
    // the new column may also go last. The outer max keeps the range valid for an empty layout.
    m_numberRange = {1, std::max(1, count + (m_bNew ? 1 : 0))};
    // A position past the last row, as when a column is added at the end, has no row text to take
    // the number from, so it is computed from the index.
    const QString shown = m_pList && m_nPosition < m_pList->GetItemCount()
                              ? m_pList->GetItemText(m_nPosition, 0)
                              : QString::number(m_nPosition + 1);
    m_number->setText(QString::number(shown.toInt()));
    // FillControls must come before the exchange: it sets the members that the exchange shows and
    // fills the totals list, without which the selection would find no item.
    FillControls();
    DoDataExchange(false);
    return true;
}

void CColumnEditDlg::FillControls() {
    // The default columns are built in a copy, so the working copy stays untouched if the user
    // cancels.
    CFormStructure defaults(*m_pLayout);
    defaults.m_columns.RemoveAll();
    m_pDoc->BuildDefaultColumns(defaults);

    const bool hasColumn = m_nPosition >= 0 && m_nPosition < m_pLayout->m_columns.GetSize();
    const FormColumnRecord column =
        hasColumn ? m_pLayout->m_columns[m_nPosition] : FormColumnRecord();
    if (!m_bNew && column.FieldId() != 0 && m_nPosition < defaults.m_columns.GetSize()) {
        // nFact packs two widths as display width * 100 + edit width: 1210 means 12 characters
        // shown and 10 in the edit box. The default column's pair becomes the upper limits here.
        const int fact = defaults.m_columns[m_nPosition].nFact;
        m_showRange = {1, fact / 100};
        m_editRange = {1, fact % 100};
    } else {
        m_showRange = {1, 60};
        m_editRange = {1, 60};
    }
    m_minRange = {0, 4};
    m_maxRange = {0, 4};

    QString title, type, align, formula;
    int kind = 0, scale = 0, total = 0;
    column.ParseDefinition(title, type, align, kind, formula, scale, total);
    m_sName = title;
    m_sFormula = formula;
    // A new column placed before an existing one opens with that column's name, formula, scale and
    // total, but type, alignment and kind are replaced by a right-aligned number of kind 1.
    if (m_bNew) {
        type = QStringLiteral("NUMBER");
        align = QStringLiteral("RIGHT");
        kind = 1;
    }
    m_kinds->clear();
    // Kind 0 is the fixed kind and has a one-item list of its own. Kinds 1 and 2 are list indexes
    // 0 and 1, hence the minus one here and the plus one in ValidateData.
    const bool fixed = !m_bNew && kind == 0;
    if (!fixed) {
        m_kinds->addItems({QStringLiteral("公式栏"), QStringLiteral("运算栏")});
        m_kinds->setCurrentIndex(std::clamp(kind - 1, 0, 1));
    } else {
        m_kinds->addItem(QStringLiteral("固定栏"));
        m_kinds->setCurrentIndex(0);
    }
    m_formula->setEnabled(!fixed);
    m_kinds->setEnabled(!fixed);
    m_numberRadio->setEnabled(!fixed);
    m_textRadio->setEnabled(!fixed);

    m_scales->clear();
    for (int exponent = -6; exponent <= 6; ++exponent) m_scales->addItem(ScaleName(exponent));
    // List index is exponent plus 6: exponent -6 is item 0, 0 is item 6 and 6 is item 12. The
    // clamp keeps a stored scale outside that span from selecting nothing.
    m_scales->setCurrentIndex(std::clamp(scale, -6, 6) + 6);
    m_totals->clear();
    m_totals->addItems(
        {QStringLiteral("不需要"), QStringLiteral("垂直求和产生"), QStringLiteral("水平运算产生")});
    m_nTotal = total;

    // Only the first six characters are compared, so a type text that goes on after NUMBER still
    // counts as numeric.
    m_bNumber = type.left(6) == QLatin1String("NUMBER");
    m_nAlign = align == QLatin1String("RIGHT") ? 2 : align == QLatin1String("MID") ? 1 : 0;
    if (m_bNew) {
        m_showWidth->setText(QStringLiteral("10"));
        m_editWidth->setText(QStringLiteral("10"));
        m_minDecimals->setText(QStringLiteral("2"));
        m_maxDecimals->setText(QStringLiteral("2"));
    } else {
        m_showWidth->setText(QString::number(column.nFact / 100));
        m_editWidth->setText(QString::number(column.nFact % 100));
        m_minDecimals->setText(QString::number(column.nLess));
        m_maxDecimals->setText(QString::number(column.nMore));
    }
}

// Either direction ends by enabling or disabling the number controls, so they follow m_bNumber
// after every exchange. When saving, m_nAlign keeps its former value if no alignment button is
// checked.
void CColumnEditDlg::DoDataExchange(bool save) {
    CPosMemoryDlg::DoDataExchange(save);
    if (save) {
        m_sName = m_name->text();
        m_sFormula = m_formula->text();
        m_bNumber = !m_textRadio->isChecked();
        for (int i = 0; i < 3; ++i)
            if (m_alignRadios[i]->isChecked()) m_nAlign = i;
        m_nTotal = m_totals->currentIndex();
    } else {
        m_name->setText(m_sName);
        m_formula->setText(m_sFormula);
        m_numberRadio->setChecked(m_bNumber);
        m_textRadio->setChecked(!m_bNumber);
        m_alignRadios[m_nAlign]->setChecked(true);
        m_totals->setCurrentIndex(m_nTotal);
    }
    EnableNumberControls();
}

void CColumnEditDlg::EnableNumberControls() {
    const bool number = m_bNumber;
    // These ids are the two decimals boxes and their spin buttons. Disabling does not clear them:
    // their values are still range-checked and stored for a text column.
    for (int id : {1024, 1025, 1026, 1027})
        if (QWidget* control = GetDlgItem(id)) control->setEnabled(number);
    m_scales->setEnabled(number);
    m_totals->setEnabled(number);
}

void CColumnEditDlg::OnNumberType() {
    // The old type has to be read before the exchange, which overwrites m_bNumber from the radio
    // buttons. The total is reset only on a real change from text; clicking the number button
    // again keeps the chosen total.
    const bool wasNumber = m_bNumber;
    DoDataExchange(true);
    if (!wasNumber) m_nTotal = 0;
    m_bNumber = true;
    DoDataExchange(false);
}

void CColumnEditDlg::OnTextType() {
    // Saving first keeps the name, formula and other entries typed so far, since the second
    // exchange writes the members back over the controls.
    DoDataExchange(true);
    m_bNumber = false;
    DoDataExchange(false);
}

// Raises the maximum when it has fallen below the new minimum: with 3 typed as minimum and 2 as
// maximum, the maximum box becomes 3. Unreadable text changes nothing.
void CColumnEditDlg::OnMinDecimalsKillFocus() {
    int least = 0;
    if (!ReadBox(m_minDecimals, least)) return;
    m_maxRange = {least, 4};
    int most = 0;
    if (ReadBox(m_maxDecimals, most) && most < least)
        m_maxDecimals->setText(QString::number(least));
}

// Unlike the minimum's handler, this moves only the other box's limit and leaves its text alone.
void CColumnEditDlg::OnMaxDecimalsKillFocus() {
    int most = 0;
    if (ReadBox(m_maxDecimals, most)) m_minRange = {0, most};
}

// The event is only observed and then handed to the base class, so the box still gets its own
// focus handling.
bool CColumnEditDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        if (watched == m_minDecimals) OnMinDecimalsKillFocus();
        if (watched == m_maxDecimals) OnMaxDecimalsKillFocus();
    }
    return CPosMemoryDlg::eventFilter(watched, event);
}

// Uses the member values, so a saving exchange must have run first. Trailing spaces are cut before
// the empty test, which makes a name of spaces count as empty.
bool CColumnEditDlg::ValidateData() {
    while (m_sName.endsWith(u' ')) m_sName.chop(1);
    if (m_sName.isEmpty()) return RefuseAt(1014, QStringLiteral("栏名不能为空，重输！"), 0);
    int number = 0, show = 0, edit = 0, least = 0, most = 0;
    if (!InRange(m_number, m_numberRange, number))
        return RefuseAt(1010, QStringLiteral("栏顺序号超界！"), 0);
    if (!InRange(m_showWidth, m_showRange, show))
        return RefuseAt(1020, QStringLiteral("显示宽度超界！"), 0);
    if (!InRange(m_editWidth, m_editRange, edit))
        return RefuseAt(1022, QStringLiteral("编辑宽度超界！"), 0);
    if (!InRange(m_minDecimals, m_minRange, least))
        return RefuseAt(1024, QStringLiteral("至少保留小数位数不合适！"), 0);
    if (!InRange(m_maxDecimals, m_maxRange, most))
        return RefuseAt(1026, QStringLiteral("最多保留小数位数不合适！"), 0);
    // Needed besides the range checks, because the limits follow the boxes only on loss of focus:
    // while both still allow 0 to 4, a minimum of 3 with a maximum of 2 passes them.
    if (least > most) return RefuseAt(1026, QStringLiteral("最多保留小数位数不合适！"), 0);
    if (m_kinds->currentIndex() < 0) return RefuseAt(1019, QStringLiteral("未选择栏类型！"), 0);
    if (m_scales->currentIndex() < 0) return RefuseAt(1028, QStringLiteral("未选择放缩因子！"), 0);

    const bool hasColumn = m_nPosition >= 0 && m_nPosition < m_pLayout->m_columns.GetSize();
    // Working on a copy means that a later refusal, such as the length check, leaves the layout as
    // it was.
    FormColumnRecord column = hasColumn ? m_pLayout->m_columns[m_nPosition] : FormColumnRecord();
    // Both widths are at most 60 when the general limits apply, so the edit width never spills
    // into the hundreds: 12 and 10 give 1210.
    column.nFact = show * 100 + edit;
    column.nLess = least;
    column.nMore = most;
    QString title, type, align, formula;
    int kind = 0, scale = 0, total = 0;
    column.ParseDefinition(title, type, align, kind, formula, scale, total);
    // For a fixed column the kind, type and formula just parsed from the stored definition go back
    // unchanged; title, alignment, scale and total are still replaced.
    if (m_bNew || kind == 1 || kind == 2) {
        kind = m_kinds->currentIndex() + 1;
        type = m_bNumber ? QStringLiteral("NUMBER") : QStringLiteral("MDBSTRING");
        formula = m_sFormula;
    }
    // An empty selection is -1 and becomes 0, no total. A text column has no total either, and
    // total 2, the horizontal calculation, is lowered to 1 for a column that is not of kind 2.
    total = std::max(m_nTotal, 0);
    if (!m_bNumber) total = 0;
    if (total == 2 && kind != 2) total = 1;
    column.BuildDefinition(m_sName, type, QString::fromLatin1(kAligns[m_nAlign]), kind, formula,
                           m_scales->currentIndex() - 6, total);
    // Measured on the built definition and not on the formula box alone. GBK stores a Chinese
    // character in two bytes, so the character count would be too small.
    if (platform::io::GbkLength(column.sFormula) > 200)
        return RefuseAt(1018, QStringLiteral("公式长度超界！"), 0);

    CFormColumnArray& columns = m_pLayout->m_columns;
    if (m_bNew) {
        column.nType = FormColumnRecord::kShown;  // shown, with no field of its own
        columns.InsertAt(m_nPosition, column);
    } else {
        columns[m_nPosition] = column;
    }
    // The number is the final place after removal. Moving B to number 4 in A B C D first leaves A
    // C D, then inserts at index 3 and gives A C D B. The record is copied beforehand because
    // RemoveAt takes it out of the array.
    if (number != m_nPosition + 1) {
        const FormColumnRecord moving = columns[m_nPosition];
        columns.RemoveAt(m_nPosition);
        columns.InsertAt(number - 1, moving);
    }
    // From here the member holds the number from 1 that GetColumnNumber returns, no longer an
    // index, so nothing after this may use it to reach the array.
    m_nPosition = number;
    return true;
}
