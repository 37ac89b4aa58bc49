#include "ui/dialogs/CWaitPopup.h"

#include <QApplication>
#include <QDialog>
#include <QFont>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QVBoxLayout>

#include "platform/app/WaitWindows.h"
#include "ui/dialogs/ControlId.h"

namespace {

// Bitmap 403: the words 请稍候... in white characters outlined in red on grey.
QPixmap WaitPicture() {
    QFont font = QApplication::font();
    font.setPixelSize(28);
    font.setBold(true);
    const QString words = QStringLiteral("请稍候...");
    QPainterPath path;
    path.addText(0, 0, font, words);
    const QRectF bounds = path.boundingRect();
    const int margin = 18;
    QPixmap picture(int(bounds.width()) + 2 * margin, int(bounds.height()) + 2 * margin);
    picture.fill(QColor(0xC0, 0xC0, 0xC0));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(margin - bounds.left(), margin - bounds.top());
    painter.setPen(QPen(QColor(0xD0, 0x10, 0x10), 3.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawPath(path);
    return picture;
}

}  // namespace

CWaitPopup::CWaitPopup() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // A window that never takes the activation, whatever the window system makes of a hint: were
    // it active for its moment, its going would leave the program without an active window until
    // the system gave one back, and a context menu opened meanwhile would close at once.
    m_popup = ui::WithId(new QDialog(nullptr, Qt::ToolTip | Qt::FramelessWindowHint), kTemplateId);
    m_popup->setAttribute(Qt::WA_ShowWithoutActivating);
    // A message during the work takes the picture away before it shows.
    platform::app::MarkAsWaitWindow(m_popup);
    auto* layout = new QVBoxLayout(m_popup);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* picture = new QLabel(m_popup);
    picture->setPixmap(WaitPicture());
    layout->addWidget(picture);
    m_popup->adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = m_popup->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        m_popup->move(frame.topLeft());
    }
    m_popup->show();
    m_popup->repaint();
}

CWaitPopup::~CWaitPopup() {
    delete m_popup.data();
    QApplication::restoreOverrideCursor();
}

void CWaitPopup::Hide() {
    // What lay under the popup is drawn again at once, before the caller asks its question.
    platform::app::HideAndRepaintBelow(m_popup);
}
