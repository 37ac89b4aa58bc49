/*
 * Edits the paper size, margins, fixed rows and columns, page order, scale and page breaks of a
 * printed report. Lengths are held in tenths of a millimetre and shown in millimetres or
 * centimetres. OnInitDialog copies the members to the controls; from then on the typed text leads,
 * and ReadFields copies it back before the fit flags, size labels or preview are worked out from
 * the members. Fixed counts and breaks come back only in ValidateData, which reads everything and
 * then checks it. Spin buttons, unit clicks and focus changes arrive through the connections and
 * the event filter set up in the constructor.
 */
#include "report/printing/ReportPageSetupDlg.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>
#include <functional>

#include "core/text/IntegerText.h"
#include "core/text/TextHelpers.h"
#include "platform/app/Message.h"
#include "ui/dialogs/DialogLayout.h"
#include "ui/dialogs/MessageCaption.h"
#include "ui/dialogs/SpinButton.h"
#include "ui/input/NumberFields.h"

namespace {

// A widget that paints itself with a function of the dialog.
class Picture : public QWidget {
public:
    // The picture keeps no data of its own: the function reads the dialog's members at each paint,
    // so whoever changes one of them has to call update().
    Picture(QWidget* parent, std::function<void(QPainter&, const QRect&)> paint)
        : QWidget(parent), m_paint(std::move(paint)) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        m_paint(painter, rect());
    }

private:
    std::function<void(QPainter&, const QRect&)> m_paint;
};

QString TwoDecimals(double value) {
    return QString::asprintf("%.2f", value);
}

int SumOf(const QList<int32_t>& values) {
    int sum = 0;
    for (int32_t v : values) sum += v;
    return sum;
}

}  // namespace

CReportPageSetupDlg::CReportPageSetupDlg(QWidget* parent) : CQvDlg(kTemplateId, parent) {
    setWindowTitle(QStringLiteral("Qelmar软件--页面设置"));
    // The range test below needs the four count ids to lie together, kTopRows first and
    // kRightColumns last. The event filter is what reports that a length field has been left.
    const auto edit = [this](int id) {
        auto* field = ui::WithId(new QLineEdit(this), id);
        field->setMaximumWidth(80);
        // Lengths in millimetres or centimetres with two decimals are read and checked on OK;
        // the fixed counts are read as whole numbers, so they take digits only ("1.5" would be
        // read as 1).
        if (id >= kTopRows && id <= kRightColumns)
            ui::MarkNumberField(field, QStringLiteral("STRING DIGIT"));
        else
            ui::MarkNumberField(field, QStringLiteral("NUMBER 0"), 5, 2);
        field->installEventFilter(this);
        return field;
    };
    const auto spin = [this](int id) {
        auto* button = ui::WithId(new ui::SpinButton(this), id);
        connect(button, &ui::SpinButton::stepped, this,
                [this, id](int delta) { OnSpin(id, delta); });
        return button;
    };
    const auto radio = [this](int id, const QString& text) {
        return ui::WithId(new QRadioButton(text, this), id);
    };
    // Adding the widgets to the group box's layout makes them children of that box, so a lookup by
    // id has to reach through all levels below the dialog.
    const auto row = [&](QGridLayout* grid, int line, const QString& label, int fieldId,
                         int spinId) {
        grid->addWidget(new QLabel(label), line, 0);
        grid->addWidget(edit(fieldId), line, 1);
        grid->addWidget(spin(spinId), line, 2);
    };

    auto* paper = new QGroupBox(QStringLiteral("纸张"), this);
    auto* paperGrid = new QGridLayout(paper);
    row(paperGrid, 0, QStringLiteral("宽度："), kPaperWidth, kPaperWidthSpin);
    row(paperGrid, 1, QStringLiteral("长度："), kPaperLength, kPaperLengthSpin);
    auto* portrait = radio(kPortrait, QStringLiteral("纵向(正常)"));
    auto* landscape = radio(kLandscape, QStringLiteral("横向"));
    // Each pair of radio buttons gets its own exclusive group, so choosing a paper direction does
    // not clear the print order or the unit.
    auto* orientation = new QButtonGroup(this);
    orientation->addButton(portrait);
    orientation->addButton(landscape);
    paperGrid->addWidget(portrait, 2, 0, 1, 2);
    paperGrid->addWidget(landscape, 3, 0, 1, 2);

    auto* margins = new QGroupBox(QStringLiteral("页边距"), this);
    auto* marginGrid = new QGridLayout(margins);
    row(marginGrid, 0, QStringLiteral("上："), kTopMargin, kTopMarginSpin);
    row(marginGrid, 1, QStringLiteral("下："), kBottomMargin, kBottomMarginSpin);
    row(marginGrid, 2, QStringLiteral("左："), kLeftMargin, kLeftMarginSpin);
    row(marginGrid, 3, QStringLiteral("右："), kRightMargin, kRightMarginSpin);

    auto* fixed = new QGroupBox(QStringLiteral("固定参照行栏"), this);
    auto* fixedGrid = new QGridLayout(fixed);
    row(fixedGrid, 0, QStringLiteral("上边固定行数："), kTopRows, kTopRowsSpin);
    row(fixedGrid, 1, QStringLiteral("下边固定行数："), kBottomRows, kBottomRowsSpin);
    row(fixedGrid, 2, QStringLiteral("左边固定栏数："), kLeftColumns, kLeftColumnsSpin);
    row(fixedGrid, 3, QStringLiteral("右边固定栏数："), kRightColumns, kRightColumnsSpin);

    auto* order = new QGroupBox(QStringLiteral("打印顺序"), this);
    auto* orderGrid = new QGridLayout(order);
    auto* rowsFirst = radio(kRowsFirst, QStringLiteral("先行后栏"));
    auto* columnsFirst = radio(kColumnsFirst, QStringLiteral("先栏后行"));
    auto* orderGroup = new QButtonGroup(this);
    orderGroup->addButton(rowsFirst);
    orderGroup->addButton(columnsFirst);
    // The order picture: four pages numbered in the order they print.
    m_orderPicture = new Picture(order, [this](QPainter& p, const QRect& r) {
        const bool across = m_bColumnsFirst != 0;
        const int w = r.width() / 2 - 4;
        const int h = r.height() / 2 - 4;
        for (int i = 0; i < 4; ++i) {
            const int column = across ? i % 2 : i / 2;
            const int line = across ? i / 2 : i % 2;
            const QRect page(r.left() + 2 + column * (w + 4), r.top() + 2 + line * (h + 4), w, h);
            p.fillRect(page, Qt::white);
            p.setPen(Qt::black);
            p.drawRect(page.adjusted(0, 0, -1, -1));
            p.drawText(page, Qt::AlignCenter, QString::number(i + 1));
        }
    });
    m_orderPicture->setFixedSize(60, 50);
    orderGrid->addWidget(rowsFirst, 0, 0);
    orderGrid->addWidget(columnsFirst, 1, 0);
    orderGrid->addWidget(m_orderPicture, 0, 1, 2, 1);
    // The picture reads m_bColumnsFirst, not the buttons, so the member is set before update().
    // The setChecked calls in OnInitDialog do not emit buttonClicked and so do not run this.
    connect(orderGroup, &QButtonGroup::buttonClicked, this, [this, columnsFirst] {
        m_bColumnsFirst = columnsFirst->isChecked() ? 1 : 0;
        m_bRowsFirst = 1 - m_bColumnsFirst;
        m_orderPicture->update();
    });

    auto* units = new QGroupBox(QStringLiteral("单位"), this);
    auto* unitLayout = new QHBoxLayout(units);
    auto* millimetres = radio(kMillimetres, QStringLiteral("毫米"));
    auto* centimetres = radio(kCentimetres, QStringLiteral("厘米"));
    auto* unitGroup = new QButtonGroup(this);
    unitGroup->addButton(millimetres);
    unitGroup->addButton(centimetres);
    unitLayout->addWidget(millimetres);
    unitLayout->addWidget(centimetres);
    // A click on the unit already chosen emits clicked again; OnUnit ignores that case.
    connect(millimetres, &QRadioButton::clicked, this, [this] { OnUnit(false); });
    connect(centimetres, &QRadioButton::clicked, this, [this] { OnUnit(true); });

    m_scaleList = ui::WithId(new QComboBox(this), kScaleList);
    // activated is emitted only for a user's choice, so filling the list in OnInitDialog leaves
    // m_nScale alone. An entry such as " 90％" is cut at the percent sign and gives 90. ReadFields
    // runs before the labels because they need the margins as typed.
    connect(m_scaleList, &QComboBox::activated, this, [this] {
        m_nScale = m_scaleList->currentText().section(QStringLiteral("％"), 0, 0).trimmed().toInt();
        ReadFields(false);
        UpdateSizeLabels(m_rectBound.left, m_rectBound.right, m_rectBound.top, m_rectBound.bottom);
        RedrawPreview();
    });
    m_widthLabel = ui::WithId(new QLabel(this), kWidthLabel);
    m_lengthLabel = ui::WithId(new QLabel(this), kLengthLabel);

    m_rowList = ui::WithId(new QListWidget(this), kRowBreakList);
    m_columnList = ui::WithId(new QListWidget(this), kColumnBreakList);
    for (QListWidget* list : {m_rowList, m_columnList}) {
        list->setSelectionMode(QAbstractItemView::MultiSelection);
        list->installEventFilter(this);
        list->setMaximumWidth(90);
    }

    m_preview = ui::WithId(
        new Picture(this,
                    [this](QPainter& p, const QRect& r) {
                        p.fillRect(r, palette().color(QPalette::Mid));
                        const int width = m_nPaperWidth;
                        const int length = m_nPaperLength;
                        // Past this test at least one side is positive, so std::max is above zero
                        // and the division is defined.
                        if (width <= 0 && length <= 0) return;
                        // The longer side spans the frame's width.
                        const double scale = double(r.width() - 10) / std::max(width, length);
                        // In the 140 pixel frame the longer side gets 130. A sheet of 2100 by 2970
                        // has the scale 130/2970, about 0.0438, and becomes 91 pixels wide; a
                        // margin of 250 then lies 10 pixels in from the edge.
                        const int w = int(width * scale);
                        const int h = int(length * scale);
                        const QRect page(r.center().x() - w / 2, r.center().y() - h / 2, w, h);
                        p.setClipRect(r);
                        p.fillRect(page.translated(3, 3), Qt::darkGray);
                        p.fillRect(page, Qt::white);
                        p.setPen(Qt::black);
                        p.drawRect(page.adjusted(0, 0, -1, -1));
                        const int left = page.left() + int(m_rectBound.left * scale);
                        const int right = page.right() - int(m_rectBound.right * scale);
                        const int top = page.top() + int(m_rectBound.top * scale);
                        const int bottom = page.bottom() - int(m_rectBound.bottom * scale);
                        p.drawLine(left, page.top(), left, page.bottom());
                        p.drawLine(right, page.top(), right, page.bottom());
                        p.drawLine(page.left(), top, page.right(), top);
                        p.drawLine(page.left(), bottom, page.right(), bottom);
                        // Margins that meet or cross leave no room, and the loop then draws
                        // nothing.
                        for (int y = top + 10; y < bottom; y += 10) p.drawLine(left, y, right, y);
                    }),
        kPreview);
    m_preview->setFixedSize(140, 140);

    auto* ok = ui::WithId(new QPushButton(QStringLiteral("确定"), this), 1);
    auto* cancel = ui::WithId(new QPushButton(QStringLiteral("取消"), this), 2);
    auto* buttons = ui::MakeButtonRow({ok, cancel});

    auto* grid = new QGridLayout(this);
    grid->addWidget(paper, 0, 0);
    grid->addWidget(margins, 0, 1);
    grid->addWidget(m_preview, 0, 2);
    grid->addWidget(fixed, 1, 0);
    grid->addWidget(order, 1, 1);
    grid->addWidget(units, 1, 2);
    auto* scaleRow = new QHBoxLayout;
    scaleRow->addWidget(new QLabel(QStringLiteral("打印比例："), this));
    scaleRow->addWidget(m_scaleList);
    scaleRow->addStretch();
    grid->addLayout(scaleRow, 2, 0);
    grid->addWidget(m_widthLabel, 2, 1);
    grid->addWidget(m_lengthLabel, 2, 2);
    auto* lists = new QHBoxLayout;
    lists->addWidget(new QLabel(QStringLiteral("行分页线："), this));
    lists->addWidget(m_rowList);
    lists->addWidget(new QLabel(QStringLiteral("栏分页线："), this));
    lists->addWidget(m_columnList);
    lists->addStretch();
    grid->addLayout(lists, 3, 0, 1, 3);
    grid->addLayout(buttons, 4, 0, 1, 3);
}

CReportPageSetupDlg::~CReportPageSetupDlg() = default;

int CReportPageSetupDlg::LengthFromText(const QString& text, int factor) {
    const double product = text.trimmed().toDouble() * factor;
    const double whole = std::round(product);
    if (std::abs(product - whole) < 1e-6) return int(whole);
    return int(std::trunc(product));
}

QLineEdit* CReportPageSetupDlg::Field(int id) const {
    return GetDlgItemAs<QLineEdit>(id);
}

double CReportPageSetupDlg::FieldValue(int id) const {
    const QLineEdit* field = Field(id);
    return field ? field->text().trimmed().toDouble() : 0;
}

// The factor 0.1 turns tenths into millimetres, so this is right only while millimetres are the
// unit, as they are in OnInitDialog.
void CReportPageSetupDlg::ShowLength(int id, int tenths) {
    if (QLineEdit* field = Field(id)) field->setText(TwoDecimals(tenths * 0.1));
}

// The scale is a percentage and applies to the table, not to the margins. A table width of 1800 at
// 50 percent gives 1800 * 50 * 0.0001 = 9.0 cm, margins of 250 and 250 add 500 * 0.01 = 5.0, and
// the label shows 14.0.
void CReportPageSetupDlg::UpdateSizeLabels(int left, int right, int top, int bottom) {
    m_widthLabel->setText(QString::asprintf(
        "表宽+左右边距=%.1f(厘米)", m_nTableWidth * m_nScale * 0.0001 + (left + right) * 0.01));
    m_lengthLabel->setText(QString::asprintf(
        "表长+上下边距=%.1f(厘米)", m_nTableLength * m_nScale * 0.0001 + (top + bottom) * 0.01));
}

void CReportPageSetupDlg::RedrawPreview() {
    if (m_preview) m_preview->update();
}

// The caller's values must be in the members by now, including the row heights, column widths,
// m_nRows and m_nCols. The sums come before the labels, which read them. The dialog starts in
// millimetres, whatever unit was used last.
bool CReportPageSetupDlg::OnInitDialog() {
    CQvDlg::OnInitDialog();
    m_nTableLength = SumOf(m_rowHeights);
    m_nTableWidth = SumOf(m_colWidths);
    m_bMillimetres = 1;
    m_bCentimetres = 0;
    UpdateSizeLabels(m_rectBound.left, m_rectBound.right, m_rectBound.top, m_rectBound.bottom);
    ShowLength(kPaperWidth, m_nPaperWidth);
    ShowLength(kPaperLength, m_nPaperLength);
    ShowLength(kTopMargin, m_rectBound.top);
    ShowLength(kBottomMargin, m_rectBound.bottom);
    ShowLength(kLeftMargin, m_rectBound.left);
    ShowLength(kRightMargin, m_rectBound.right);
    Field(kTopRows)->setText(QString::number(m_rectStatic.top));
    Field(kBottomRows)->setText(QString::number(m_rectStatic.bottom));
    Field(kLeftColumns)->setText(QString::number(m_rectStatic.left));
    Field(kRightColumns)->setText(QString::number(m_rectStatic.right));
    GetDlgItemAs<QRadioButton>(kMillimetres)->setChecked(true);
    GetDlgItemAs<QRadioButton>(m_bLandscape ? kLandscape : kPortrait)->setChecked(true);
    GetDlgItemAs<QRadioButton>(m_bColumnsFirst ? kColumnsFirst : kRowsFirst)->setChecked(true);

    m_scaleList->clear();
    for (int scale = 10; scale <= 400; scale += 5)
        m_scaleList->addItem(QString::asprintf("%3d", scale) + QStringLiteral("％"));
    // Entry i stands for 10 + 5 * i percent: a scale of 100 gives (100 - 10) / 5 = 18, and 10 + 90
    // is 100 again. This formula and the loop above have to change together.
    m_scaleList->setCurrentIndex((m_nScale - 10) / 5);

    m_rowList->clear();
    for (int r = 1; r <= m_nRows; ++r) m_rowList->addItem(QString::number(r));
    m_columnList->clear();
    for (int c = 0; c < m_nCols; ++c) m_columnList->addItem(ColumnIndexToLetters(c));
    // Breaks are zero-based list positions: 4 selects the row shown as 5. An index beyond the list
    // has no item and is passed over.
    for (int32_t index : m_rowBreaks)
        if (QListWidgetItem* item = m_rowList->item(index)) item->setSelected(true);
    for (int32_t index : m_colBreaks)
        if (QListWidgetItem* item = m_columnList->item(index)) item->setSelected(true);
    return true;
}

// With all false this takes only the lengths, the paper direction and the print order, which is
// enough for the fit test, labels and preview during editing. The fixed counts and breaks wait for
// the call from ValidateData.
void CReportPageSetupDlg::ReadFields(bool all) {
    const int factor = Factor();
    m_nPaperWidth = LengthFromText(Field(kPaperWidth)->text(), factor);
    m_nPaperLength = LengthFromText(Field(kPaperLength)->text(), factor);
    m_rectBound.top = LengthFromText(Field(kTopMargin)->text(), factor);
    m_rectBound.bottom = LengthFromText(Field(kBottomMargin)->text(), factor);
    m_rectBound.left = LengthFromText(Field(kLeftMargin)->text(), factor);
    m_rectBound.right = LengthFromText(Field(kRightMargin)->text(), factor);
    m_bLandscape = GetDlgItemAs<QRadioButton>(kLandscape)->isChecked() ? 1 : 0;
    m_bPortrait = 1 - m_bLandscape;
    m_bColumnsFirst = GetDlgItemAs<QRadioButton>(kColumnsFirst)->isChecked() ? 1 : 0;
    m_bRowsFirst = 1 - m_bColumnsFirst;
    if (!all) return;
    m_rectStatic.top = TextToInt(Field(kTopRows)->text());
    m_rectStatic.bottom = TextToInt(Field(kBottomRows)->text());
    m_rectStatic.left = TextToInt(Field(kLeftColumns)->text());
    m_rectStatic.right = TextToInt(Field(kRightColumns)->text());
    // Both break lists are rebuilt from the selection, walking from the top, so they come out
    // ascending and without duplicates. Row labels start at 1, so "5" is stored as 4.
    m_colBreaks.clear();
    for (int i = 0; i < m_columnList->count(); ++i)
        if (m_columnList->item(i)->isSelected())
            m_colBreaks.append(ColumnLettersToIndex(m_columnList->item(i)->text()));
    m_rowBreaks.clear();
    for (int i = 0; i < m_rowList->count(); ++i)
        if (m_rowList->item(i)->isSelected())
            m_rowBreaks.append(m_rowList->item(i)->text().toInt() - 1);
    // Without a selected entry m_nScale keeps its value instead of turning to 0.
    if (m_scaleList->currentIndex() >= 0)
        m_nScale = m_scaleList->currentText().section(QStringLiteral("％"), 0, 0).trimmed().toInt();
}

// Refreshes the members from the fields, then tests whether the margins fit on the sheet. The
// strict form serves the spin buttons, which need room left before a step uses it: a width of 500
// with margins of 250 and 250 does not pass it, while the form used on leaving a field accepts
// that.
void CReportPageSetupDlg::UpdateFitFlags(bool strict) {
    ReadFields(false);
    const int across = m_rectBound.left + m_rectBound.right;
    const int down = m_rectBound.top + m_rectBound.bottom;
    m_bHorizontalFit = (strict ? m_nPaperWidth > across : m_nPaperWidth >= across) ? 1 : 0;
    m_bVerticalFit = (strict ? m_nPaperLength > down : m_nPaperLength >= down) ? 1 : 0;
}

// A step is tested before the field is written; a refused one beeps and leaves the text as it was.
// Margin and count fields are found by the offset of the spin button's id, so both sets of ids
// must run in the same order.
void CReportPageSetupDlg::OnSpin(int id, int delta) {
    const bool up = delta > 0;
    switch (id) {
        case kTopMarginSpin:
        case kBottomMarginSpin:
        case kLeftMarginSpin:
        case kRightMarginSpin: {
            const int field = id - kTopMarginSpin + kTopMargin;
            UpdateFitFlags(true);
            const bool horizontal = id == kLeftMarginSpin || id == kRightMarginSpin;
            const bool fits = horizontal ? m_bHorizontalFit : m_bVerticalFit;
            const double value = FieldValue(field);
            // Growing a margin needs free room in its direction. Shrinking needs only a value
            // above 0, so margins that are too large can still be corrected.
            if (up ? (value >= 9999 || !fits) : value <= 0) {
                QApplication::beep();
                return;
            }
            Field(field)->setText(TwoDecimals(value + (up ? 0.1 : -0.1)));
            const int tenths = LengthFromText(Field(field)->text(), Factor());
            // The labels are computed from a copy with the new margin, as m_rectBound still holds
            // the value read before the step; ReadFields below brings it up to date.
            CIntRect bound = m_rectBound;
            if (field == kTopMargin) bound.top = tenths;
            if (field == kBottomMargin) bound.bottom = tenths;
            if (field == kLeftMargin) bound.left = tenths;
            if (field == kRightMargin) bound.right = tenths;
            UpdateSizeLabels(bound.left, bound.right, bound.top, bound.bottom);
            ReadFields(false);
            RedrawPreview();
            return;
        }
        case kPaperWidthSpin:
        case kPaperLengthSpin: {
            const int field = id == kPaperWidthSpin ? kPaperWidth : kPaperLength;
            UpdateFitFlags(true);
            const bool fits = field == kPaperWidth ? m_bHorizontalFit : m_bVerticalFit;
            const double value = FieldValue(field);
            // For the paper the fit test applies to shrinking only: a larger sheet cannot make the
            // margins too big, a smaller one can.
            if (up ? value >= 9999 : (value <= 0 || !fits)) {
                QApplication::beep();
                return;
            }
            Field(field)->setText(TwoDecimals(value + (up ? 0.1 : -0.1)));
            ReadFields(false);
            RedrawPreview();
            return;
        }
        case kTopRowsSpin:
        case kBottomRowsSpin:
        case kLeftColumnsSpin:
        case kRightColumnsSpin: {
            const int field = id - kTopRowsSpin + kTopRows;
            const bool rows = id == kTopRowsSpin || id == kBottomRowsSpin;
            // The count on the opposite side limits this one: with 10 rows and 2 fixed at the
            // bottom, the top count stops at 8. Both are taken from the fields, because
            // m_rectStatic is not updated until ValidateData.
            const int opposite = TextToInt(Field(id == kTopRowsSpin       ? kBottomRows
                                                 : id == kBottomRowsSpin  ? kTopRows
                                                 : id == kLeftColumnsSpin ? kRightColumns
                                                                          : kLeftColumns)
                                               ->text());
            const int count = TextToInt(Field(field)->text());
            const int total = rows ? m_nRows : m_nCols;
            if (up ? count >= total - opposite : count <= 0) {
                QApplication::beep();
                return;
            }
            Field(field)->setText(QString::number(count + (up ? 1 : -1)));
            return;
        }
        default:
            return;
    }
}

// A conflict only beeps here: the focus still moves and the members already hold the typed values,
// but no refresh of labels or preview is requested. Refusing the conflict is left to ValidateData.
void CReportPageSetupDlg::OnLeaveField(int id) {
    UpdateFitFlags(false);
    const bool horizontal = id == kPaperWidth || id == kLeftMargin || id == kRightMargin;
    const bool fits = horizontal ? m_bHorizontalFit : m_bVerticalFit;
    if (!fits) {
        QApplication::beep();
        return;
    }
    // The labels add up table size and margins, so a change of the paper size cannot alter them.
    if (id != kPaperWidth && id != kPaperLength)
        UpdateSizeLabels(m_rectBound.left, m_rectBound.right, m_rectBound.top, m_rectBound.bottom);
    RedrawPreview();
}

// Text and unit flags change together, so the fields go on meaning the same lengths: 25.40 mm
// becomes 2.54 cm, both 254 tenths. Without the guard a second click on the same unit would
// convert the numbers again.
void CReportPageSetupDlg::OnUnit(bool centimetres) {
    if ((m_bCentimetres != 0) == centimetres) return;
    const double factor = centimetres ? 0.1 : 10;
    for (int id : {kPaperWidth, kPaperLength, kTopMargin, kBottomMargin, kLeftMargin, kRightMargin})
        Field(id)->setText(TwoDecimals(FieldValue(id) * factor));
    m_bCentimetres = centimetres ? 1 : 0;
    m_bMillimetres = 1 - m_bCentimetres;
}

bool CReportPageSetupDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        // The id comes from the object name; a name that is no number gives 0. The range test
        // needs the margin ids to lie together from kTopMargin to kRightMargin. The event is not
        // consumed, so the field still handles its loss of focus.
        const int id = watched->objectName().toInt();
        if (id == kPaperWidth || id == kPaperLength || (id >= kTopMargin && id <= kRightMargin))
            OnLeaveField(id);
    }
    if (watched == m_rowList || watched == m_columnList) {
        if (event->type() == QEvent::FocusIn) m_nFocusList = watched == m_rowList ? 1 : 2;
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            const bool arrow = key->key() == Qt::Key_Up || key->key() == Qt::Key_Down ||
                               key->key() == Qt::Key_Left || key->key() == Qt::Key_Right;
            // Ctrl with an arrow key toggles the current entry. Returning true keeps the key from
            // the list, so the current entry does not move with it.
            if (arrow && (key->modifiers() & Qt::ControlModifier)) {
                QListWidget* list = m_nFocusList == 2 ? m_columnList : m_rowList;
                if (QListWidgetItem* item = list->currentItem())
                    item->setSelected(!item->isSelected());
                return true;
            }
        }
    }
    return CQvDlg::eventFilter(watched, event);
}

// The members take the typed values even when a check then refuses them, so they count only once
// the dialog has been accepted. Single values are checked before the sums that combine them, so
// the message names the simplest cause.
bool CReportPageSetupDlg::ValidateData() {
    ReadFields(true);
    using platform::app::MB_ICONEXCLAMATION;
    const auto refuse = [this](int id, const char* text) {
        return RefuseAt(id, QString::fromUtf8(text), MB_ICONEXCLAMATION, kCaption);
    };
    const CIntRect& b = m_rectBound;
    const CIntRect& s = m_rectStatic;
    if (m_nPaperWidth <= 0) return refuse(kPaperWidth, "纸张宽度不合理！");
    if (m_nPaperLength <= 0) return refuse(kPaperLength, "纸张长度不合理！");
    if (b.top < 0) return refuse(kTopMargin, "页面上边距不合理！");
    if (b.bottom < 0) return refuse(kBottomMargin, "页面下边距不合理！");
    if (b.left < 0) return refuse(kLeftMargin, "页面左边距不合理！");
    if (b.right < 0) return refuse(kRightMargin, "页面右边距不合理！");
    if (m_nPaperWidth < b.left + b.right)
        return refuse(kPaperWidth, "纸张宽、页面左边距、右边距三个数字互相矛盾！");
    if (m_nPaperLength < b.top + b.bottom)
        return refuse(kPaperLength, "纸张长、页面上边距、下边距三个数字互相矛盾！");
    if (s.top < 0 || s.top > m_nRows) return refuse(kTopRows, "上边固定行数不合理！");
    if (s.bottom < 0 || s.bottom > m_nRows) return refuse(kBottomRows, "下边固定行数不合理！");
    // Equality passes: with 10 rows, 6 at the top and 4 at the bottom are accepted, but 6 and 5
    // are not, although each is in range by itself.
    if (s.top + s.bottom > m_nRows)
        return refuse(kTopRows, "上边固定行数、下边固定行数、总行数三个数字互相矛盾！");
    if (s.left < 0 || s.left > m_nCols) return refuse(kLeftColumns, "左边固定栏数不合理！");
    if (s.right < 0 || s.right > m_nCols) return refuse(kRightColumns, "右边固定栏数不合理！");
    if (s.left + s.right > m_nCols)
        return refuse(kLeftColumns, "左边固定栏数、右边固定栏数、总栏数三个数字互相矛盾！");
    // Looks for a break whose successor is a break too: 3 and 4 are refused, 3 and 5 pass. The
    // order of the list does not matter.
    const auto adjacent = [](const QList<int32_t>& breaks) {
        for (int32_t a : breaks)
            if (breaks.contains(a + 1)) return true;
        return false;
    };
    if (adjacent(m_rowBreaks)) return refuse(kRowBreakList, "行分页线不能连续！");
    if (adjacent(m_colBreaks)) return refuse(kColumnBreakList, "栏分页线不能连续！");
    // Breaks are zero-based, the fixed counts are plain numbers. With 10 rows, 2 fixed at the top
    // and 1 at the bottom, the allowed indexes run from 2 to 8, shown in the list as rows 3 to 9.
    // Columns follow the same rule with the left and right counts.
    for (int32_t k : m_rowBreaks)
        if (k < s.top) return refuse(kRowBreakList, "上边固定参照行不能选为行分页线！");
    for (int32_t k : m_rowBreaks)
        if (k >= m_nRows - s.bottom)
            return refuse(kRowBreakList, "下边固定参照行不能选为行分页线！");
    for (int32_t k : m_colBreaks)
        if (k < s.left) return refuse(kColumnBreakList, "左边固定参照栏不能选为栏分页线！");
    for (int32_t k : m_colBreaks)
        if (k >= m_nCols - s.right)
            return refuse(kColumnBreakList, "右边固定参照栏不能选为栏分页线！");
    return true;
}
