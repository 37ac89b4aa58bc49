/*
 * Edits the page measures, line colours and area fonts of a print style. ShowStyle loads the
 * style, which holds tenths of a millimetre, into controls that show millimetres. Fonts and line
 * colours go into m_style as soon as their dialog is accepted, and defaults as soon as their
 * button is pressed, but page measures and orientation wait until ValidateData has passed its
 * checks. A measure is held as the edit's content, in m_texts and in m_values: SetValue writes all
 * three, the spin steps work on m_values, and ValidateData reads m_texts.
 */
#include "ui/print/CFormPageSetupDlg.h"

#include <QApplication>
#include <QColorDialog>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>
#include <utility>

#include "platform/app/FontDialog.h"
#include "platform/app/Message.h"
#include "ui/dialogs/DialogLayout.h"
#include "ui/dialogs/SpinButton.h"
#include "ui/frames/CommandIds.h"
#include "ui/input/NumberFields.h"
#include "ui/print/CPageAreaListCtrl.h"
#include "ui/print/CPrintStyle.h"
#include "ui/print/ColorRef.h"
#include "ui/print/ColorSwatch.h"

using platform::app::IDCANCEL;
using platform::app::IDOK;

namespace {

// Both id tables run in the order of the value indexes, as do the labels in the constructor and
// the tenths in ShowStyle. One index picks the edit, its spin button, its text and its number, so
// a new value has to go into the same place in each.
constexpr int kEditIds[] = {CFormPageSetupDlg::kWidthEdit,       CFormPageSetupDlg::kLengthEdit,
                            CFormPageSetupDlg::kLineSpacingEdit, CFormPageSetupDlg::kTopEdit,
                            CFormPageSetupDlg::kBottomEdit,      CFormPageSetupDlg::kLeftEdit,
                            CFormPageSetupDlg::kRightEdit};
constexpr int kSpinIds[] = {1026, 1027, 1040, 1028, 1000, 1030, 1031};

// The page areas in list order with their font and text colour.
struct AreaRow {
    const char16_t* name;
    int font;
    int CPrintStyle::*color;
};
// FillAreaList adds the rows in this order and EditArea uses the selected row number as an index
// into this table, so list and table must stay in step.
constexpr AreaRow kAreas[] = {
    {u"标题", CPrintStyle::kTitleFont, &CPrintStyle::TopicColor},
    {u"页头", CPrintStyle::kHeadFont, &CPrintStyle::HeadColor},
    {u"正文", CPrintStyle::kBodyFont, &CPrintStyle::TextColor},
    {u"页脚", CPrintStyle::kFootFont, &CPrintStyle::TailColor},
};

const QString kMessageCaption = QStringLiteral("Qelmar软件-页面设置");

// Font heights are logical units of the screen the font dialog measures in points.
constexpr double kScreenDpi = 96.0;

// One decimal after a point, the form that ReadMillimetres takes back.
QString Millimetres(double value) {
    return QString::asprintf("%.1f", value);
}

// Tenths of a millimetre from millimetres, truncated toward zero. The tiny nudge keeps a typed
// "2.3" (22.999… once multiplied in binary) from losing a tenth.
int Tenths(double millimetres) {
    // Further digits are dropped, not rounded: 12.39 gives 123. copysign points the nudge away
    // from zero for either sign.
    return int(std::trunc(millimetres * 10.0 + std::copysign(1e-9, millimetres)));
}

QString StyleText(const LogFont& font) {
    // Only a weight of exactly 400 counts as regular; any other is shown as bold.
    const bool regular = font.lfWeight == 400;
    if (font.lfItalic) return regular ? QStringLiteral("斜体") : QStringLiteral("粗斜");
    return regular ? QStringLiteral("常规") : QStringLiteral("粗体");
}

QString Tick(int flag) {
    return flag ? QStringLiteral("√") : QStringLiteral("×");
}

}  // namespace

CFormPageSetupDlg::CFormPageSetupDlg(CPrintStyle& style, int templateNo, QWidget* parent)
    : CQvDlg(kTemplateId, parent), m_style(style), m_templateNo(templateNo) {
    m_bEnterMovesFocus = false;
    setWindowTitle(QStringLiteral("Qelmar软件－页面设置"));

    const char16_t* labels[] = {u"宽度：", u"长度：", u"行距：", u"上(&I)",
                                u"下(&M)", u"左(&J)", u"右(&K)"};
    QGridLayout* rows[2] = {new QGridLayout, new QGridLayout};
    for (int i = 0; i < kValueCount; ++i) {
        m_edits[i] = ui::WithId(new QLineEdit(this), kEditIds[i]);
        // Millimetres with a decimal, read on OK: the dialog keeps tenths.
        ui::MarkNumberField(m_edits[i], QStringLiteral("NUMBER 0"), 4, 1);
        auto* spin = ui::WithId(new ui::SpinButton(this), kSpinIds[i]);
        // The index is captured by value because the loop variable is gone by the time the spin
        // button fires.
        connect(spin, &ui::SpinButton::stepped, this, [this, i](int delta) { Step(i, delta); });
        // Values before kTop belong to the paper group, the rest to the margins, where subtracting
        // kTop starts the rows at 0 again.
        QGridLayout* grid = i < kTop ? rows[0] : rows[1];
        const int row = i < kTop ? i : i - kTop;
        grid->addWidget(new QLabel(QString::fromUtf16(labels[i]), this), row, 0);
        grid->addWidget(m_edits[i], row, 1);
        grid->addWidget(spin, row, 2);
        grid->addWidget(new QLabel(QStringLiteral("毫米"), this), row, 3);
    }
    // Only these two edits are watched: eventFilter refreshes the stored margins when one of them
    // gets the focus.
    m_edits[kWidth]->installEventFilter(this);
    m_edits[kLength]->installEventFilter(this);

    m_portrait = ui::WithId(new QRadioButton(QStringLiteral("纵向(正常)"), this), kPortrait);
    m_landscape = ui::WithId(new QRadioButton(QStringLiteral("横向"), this), kLandscape);
    auto* paper = new QGroupBox(QStringLiteral("纸张"), this);
    auto* paperLayout = new QVBoxLayout(paper);
    paperLayout->addLayout(rows[0]);
    paperLayout->addWidget(m_portrait);
    paperLayout->addWidget(m_landscape);
    auto* margins = new QGroupBox(QStringLiteral("页边距"), this);
    margins->setLayout(rows[1]);

    auto* tableLine =
        ui::WithId(new QPushButton(QStringLiteral("表线..."), this), kTableLineButton);
    auto* frameLine =
        ui::WithId(new QPushButton(QStringLiteral("框线..."), this), kFrameLineButton);
    m_tableLineSwatch = ui::WithId(new ui::ColorSwatch(this), kTableLineSwatch);
    m_frameLineSwatch = ui::WithId(new ui::ColorSwatch(this), kFrameLineSwatch);
    auto* lines = new QGridLayout;
    lines->addWidget(tableLine, 0, 0);
    lines->addWidget(m_tableLineSwatch, 0, 1);
    lines->addWidget(frameLine, 1, 0);
    lines->addWidget(m_frameLineSwatch, 1, 1);

    m_areas = ui::WithId(new CPageAreaListCtrl([this] { EditArea(); }, this), kAreaList);

    auto* defaults =
        ui::WithId(new QPushButton(QStringLiteral("取默认值(&G)"), this), kDefaultsButton);
    auto* copy = ui::WithId(new QPushButton(QStringLiteral("拷贝(&C)"), this), kCopyButton);
    copy->setEnabled(false);
    copy->hide();
    auto* ok = ui::WithId(new QPushButton(QStringLiteral("确定"), this), IDOK);
    auto* cancel = ui::WithId(new QPushButton(QStringLiteral("取消"), this), IDCANCEL);
    auto* buttons = ui::MakeButtonRow({ok, cancel});
    buttons->insertWidget(0, defaults);
    buttons->insertWidget(1, copy);

    auto* top = new QHBoxLayout;
    top->addWidget(paper);
    top->addWidget(margins);
    top->addLayout(lines);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_areas, 1);
    layout->addLayout(buttons);
    resize(560, 420);

    // The style's field is passed by reference, so that one method serves both line colours and
    // writes the choice straight into it.
    connect(tableLine, &QPushButton::clicked, this, [this] { ChooseLineColor(m_style.FormLine); });
    connect(frameLine, &QPushButton::clicked, this, [this] { ChooseLineColor(m_style.OutBox); });
    connect(defaults, &QPushButton::clicked, this, [this] { OnDefaults(); });
}

CFormPageSetupDlg::~CFormPageSetupDlg() = default;

// Reads digits and points only. Empty text gives 0 and any other character, a minus sign included,
// gives -1, both with isNumber false. The callers that must refuse such input have to look at
// isNumber, since 0 is also a valid number.
double CFormPageSetupDlg::ReadMillimetres(const QString& text, bool& isNumber) {
    isNumber = false;
    if (text.isEmpty()) return 0;
    for (QChar ch : text)
        if (!ch.isDigit() && ch != u'.') return -1;
    isNumber = true;
    // The number at the start: digits, one point, digits ("1.2.3" reads 1.2).
    const qsizetype secondPoint = text.indexOf(u'.', text.indexOf(u'.') + 1);
    bool ok = false;
    const double value =
        text.left(secondPoint < 0 ? text.size() : secondPoint).toDouble(&ok);  // ASCII only
    // Text that passes the character test but does not convert, such as a lone ".", counts as the
    // number 0.
    return ok ? value : 0;
}

bool CFormPageSetupDlg::OnInitDialog() {
    CQvDlg::OnInitDialog();
    m_areas->InitList();
    m_areas->InsertColumns({QStringLiteral("区域"), QStringLiteral("字体"), QStringLiteral("字样"),
                            QStringLiteral("字号"), QStringLiteral("删除线"),
                            QStringLiteral("下划线"), QStringLiteral("颜色")},
                           {60, 100, 50, 50, 60, 60, 50});
    m_areas->AddExtendedStyle(ui::ListControl::kGridLines | ui::ListControl::kFullRowSelect);
    // Comes last because it also fills the area list, whose columns are set up just above.
    ShowStyle();
    return true;
}

void CFormPageSetupDlg::ShowStyle() {
    // The paper as listed: a landscape style holds the page as oriented.
    const bool landscape = m_style.PageCopies == 0;
    // Undoes the swap that ValidateData makes for landscape. Paper entered as 210 by 297 is stored
    // as PageWidth 2970 and PageLength 2100, and shows here as width 210.0 and length 297.0 again.
    const int tenths[kValueCount] = {landscape ? m_style.PageLength : m_style.PageWidth,
                                     landscape ? m_style.PageWidth : m_style.PageLength,
                                     m_style.PageRow,
                                     m_style.PageTop,
                                     m_style.PageBottom,
                                     m_style.PageLeft,
                                     m_style.PageRight};
    for (int i = 0; i < kValueCount; ++i) SetValue(i, tenths[i] * 0.1);
    m_portrait->setChecked(!landscape);
    m_landscape->setChecked(landscape);
    PaintSwatches();
    FillAreaList();
}

void CFormPageSetupDlg::DoDataExchange(bool save) {
    // ValidateData judges m_texts and not the edits, so a saving exchange has to come before it,
    // or it would check old texts.
    for (int i = 0; i < kValueCount; ++i) ExchangeText(save, kEditIds[i], m_texts[i]);
}

void CFormPageSetupDlg::PaintSwatches() {
    m_tableLineSwatch->SetColor(ColorOfColorRef(m_style.FormLine));
    m_frameLineSwatch->SetColor(ColorOfColorRef(m_style.OutBox));
}

void CFormPageSetupDlg::FillAreaList() {
    m_areas->DeleteAllItems();
    // The list is rebuilt as a whole, which also loses selection and focus; EditArea sets them
    // again afterwards.
    for (const AreaRow& area : kAreas) {
        const LogFont& font = m_style.Fonts[area.font];
        m_areas->AppendRow(
            {QString::fromUtf16(area.name), font.lfFaceName, StyleText(font),
             QString::number(std::abs(font.lfHeight)), Tick(font.lfStrikeOut),
             Tick(font.lfUnderline),
             platform::app::TextColorName(ColorOfColorRef(m_style.*area.color).rgb())},
            0);
    }
}

void CFormPageSetupDlg::EnableButtons(std::initializer_list<int> ids, bool enable) {
    for (int id : ids)
        if (QWidget* button = GetDlgItem(id)) button->setEnabled(enable);
}

void CFormPageSetupDlg::EditArea() {
    QList<int> selected;
    // Without exactly one selected row there is no single area to edit.
    if (m_areas->GetSelectedIndices(selected) != 1) return;
    const int row = selected[0];
    // These are references into m_style, so the assignments after the dialog change the style
    // directly.
    LogFont& font = m_style.Fonts[kAreas[row].font];
    int& color = m_style.*kAreas[row].color;

    platform::app::FontDialog::Choice choice;
    choice.face = font.lfFaceName;
    // The sign of the height is dropped and pixels at 96 per inch become points: a height of -16
    // gives 16 * 72 / 96 = 12 points. On the way back 12 points give -16.
    choice.pointSize = std::abs(font.lfHeight) * 72.0 / kScreenDpi;
    choice.weight = font.lfWeight;
    choice.italic = font.lfItalic;
    choice.underline = font.lfUnderline;
    choice.strikeOut = font.lfStrikeOut;
    choice.color = ColorOfColorRef(color).rgb();
    platform::app::FontDialog dialog(choice, this);
    const std::initializer_list<int> buttons = {IDOK, IDCANCEL, kDefaultsButton, kFrameLineButton,
                                                kTableLineButton};
    EnableButtons(buttons, false);
    const bool chosen = dialog.exec() == QDialog::Accepted;
    // The buttons are enabled again before the result is tested, so that a cancelled font dialog
    // does not leave them disabled.
    EnableButtons(buttons, true);
    if (!chosen) return;

    const platform::app::FontDialog::Choice result = dialog.GetChoice();
    font.lfFaceName = result.face;
    // An untouched size keeps the height exactly.
    if (result.pointSize != choice.pointSize)
        font.lfHeight = -int(std::lround(result.pointSize * kScreenDpi / 72.0));
    font.lfWeight = result.weight;
    font.lfItalic = result.italic ? 1 : 0;
    font.lfUnderline = result.underline ? 1 : 0;
    font.lfStrikeOut = result.strikeOut ? 1 : 0;
    color = ColorRefOf(QColor(result.color));
    // The rebuild shows the new font but clears the selection, so the same row is selected and
    // focused again for the next edit.
    FillAreaList();
    m_areas->SetItemSelected(row, true);
    m_areas->SetItemFocused(row, true);
}

// Changes colorRef only when the colour dialog is accepted; the reference leads into m_style, from
// which PaintSwatches then reads the new colour.
void CFormPageSetupDlg::ChooseLineColor(int& colorRef) {
    QColorDialog dialog(ColorOfColorRef(colorRef), this);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    const std::initializer_list<int> buttons = {kFrameLineButton, kTableLineButton};
    EnableButtons(buttons, false);
    const bool chosen = dialog.exec() == QDialog::Accepted;
    EnableButtons(buttons, true);
    if (!chosen) return;
    colorRef = ColorRefOf(dialog.selectedColor());
    PaintSwatches();
}

void CFormPageSetupDlg::OnDefaults() {
    // The field mode is taken from the style as it stands and handed back in, so the defaults are
    // loaded for the mode in use. ShowStyle then overwrites whatever had been typed into the
    // edits.
    m_style.LoadDefaults(m_templateNo, m_style.FieldMode);
    ShowStyle();
}

// Refreshes the stored number from what the edit holds now. Whether it was a number is not
// recorded: empty text becomes 0 and unreadable text -1.
void CFormPageSetupDlg::ReadValue(int value) {
    bool isNumber = false;
    m_values[value] = ReadMillimetres(m_edits[value]->text(), isNumber);
}

void CFormPageSetupDlg::SetValue(int value, double millimetres) {
    m_values[value] = millimetres;
    m_texts[value] = Millimetres(millimetres);
    m_edits[value]->setText(m_texts[value]);
}

// Judges the values as they stand before the step, so a step may end just past a limit and only
// the next one is refused. With width 50 and margins of 25 each, widthLeft is 0 and a step down to
// 49.9 is still allowed; ValidateData applies its own, stricter limits on OK.
bool CFormPageSetupDlg::StepAllowed(int value, int delta) const {
    const double* v = m_values;
    const double widthLeft = v[kWidth] - v[kLeft] - v[kRight];
    const double lengthLeft = v[kLength] - v[kTop] - v[kBottom] - v[kLineSpacing];
    const bool up = delta > 0;
    switch (value) {
        case kWidth:
            return up ? v[kWidth] <= 9999 : widthLeft >= 0;
        case kLength:
            return up ? v[kLength] <= 9999 : lengthLeft >= 0;
        case kLineSpacing:
            // A larger line spacing uses up page length just as the top and bottom margins do; a
            // smaller one is allowed until the spacing is practically zero.
            return up ? lengthLeft >= 0 : std::abs(v[kLineSpacing]) >= 0.00001;
        case kTop:
        case kBottom:
            return up ? lengthLeft >= 0 : v[value] != 0;
        default:  // left and right
            return up ? widthLeft >= 0 : v[value] != 0;
    }
}

void CFormPageSetupDlg::Step(int value, int delta) {
    // The edit may have been typed into since the last step. Reading its one-decimal text also
    // stops binary errors from piling up: 0.3 less 0.1 is stored slightly below 0.2 but read back
    // as 0.2, so stepping down reaches exactly 0, which StepAllowed compares with.
    ReadValue(value);
    if (!StepAllowed(value, delta)) {
        QApplication::beep();
        return;
    }
    SetValue(value, m_values[value] + 0.1 * delta);
}

bool CFormPageSetupDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        // The steps of width and length weigh the margins as they stand in their edits.
        if (watched == m_edits[kLength]) {
            ReadValue(kTop);
            ReadValue(kBottom);
        } else if (watched == m_edits[kWidth]) {
            ReadValue(kLeft);
            ReadValue(kRight);
        }
    }
    // The event is only observed and still goes on to the base class, so the edit receives its
    // focus as usual.
    return CQvDlg::eventFilter(watched, event);
}

void CFormPageSetupDlg::OnOK() {
    // Enter on the page areas edits the area under the selection.
    QWidget* focused = focusWidget();
    // The focus may sit on the list itself or on a child widget inside it, so both are tested.
    const bool onAreas = focused && (focused == m_areas || m_areas->isAncestorOf(focused));
    if (onAreas && m_areas->IsCommandEnabled(ui::ID_LIST_OPEN)) {
        EditArea();
        return;
    }
    CQvDlg::OnOK();
}

// Checks all seven measures and writes them to the style only when every check passes, so refused
// input leaves the stored measures and orientation as they were.
bool CFormPageSetupDlg::ValidateData() {
    bool number[kValueCount];
    double v[kValueCount];
    for (int i = 0; i < kValueCount; ++i) v[i] = ReadMillimetres(m_texts[i], number[i]);

    const struct {
        bool passes;
        int focus;
        const char* text;
    } checks[] = {
        {number[kWidth] && v[kWidth] >= 10 && v[kWidth] <= 999, kWidth,
         "无效的页面宽度，\r\r输入另一个数。"},
        {number[kLength] && v[kLength] >= 10 && v[kLength] <= 999, kLength,
         "无效的页面长度，\r\r输入另一个数。"},
        {number[kLineSpacing] && std::abs(v[kLineSpacing]) >= 0.0001 && v[kLineSpacing] <= 999,
         kLineSpacing, "打印行间距无效，\r\r输入另一个数。"},
        {number[kTop] && v[kTop] < v[kLength], kTop, "无效的页头长度，\r\r输入另一个数。"},
        {number[kBottom] && v[kLength] - (v[kBottom] + v[kTop]) >= 10, kBottom,
         "所给页面除去页头和页脚长度已没有打印区域，\r\r请重新调整页长、页头和页脚之间的长度。"},
        {number[kLeft] && v[kLeft] <= v[kWidth], kLeft, "无效的页左边距，\r\r输入另一个数。"},
        {number[kRight] && v[kRight] <= v[kWidth], kRight, "无效的页右边距，\r\r输入另一个数。"},
        {v[kWidth] - 50 >= v[kLeft] + v[kRight], kWidth,
         "所给页面除去左右边距外，已没有打印区域，\r\r请重新调整页宽、页左边距和页右边距之间的"
         "长度。"},
    };
    // The first failing check in table order is reported, with the focus put on its edit. The
    // order matters: the final check on left and right margins does not test for numbers itself,
    // because the checks before it have done so. It wants at least 50 mm between the margins:
    // width 210 with 80 and 80 passes, with 80 and 81 it does not.
    for (const auto& check : checks) {
        if (check.passes) continue;
        return RefuseAt(m_edits[check.focus], QString::fromUtf8(check.text),
                        platform::app::MB_ICONSTOP, kMessageCaption);
    }

    m_style.PageWidth = Tenths(v[kWidth]);
    m_style.PageLength = Tenths(v[kLength]);
    m_style.PageRow = Tenths(v[kLineSpacing]);
    m_style.PageTop = Tenths(v[kTop]);
    m_style.PageBottom = Tenths(v[kBottom]);
    m_style.PageLeft = Tenths(v[kLeft]);
    m_style.PageRight = Tenths(v[kRight]);
    // PageCopies carries the orientation here: 1 for portrait, 0 for landscape, as ShowStyle reads
    // it.
    m_style.PageCopies = m_portrait->isChecked() ? 1 : 0;
    // Must follow both assignments above: the edits hold the paper as listed, while a landscape
    // style stores the page turned.
    if (m_style.PageCopies == 0) std::swap(m_style.PageWidth, m_style.PageLength);
    return true;
}
