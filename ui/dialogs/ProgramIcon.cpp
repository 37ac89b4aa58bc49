/*
 * Finds an icon by resource id, trying the program's own picture, then the table of registered
 * makers, then the built-in pictures. Registering stores only a maker; the first lookup of the id
 * runs it and keeps the result in the table for later lookups. The pictures are QPixmaps, so they
 * can be made only once the application object exists.
 */
#include "ui/dialogs/ProgramIcon.h"

#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <algorithm>

#include "ui/images/IconResources.h"

namespace ui {
namespace {

// An account book: a blue cover with a white page whose ruled lines end in a red total line.
QPixmap DrawIcon(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1F, 0x4E, 0x8C));
    p.drawRoundedRect(QRectF(0, 0, s, s), s * 0.18, s * 0.18);
    const QRectF page(s * 0.22, s * 0.16, s * 0.56, s * 0.68);
    p.setBrush(Qt::white);
    p.drawRect(page);
    // The pen grows with the icon but never gets thinner than one pixel: 1 at size 16, 1.5 at 24,
    // 4 at 64.
    const qreal pen = std::max<qreal>(1.0, s / 16.0);
    p.setPen(QPen(QColor(0x7F, 0x8C, 0x9D), pen));
    for (int i = 1; i <= 3; ++i) {
        const qreal y = page.top() + page.height() * i / 5.0;
        p.drawLine(QPointF(page.left() + s * 0.06, y), QPointF(page.right() - s * 0.06, y));
    }
    p.setPen(QPen(QColor(0xC0, 0x20, 0x20), pen * 1.4));
    const qreal total = page.top() + page.height() * 4.1 / 5.0;
    p.drawLine(QPointF(page.left() + s * 0.06, total), QPointF(page.right() - s * 0.06, total));
    return pixmap;
}

}  // namespace

QIcon ProgramIcon() {
    static const QIcon icon = [] {
        QIcon made;
        for (int size : {16, 24, 32, 48, 64}) made.addPixmap(DrawIcon(size));
        return made;
    }();
    return icon;
}

namespace {

struct RegisteredIcon {
    std::function<QIcon()> make;
    QIcon icon;
    bool made = false;
};

QHash<unsigned, RegisteredIcon>& RegisteredIcons() {
    static QHash<unsigned, RegisteredIcon> icons;
    return icons;
}

}  // namespace

QIcon IconOfResource(unsigned iconId) {
    if (iconId == kProgramIconId) return ProgramIcon();
    auto found = RegisteredIcons().find(iconId);
    if (found == RegisteredIcons().end()) return BuiltInIcon(iconId);
    // The flag, not the icon, tells whether the maker has run, so an empty maker or one that
    // returns a null icon is not tried again.
    if (!found->made) {
        found->icon = found->make ? found->make() : QIcon();
        found->made = true;
    }
    return found->icon;
}

QIcon DrawnIcon(const std::function<void(QPainter&, qreal)>& draw) {
    QIcon icon;
    for (int size : {16, 32}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        draw(painter, size);
        icon.addPixmap(pixmap);
    }
    return icon;
}

void RegisterResourceIcon(unsigned iconId, std::function<QIcon()> make) {
    // The new entry starts unmade, which drops an icon already cached for the id; copies handed
    // out earlier keep their old picture.
    RegisteredIcons().insert(iconId, RegisteredIcon{std::move(make), QIcon(), false});
}

}  // namespace ui
