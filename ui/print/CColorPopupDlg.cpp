/*
 * Shows a frameless pop-up with a fixed set of named colours, places it at a given point and
 * records which cell was clicked. CellRect is the one source of geometry: painting uses it
 * directly and hit-testing goes through CellAt, so both agree. CellFrame passes mouse moves to
 * SetHotCell, which repaints it, and left clicks to ChooseCell, which closes the dialog. The 保持原状
 * button closes it as accepted too, so m_chosen, not the result of DoModal alone, tells whether
 * m_colour was picked.
 */
#include "ui/print/CColorPopupDlg.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "ui/dialogs/ControlId.h"
#include "ui/print/ColorRef.h"

namespace {

struct NamedColour {
    const char16_t* name;
    int red;
    int green;
    int blue;
};

// The order fixes the layout: entries 0 to 7 fill the left column from top to bottom, and the rest
// the right one.
constexpr NamedColour kColours[CColorPopupDlg::kCellCount] = {
    {u"黑色", 0, 0, 0},       {u"白色", 255, 255, 255}, {u"深灰", 128, 128, 128},
    {u"灰色", 192, 192, 192}, {u"深红", 128, 0, 0},     {u"红色", 255, 0, 0},
    {u"深黄", 128, 128, 0},   {u"黄色", 255, 255, 0},   {u"绿色", 0, 128, 0},
    {u"鲜绿", 0, 255, 0},     {u"青色", 0, 128, 128},   {u"蓝绿", 0, 255, 255},
    {u"深蓝", 0, 0, 128},     {u"蓝色", 0, 0, 255},     {u"紫色", 128, 0, 128},
    {u"粉红", 255, 0, 255}};

constexpr int kRows = 8;

// The frame the cells are drawn in; it follows the mouse and takes the clicks.
class CellFrame : public QFrame {
public:
    explicit CellFrame(CColorPopupDlg* popup) : QFrame(popup), m_popup(popup) {
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // Without tracking, Qt sends move events only while a button is held, and the highlight
        // would not follow the pointer.
        setMouseTracking(true);
        setMinimumSize(200, 8 * 20);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QFrame::paintEvent(event);
        QPainter painter(this);
        for (int cell = 0; cell < CColorPopupDlg::kCellCount; ++cell) {
            const QRect rect = m_popup->CellRect(cell);
            painter.fillRect(rect, ColorOfColorRef(CColorPopupDlg::CellColor(cell)));
            const bool hot = cell == m_popup->GetHotCell();
            painter.setPen(
                QPen(hot ? Qt::black : palette().color(QPalette::Inactive, QPalette::Window), 2));
            painter.setBrush(Qt::NoBrush);
            // A 2 pixel pen straddles the line it draws, so the rectangle is pulled in to keep the
            // outline within the cell's fill.
            painter.drawRect(rect.adjusted(1, 1, -1, -1));
            // The name stands beside its cell.
            painter.setPen(palette().color(QPalette::WindowText));
            const QRect name(rect.right() + 6, rect.top(), rect.width(), rect.height());
            painter.drawText(name, Qt::AlignLeft | Qt::AlignVCenter,
                             CColorPopupDlg::CellName(cell));
        }
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        const int cell = m_popup->CellAt(event->position().toPoint());
        if (cell >= 0) m_popup->SetHotCell(cell);
    }
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return;
        const int cell = m_popup->CellAt(event->position().toPoint());
        if (cell >= 0) m_popup->ChooseCell(cell);
    }

private:
    CColorPopupDlg* m_popup;
};

}  // namespace

// The starting hot cell is the one whose colour equals initialColour exactly; a negative colour,
// or one not in the table, leaves none hot.
CColorPopupDlg::CColorPopupDlg(int initialColour, int x, int y, int controlHeight, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      m_x(x),
      m_y(y),
      m_controlHeight(controlHeight),
      m_hotCell(initialColour < 0 ? -1 : CellOfColor(initialColour)) {
    auto* keep = ui::WithId(new QPushButton(QStringLiteral("保持原状"), this), kKeepButton);
    auto* cancel = ui::WithId(new QPushButton(QStringLiteral("取消选择"), this), 2);
    m_cellFrame = ui::WithId(new CellFrame(this), kCellFrame);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(keep);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(buttons);
    layout->addWidget(m_cellFrame);
    connect(keep, &QPushButton::clicked, this, [this] {
        // Accepted without a colour, which is what sets this button apart from a click on a cell.
        m_chosen = false;
        done(QDialog::Accepted);
    });
    connect(cancel, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
}

int CColorPopupDlg::DoModal() {
    return exec() == QDialog::Accepted ? 1 : 2;
}

int CColorPopupDlg::CellColor(int cell) {
    if (cell < 0 || cell >= kCellCount) return -1;
    return RgbColorRef(kColours[cell].red, kColours[cell].green, kColours[cell].blue);
}

QString CColorPopupDlg::CellName(int cell) {
    if (cell < 0 || cell >= kCellCount) return {};
    return QString::fromUtf16(kColours[cell].name);
}

int CColorPopupDlg::CellOfColor(int colour) {
    for (int cell = 0; cell < kCellCount; ++cell)
        if (CellColor(cell) == colour) return cell;
    return -1;
}

QRect CColorPopupDlg::CellRect(int cell) const {
    const QRect area = m_cellFrame->contentsRect().adjusted(2, 4, -2, -4);
    const int rowHeight = area.height() / kRows;
    const int quarter = area.width() / 4;
    const int row = cell % kRows;
    const int top = area.top() + 2 + row * rowHeight;
    // The area is split into four quarters: cells stand in the first and third, their names in the
    // second and fourth. With an area 196 wide from x 0 a quarter is 49, so the left cells run
    // from 4 to 51 and the right ones from 101 to 147, before the final one-pixel inset.
    const int left = cell < kRows ? area.left() + 4 : area.left() + 2 * quarter + 3;
    const int right = cell < kRows ? area.left() + quarter + 3 : area.left() + 3 * quarter + 1;
    return QRect(QPoint(left, top), QPoint(right - 1, top + rowHeight - 1)).adjusted(1, 1, -1, -1);
}

int CColorPopupDlg::CellAt(const QPoint& point) const {
    for (int cell = 0; cell < kCellCount; ++cell)
        if (CellRect(cell).contains(point)) return cell;
    return -1;
}

void CColorPopupDlg::ChooseCell(int cell) {
    if (cell < 0 || cell >= kCellCount) return;
    m_colour = CellColor(cell);
    m_chosen = true;
    done(QDialog::Accepted);
}

void CColorPopupDlg::SetHotCell(int cell) {
    // Mouse moves within one cell arrive here repeatedly, and need no repaint.
    if (cell == m_hotCell) return;
    m_hotCell = cell;
    m_cellFrame->update();
}

int CColorPopupDlg::PopupTop(int y, int popupHeight, int controlHeight, int screenBottom) {
    if (y + popupHeight <= screenBottom) return y;
    // A pop-up that would cross the bottom edge goes above instead. With y 700, height 200,
    // control height 20 and bottom 768, the top becomes 700 - 200 - 25 = 475.
    return y - popupHeight - controlHeight * 5 / 4;
}

void CColorPopupDlg::showEvent(QShowEvent* event) {
    if (!m_placed) {
        m_placed = true;
        // The placement depends on the final height, so the size is settled before height() is
        // read. m_placed keeps a later show from moving the dialog back.
        adjustSize();
        const QScreen* screen = QGuiApplication::screenAt(QPoint(m_x, m_y));
        if (!screen) screen = QGuiApplication::primaryScreen();
        // With no screen at all the bottom is taken to be where the pop-up ends, so PopupTop
        // returns m_y unchanged.
        const int screenBottom =
            screen ? screen->geometry().y() + screen->geometry().height() : m_y + height();
        move(m_x, PopupTop(m_y, height(), m_controlHeight, screenBottom));
    }
    QDialog::showEvent(event);
}
