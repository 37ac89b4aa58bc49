#include "shell/yearfiles/CarryForwardListCtrl.h"

#include <QAction>
#include <QMenu>
#include <QPainter>

#include "ui/dialogs/ProgramIcon.h"
#include "ui/frames/CommandIds.h"
#include "ui/lists/ListMenus.h"

void CCarryForwardListCtrl::CustomizeContextMenu(QMenu& menu) {
    if (QAction* open = ui::FindMenuCommand(menu, ui::ID_LIST_OPEN))
        open->setText(QStringLiteral("结转"));
    for (int id : {ui::ID_LIST_NEW, ui::ID_LIST_MODIFY, ui::ID_LIST_DELETE, ui::ID_EDIT_CUT,
                   ui::ID_EDIT_COPY, ui::ID_EDIT_PASTE})
        ui::RemoveMenuCommand(menu, id);
}

namespace {

// A sheet of paper; an item whose tables hold rows has them written on its sheet.
QIcon ItemSheet(bool filled) {
    return ui::DrawnIcon([filled](QPainter& p, qreal s) {
        const QRectF sheet(s * 0.18, s * 0.08, s * 0.64, s * 0.84);
        p.setPen(QPen(QColor(0x5D, 0x6D, 0x7E), s / 16));
        p.setBrush(Qt::white);
        p.drawRect(sheet);
        if (!filled) return;
        p.setPen(QPen(QColor(0x2E, 0x86, 0xC1), s / 10));
        for (int row = 1; row <= 4; ++row) {
            const qreal y = sheet.top() + sheet.height() * row / 5;
            p.drawLine(QPointF(sheet.left() + s * 0.1, y), QPointF(sheet.right() - s * 0.1, y));
        }
    });
}

}  // namespace

void CCarryForwardListCtrl::GetItemIcons(QList<unsigned>& iconIds) {
    // Without their pictures the rows would not show which items the open file holds already.
    static const bool registered = [] {
        ui::RegisterResourceIcon(kEmptyIconId, [] { return ItemSheet(false); });
        ui::RegisterResourceIcon(kFilledIconId, [] { return ItemSheet(true); });
        return true;
    }();
    (void)registered;
    iconIds.append({kEmptyIconId, kFilledIconId});
}
