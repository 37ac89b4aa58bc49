/*
 * Shows a small frameless progress bar near the bottom of the main window. Create sets the maximum
 * and the place, Show resets the count and displays an empty frame, and each StepIt paints one
 * more step. The frame widget draws only background and border and calls back into DrawBar for the
 * rest. m_position is the step to paint next, m_drawnPosition the one on screen, with -1 for none
 * yet.
 */
#include "ui/dialogs/CProgressPopupDlg.h"

#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/dialogs/ControlId.h"
#include "ui/dialogs/WindowPlacement.h"

namespace {

// Control 1000: a white rectangle with a border, on which the bar is drawn.
class ProgressFrame : public QWidget {
public:
    explicit ProgressFrame(CProgressPopupDlg* owner) : QWidget(owner), owner_(owner) {
        // Qt no longer clears the background, so paintEvent has to fill the whole rectangle
        // itself.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Base));
        painter.setPen(palette().color(QPalette::WindowText));
        // A one-pixel pen draws the right and bottom edges just outside the given rectangle, hence
        // the -1.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        owner_->DrawBar(painter, rect().adjusted(2, 2, -2, -2));
    }

private:
    CProgressPopupDlg* owner_;
};

}  // namespace

CProgressPopupDlg::CProgressPopupDlg(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::FramelessWindowHint) {
    setObjectName(QString::number(kTemplateId));
    setAttribute(Qt::WA_ShowWithoutActivating);
    m_frame = ui::WithId(new ProgressFrame(this), kFrameId);
    m_frame->setFixedSize(260, 24);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);
    // Create computes the place from the popup's size, so the size must be settled here.
    adjustSize();
}

bool CProgressPopupDlg::Create(int maximum, QWidget* parent) {
    m_maximum = maximum;
    // The flags are passed again because setParent without them would turn the popup into an
    // embedded child widget.
    if (parent && parent != parentWidget()) setParent(parent, windowFlags());
    if (const QWidget* mainWindow = ui::ApplicationMainWindow()) {
        const QRect main = ui::ScreenRectOf(mainWindow);
        const QRect popup = frameGeometry();
        // Centred across, with one popup height left free below: a popup 24 high starts 48 above
        // the lower edge.
        move(main.x() + (main.width() - popup.width()) / 2,
             main.y() + main.height() - 2 * popup.height());
    }
    return true;
}

QString CProgressPopupDlg::GetBarText() const {
    if (m_drawnPosition < 0) return {};
    // Rounds down, so step 1 of 3 gives 33; a maximum of 0 or less counts as finished.
    const int percent = m_maximum > 0 ? m_drawnPosition * 100 / m_maximum : 100;
    return QStringLiteral("%1％").arg(percent);
}

void CProgressPopupDlg::DrawBar(QPainter& painter, const QRect& area) {
    if (m_drawnPosition < 0 || area.isEmpty()) return;
    const double fraction = m_maximum > 0 ? double(m_drawnPosition) / m_maximum : 1.0;
    const int filledWidth = int(fraction * area.width());
    const QRect filled(area.left(), area.top(), filledWidth, area.height());
    const QRect empty(area.left() + filledWidth, area.top(), area.width() - filledWidth,
                      area.height());
    const QString text = GetBarText();
    const int textHeight = painter.fontMetrics().height();
    // drawText takes the baseline, hence the added ascent. A font taller than the area starts at
    // its top edge.
    const QPoint textAt(area.left() + area.width() / 2 - 16,
                        std::max(area.top(), area.top() + (area.height() - textHeight) / 2) +
                            painter.fontMetrics().ascent());
    const QColor window = palette().color(QPalette::Base);
    const QColor windowText = palette().color(QPalette::Text);

    // The text is drawn twice at the same place, each time clipped to one part, so its colour
    // changes exactly at the bar's end. In an area 256 wide, step 50 of 100 puts that edge at 128.
    painter.save();
    painter.setClipRect(filled);
    painter.fillRect(filled, m_barColor);
    painter.setPen(window);
    painter.drawText(textAt, text);
    painter.setClipRect(empty);
    painter.fillRect(empty, window);
    painter.setPen(windowText);
    painter.drawText(textAt, text);
    painter.restore();
}

void CProgressPopupDlg::StepIt() {
    // Paints first and advances afterwards: with a maximum of 4, the calls after Show give 25, 50,
    // 75 and 100 percent, and further calls stay at 100.
    m_drawnPosition = m_position;
    // repaint draws at once, so the bar moves even while the caller's work keeps the event loop
    // waiting.
    m_frame->repaint();
    if (m_position < m_maximum) ++m_position;
}

void CProgressPopupDlg::Show() {
    m_position = 1;
    m_drawnPosition = -1;  // the bar appears with the first step
    show();
    repaint();
}

void CProgressPopupDlg::Hide() {
    hide();
}
