/*
 * Paints the start-up picture in code and shows it in a frameless dialog. The constructor gets the
 * pixmap from Picture, puts it in a label without margins and fixes the dialog to its size, so the
 * picture alone determines how large the window is.
 */
#include "shell/mainframe/SplashDlg.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

#include "ui/dialogs/ControlId.h"
#include "ui/dialogs/ProgramIcon.h"

CSplashDlg::CSplashDlg(QWidget* parent)
    : QDialog(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QString::number(kTemplateId));
    auto* picture = ui::WithId(new QLabel(this), kPictureId);
    const QPixmap image = Picture();
    picture->setPixmap(image);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(picture);
    setFixedSize(image.size());
    // Runs after setFixedSize, since rect has to have its final size. With 1920 x 1040 available
    // from the origin, the centres are (959, 519) and (209, 119), so the dialog moves to (750,
    // 400). Without a primary screen it is not moved.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

QPixmap CSplashDlg::Picture() {
    QPixmap image(420, 240);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QLinearGradient background(0, 0, 0, image.height());
    background.setColorAt(0, QColor(0x1f, 0x4e, 0x79));
    background.setColorAt(1, QColor(0x0b, 0x25, 0x3d));
    painter.fillRect(image.rect(), background);
    painter.setPen(QColor(0xd9, 0xe5, 0xf2));
    // A one-pixel pen draws the right and bottom edges one pixel outside the rectangle given;
    // shrunk by 1, the frame's last column is 419 of 0 to 419.
    painter.drawRect(image.rect().adjusted(0, 0, -1, -1));

    const QIcon icon = ui::ProgramIcon();
    // Without an icon its place stays empty; the texts have fixed positions and do not move up.
    if (!icon.isNull()) icon.paint(&painter, QRect(28, 36, 64, 64));

    QFont title = painter.font();
    title.setPixelSize(30);
    title.setBold(true);
    painter.setFont(title);
    painter.setPen(Qt::white);
    painter.drawText(QRect(108, 36, 300, 44), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Qelmar财务软件"));
    // This starts as a copy of the title's font, so bold must be switched off again; the note
    // below then inherits the plain weight.
    QFont version = painter.font();
    version.setPixelSize(17);
    version.setBold(false);
    painter.setFont(version);
    painter.setPen(QColor(0xd9, 0xe5, 0xf2));
    painter.drawText(QRect(110, 80, 300, 26), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("A4.2标准版"));
    QFont note = painter.font();
    note.setPixelSize(13);
    painter.setFont(note);
    painter.drawText(QRect(28, 180, 364, 22), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("正在启动，请稍候……"));
    return image;
}
