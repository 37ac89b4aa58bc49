/*
 * Swaps the tiled background of the MDI area and names the picture file behind it.
 * SetBackgroundFile drops the old picture before it loads the new one and sets m_picture only on
 * success, so HasPicture tells a loaded picture from the default brush that the constructor saved.
 */
#include "shell/mainframe/MdiClient.h"

#include <QMdiArea>
#include <QPixmap>

#include "ui/images/CDib.h"
#include "ui/images/SkinFiles.h"

CMdiClient::CMdiClient(QMdiArea* area) : m_area(area), m_defaultBackground(area->background()) {}

CMdiClient::~CMdiClient() = default;

bool CMdiClient::SetBackgroundFile(const QString& path) {
    m_area->setUpdatesEnabled(false);
    m_picture.reset();
    auto picture = std::make_unique<CDib>();
    const bool loaded = picture->LoadFile(path);
    QSize size;
    const QImage image = loaded ? picture->SelectIntoDC(size) : QImage();
    if (loaded && !image.isNull()) {
        m_picture = std::move(picture);
        // A brush of the picture tiles it from the area's top-left corner.
        m_area->setBackground(QBrush(QPixmap::fromImage(image)));
    } else {
        m_area->setBackground(m_defaultBackground);
    }
    // Updates must be on again before the repaint is requested, because Qt ignores update() on a
    // widget whose updates are disabled.
    m_area->setUpdatesEnabled(true);
    m_area->viewport()->update();
    return m_picture != nullptr;
}

QString CMdiClient::PictureFileName() {
    const QString base = ui::SkinBaseName();
    return base.isEmpty() ? QString() : base + QStringLiteral("_MainFrm.bmp");
}

QString CMdiClient::FindPicture() {
    return ui::FindPictureFile(PictureFileName());
}

QString CMdiClient::PictureTarget() {
    return ui::PictureFileTarget(PictureFileName());
}
